#!/usr/bin/env python3
"""thread_stub.py COUNT: a remote stub, on standard input and output, whose program has COUNT threads, which it lists
a hundred to a reply, as a stub of many threads may. The program stops where it starts, and its memory and registers
read as zeros. It is the work of `info threads` on a board of many threads."""

import sys

REGISTERS = 72
BATCH = 100


def checksum(text):
    return "%02x" % (sum(text.encode()) & 0xFF)


def main(count):
    read, write = sys.stdin.buffer, sys.stdout.buffer
    listed = 0

    def answer(packet):
        nonlocal listed
        if packet.startswith("qSupported"):
            return "PacketSize=1000"
        if packet == "?":
            return "T05thread:1;"
        if packet in ("qfThreadInfo", "qsThreadInfo"):
            if packet == "qfThreadInfo":
                listed = 0
            if listed >= count:
                return "l"
            first, listed = listed + 1, min(listed + BATCH, count)
            return "m" + ",".join("%x" % n for n in range(first, listed + 1))
        if packet.startswith(("H", "T")):
            return "OK"
        if packet == "g":
            return "00000000" * REGISTERS
        if packet.startswith("m"):
            return "00" * int(packet.split(",")[1], 16)
        return ""

    while True:
        while (byte := read.read(1)) != b"$":
            if not byte:
                return
        packet = b""
        while (byte := read.read(1)) != b"#":
            if not byte:
                return
            packet += byte
        read.read(2)
        write.write(b"+")
        text = packet.decode()
        if text.startswith("k"):
            write.flush()
            return
        reply = answer(text)
        write.write(f"${reply}#{checksum(reply)}".encode())
        write.flush()
        while (byte := read.read(1)) not in (b"+", b""):
            pass


if __name__ == "__main__":
    main(int(sys.argv[1]))
