#!/usr/bin/env python3
"""answering_stub.py PROGRAM [PREFIX[=REPLY]...]: the board's monitor for PROGRAM, on standard input and output,
behind a stub that answers each packet that begins with one of the PREFIXes itself, with its REPLY (without one, the
empty reply of a packet that the stub does not know), and passes all else between the debugger and the monitor as it
is."""

import subprocess
import sys
import threading


def checksum(text):
    return "%02x" % (sum(text) & 0xFF)


def relay(source, sink):
    while byte := source.read(1):
        sink.write(byte)
        sink.flush()


def main():
    monitor = subprocess.Popen(["leon3-monitor", sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    debugger, answer = sys.stdin.buffer, sys.stdout.buffer
    threading.Thread(target=relay, args=(monitor.stdout, answer), daemon=True).start()
    answers = [argument.encode().partition(b"=")[::2] for argument in sys.argv[2:]]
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
        reply = next((reply for prefix, reply in answers if packet.startswith(prefix)), None)
        if reply is not None:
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
