#!/usr/bin/env python3
"""terminal.py [NAME=VALUE...] -- COMMAND [ARGUMENT...] < STEPS

Runs COMMAND on a pseudo-terminal of 24 lines of 80 columns and plays STEPS, one a line:

    send TEXT     types TEXT; \\n, \\t, \\r, \\\\ and \\xHH are escapes (\\x03 is control-C)
    expect TEXT   with the same escapes, waits until the screen shows TEXT after what earlier steps matched; prints the lines that led to it
    signal NAME   sends the program the signal, such as TERM
    wait          waits for the program to end, and prints "exit STATUS"

Nothing waits blindly: each step reads the screen back until its text appears, and fails after 20 seconds with what
the screen showed. The printed lines have the terminal's carriage returns and control sequences taken out.
"""

import codecs
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

TIMEOUT = 20
CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][A-Z0-9]|\x1b[=>]|\x07|\x08")


def unescape(text):
    return codecs.decode(text.encode(), "unicode_escape").encode("latin-1")


def clean(text):
    lines = []
    for line in CONTROL.sub("", text).replace("\r\n", "\n").split("\n"):
        # What a carriage return wrote over.
        lines.append(line.split("\r")[-1])
    return "\n".join(lines)


class Session:
    def __init__(self, command, environment):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ.update(environment)
            os.execvp(command[0], command)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.screen = ""
        self.seen = 0

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:
            data = b""
        if not data:
            raise EOFError
        # Without the control sequences, so that a text matches however the line editor drew it.
        self.screen = CONTROL.sub("", self.screen + data.decode(errors="replace"))
        return True

    def expect(self, text):
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = self.screen.find(text, self.seen)
            if found >= 0:
                end = found + len(text)
                shown = clean(self.screen[self.seen:end])
                self.seen = end
                print(shown)
                return
            left = deadline - time.monotonic()
            try:
                if left <= 0 or not self.read(left):
                    raise EOFError
            except EOFError:
                os.kill(self.pid, 9)
                rest = clean(self.screen[self.seen:])
                sys.exit(f"timeout waiting for {text!r}; the screen showed:\n{rest}")

    def wait(self):
        try:
            while self.read(TIMEOUT):
                pass
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
            sys.exit("timeout waiting for the program to end")
        except EOFError:
            pass
        _, status = os.waitpid(self.pid, 0)
        print(f"exit {os.waitstatus_to_exitcode(status)}")


def main():
    arguments = sys.argv[1:]
    split = arguments.index("--")
    environment = dict(item.split("=", 1) for item in arguments[:split])
    session = Session(arguments[split + 1:], environment)
    for line in sys.stdin.read().splitlines():
        step, _, text = line.partition(" ")
        if step == "send":
            os.write(session.fd, unescape(text))
        elif step == "expect":
            session.expect(unescape(text).decode("latin-1"))
        elif step == "signal":
            os.kill(session.pid, getattr(signal, "SIG" + text))
        elif step == "wait":
            session.wait()
        elif step:
            sys.exit(f"unknown step {step!r}")


if __name__ == "__main__":
    main()
