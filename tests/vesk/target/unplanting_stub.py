#!/usr/bin/env python3
"""unplanting_stub.py PROGRAM: the board's monitor for PROGRAM, on standard input and output, behind a stub that does
not know the breakpoint packets: it gives the empty reply to every "Z0" and "z0" itself and passes all else between
the debugger and the monitor as it is."""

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
        if packet.startswith((b"Z0,", b"z0,")):
            # The debugger waits for this reply alone, so it cannot meet the monitor's bytes on the way.
            answer.write((b"+" if acknowledging else b"") + b"$#" + checksum(b"").encode())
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
