#!/usr/bin/env python3
"""answering_stub.py PROGRAM [PREFIX[=REPLY]...]: the board's monitor for PROGRAM, on standard input and output,
behind a stub that answers each packet that begins with one of the PREFIXes itself, with its REPLY (without one, the
empty reply of a packet that the stub does not know), and passes all else between the debugger and the monitor as it
is. With "=>" in place of "=" the packet goes to the monitor all the same, and its reply, but for console output, is
replaced with REPLY: the board has done what it was asked, and the debugger is told something else (with "#" for
REPLY, nothing: the monitor's reply is dropped). A PREFIX that
ends in "#N" is only for the Nth packet that begins with what comes before it (a packet holds no "#" of its own)."""

import subprocess
import sys
import threading


def checksum(text):
    return "%02x" % (sum(text) & 0xFF)


class Replacement:
    """The reply of the monitor that is to be replaced, set before the packet that it answers goes out."""

    def __init__(self):
        self.reply = None


def relay(source, sink, replacement):
    while byte := source.read(1):
        if byte == b"$" and replacement.reply is not None:
            frame = byte
            while (byte := source.read(1)) not in (b"#", b""):
                frame += byte
            frame += byte + source.read(2)
            if not frame.startswith(b"$O"):
                reply, replacement.reply = replacement.reply, None
                frame = b"$" + reply + b"#" + checksum(reply).encode() if reply != b"#" else b""
            sink.write(frame)
        else:
            sink.write(byte)
        sink.flush()


def parse_answer(argument):
    """The prefix, the reply, whether the monitor is still asked, and the count of packets until the one answered."""
    text = argument.encode()
    forward = b"=>" in text
    prefix, reply = text.partition(b"=>" if forward else b"=")[::2]
    prefix, _, nth = prefix.partition(b"#")
    return [prefix, reply, forward, int(nth) if nth else None]


def answer_for(answers, packet):
    """The row that answers the packet, counting the packets of each row that is only for one of them."""
    for row in answers:
        prefix, _, _, nth = row
        if not packet.startswith(prefix):
            continue
        if nth is not None:
            row[3] = nth - 1
            if nth != 1:
                continue
        return row
    return None


def main():
    monitor = subprocess.Popen(["leon3-monitor", sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    debugger, answer = sys.stdin.buffer, sys.stdout.buffer
    replacement = Replacement()
    threading.Thread(target=relay, args=(monitor.stdout, answer, replacement), daemon=True).start()
    answers = [parse_answer(argument) for argument in sys.argv[2:]]
    acknowledging = True
    while byte := debugger.read(1):
        if byte != b"$":
            monitor.stdin.write(byte)
            monitor.stdin.flush()
            continue
        packet = b""
        while (byte := debugger.read(1)) not in (b"#", b""):
            packet += byte
        sums = debugger.read(2)
        row = answer_for(answers, packet)
        if row is not None and row[2]:
            replacement.reply = row[1]
        elif row is not None:
            reply = row[1]
            # The debugger waits for this reply alone, so it cannot meet the monitor's bytes on the way.
            answer.write((b"+" if acknowledging else b"") + b"$" + reply + b"#" + checksum(reply).encode())
            answer.flush()
            continue
        if packet == b"QStartNoAckMode":
            acknowledging = False
        monitor.stdin.write(b"$" + packet + b"#" + sums)
        monitor.stdin.flush()
    monitor.stdin.close()
    monitor.wait()


if __name__ == "__main__":
    main()
