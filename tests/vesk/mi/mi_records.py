#!/usr/bin/env python3
"""mi_records.py [FILE...]: copies the machine interface's output (standard input without files) to standard output,
and fails, naming each line, when a line is not a record of the protocol's output grammar:

  record        = result-record | async-record | stream-record | prompt
  result-record = [token] "^" ("done" | "running" | "connected" | "error" | "exit") ("," item)*
  async-record  = [token] ("*" | "+" | "=") class ("," item)*
  stream-record = ("~" | "@" | "&") c-string
  prompt        = "(vesk) "
  item          = result | value
  result        = variable "=" value
  value         = c-string | "{" [result ("," result)*] "}" | "[" [value ("," value)* | result ("," result)*] "]"

The one notification that is not of this form is "=traceframe-changed,end", which the protocol has always sent."""

import re
import sys

RESULT_CLASSES = {"done", "running", "connected", "error", "exit"}
VARIABLE = re.compile(r"[A-Za-z_][A-Za-z0-9_-]*")
CLASS = re.compile(r"[a-z][a-z0-9-]*")
ESCAPE = re.compile(r"\\([abtnvfre\\\"']|[0-7]{3})")
MAX_DEPTH = 100


class NotARecord(Exception):
    pass


class Reader:
    def __init__(self, text):
        self.text, self.at = text, 0

    def peek(self):
        return self.text[self.at] if self.at < len(self.text) else ""

    def expect(self, what):
        if not self.text.startswith(what, self.at):
            raise NotARecord(f"expected {what!r} at column {self.at + 1}")
        self.at += len(what)

    def match(self, pattern):
        found = pattern.match(self.text, self.at)
        if not found:
            raise NotARecord(f"expected {pattern.pattern} at column {self.at + 1}")
        self.at = found.end()
        return found.group(0)

    def c_string(self):
        self.expect('"')
        while True:
            c = self.peek()
            if c == "":
                raise NotARecord("unterminated string")
            if c == '"':
                self.at += 1
                return
            if c == "\\":
                self.match(ESCAPE)
            elif ord(c) < 0x20 or ord(c) == 0x7F:
                raise NotARecord(f"unescaped control byte at column {self.at + 1}")
            else:
                self.at += 1

    def result(self, depth):
        self.match(VARIABLE)
        self.expect("=")
        self.value(depth)

    def value(self, depth):
        if depth > MAX_DEPTH:
            raise NotARecord("nested too deeply")
        c = self.peek()
        if c == '"':
            self.c_string()
        elif c == "{":
            self.at += 1
            if self.peek() != "}":
                self.result(depth + 1)
                while self.peek() == ",":
                    self.at += 1
                    self.result(depth + 1)
            self.expect("}")
        elif c == "[":
            self.at += 1
            if self.peek() != "]":
                # A list holds values or results, not both.
                of_results = self.peek() not in '"{['
                item = (lambda: self.result(depth + 1)) if of_results else (lambda: self.value(depth + 1))
                item()
                while self.peek() == ",":
                    self.at += 1
                    item()
            self.expect("]")
        else:
            raise NotARecord(f"expected a value at column {self.at + 1}")

    def results(self):
        # After the class, bare values may stand beside results: "+download" sends its progress as a tuple.
        while self.peek() == ",":
            self.at += 1
            if self.peek() in '"{[':
                self.value(0)
            else:
                self.result(0)
        if self.at != len(self.text):
            raise NotARecord(f"unexpected text at column {self.at + 1}")


def check(line):
    if line == "(vesk) ":
        return
    reader = Reader(line)
    kind = reader.peek()
    if kind in "~@&" and kind:
        reader.at += 1
        reader.c_string()
        if reader.at != len(line):
            raise NotARecord("text after the string")
        return
    reader.match(re.compile(r"[0-9]*"))
    kind = reader.peek()
    if kind == "^":
        reader.at += 1
        if reader.match(CLASS) not in RESULT_CLASSES:
            raise NotARecord("unknown result class")
    elif kind in ("*", "+", "="):
        reader.at += 1
        reader.match(CLASS)
        if line[reader.at:] == ",end" and line.startswith("=traceframe-changed"):
            return
    else:
        raise NotARecord("not a record")
    reader.results()


def main(arguments):
    streams = [open(name, encoding="latin-1") for name in arguments] or [sys.stdin]
    failures = []
    for stream in streams:
        for line in stream:
            sys.stdout.write(line)
            text = line[:-1] if line.endswith("\n") else line
            try:
                check(text)
            except NotARecord as why:
                failures.append(f"not a record ({why}): {text}")
    sys.stdout.flush()
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
