#!/usr/bin/env python3
"""library_stub.py LIBRARY ADDRESS: a scripted remote stub, on standard input and output, whose program loads and
unloads one library. The program stops where it starts; each continue then brings one library event ("T05library:;"),
first with LIBRARY loaded, its first segment at ADDRESS, then with it gone, and the next ends the program with status 0.
Memory reads as zeros, registers too; what the stub does not know it answers with the empty reply."""

import sys

REGISTERS = 72


def checksum(text):
    return "%02x" % (sum(text.encode()) & 0xFF)


class Stub:
    def __init__(self, library, address):
        self.input = sys.stdin.buffer
        self.output = sys.stdout.buffer
        self.library, self.address = library, address
        self.events = 0

    def send(self, packet):
        self.output.write(f"${packet}#{checksum(packet)}".encode())
        self.output.flush()
        # The debugger acknowledges each packet.
        while (byte := self.input.read(1)) not in (b"+", b""):
            pass

    def receive(self):
        while (byte := self.input.read(1)) != b"$":
            if not byte:
                return None
        packet = b""
        while (byte := self.input.read(1)) != b"#":
            if not byte:
                return None
            packet += byte
        self.input.read(2)
        self.acknowledge(packet.decode())
        return packet.decode()

    def acknowledge(self, packet):
        self.output.write(b"+")
        self.output.flush()

    def libraries(self):
        listed = ""
        if self.events == 1:
            listed = f'<library name="{self.library}"><segment address="{self.address}"/></library>'
        return f'<library-list version="1.0">{listed}</library-list>'

    def answer(self, packet):
        if packet.startswith("qSupported"):
            return "PacketSize=400;qXfer:libraries:read+"
        if packet.startswith("qXfer:libraries:read::"):
            offset, length = (int(n, 16) for n in packet.split("::")[1].split(","))
            document = self.libraries()[offset : offset + length]
            return ("m" if offset + length < len(self.libraries()) else "l") + document
        if packet == "?":
            return "S05"
        if packet == "g":
            return "00000000" * REGISTERS
        if packet.startswith("m"):
            return "00" * int(packet.split(",")[1], 16)
        if packet.startswith("H"):
            return "OK"
        if packet in ("c", "vCont;c"):
            self.events += 1
            return "T05library:;" if self.events <= 2 else "W00"
        return ""

    def run(self):
        while (packet := self.receive()) is not None:
            if packet.startswith("k"):
                return
            self.send(self.answer(packet))


if __name__ == "__main__":
    Stub(sys.argv[1], sys.argv[2]).run()
