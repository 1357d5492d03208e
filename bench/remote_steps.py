#!/usr/bin/env python3
"""remote_steps.py COUNT COMMAND...: the least a debugger does for COUNT single steps on a board that cannot step by
itself, spoken to COMMAND on its standard input and output: for each step a breakpoint at each place the instruction
at the pc may go on to, a continue and the breakpoints' removal. As a debugger may, it takes the mode without
acknowledgements when the board offers it, the pc and npc from a stop reply that carries them (it asks for the
registers only when one does not), and reads each instruction once, since code does not change. It is the yardstick
of `stepi COUNT`."""

import subprocess
import sys


def checksum(text):
    return b"%02x" % (sum(text) & 0xFF)


# The pc and npc, as the registers' numbers in a stop reply and their places in the 72 of a `g` reply.
PC, NPC = 68, 69


class Board:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""
        self.acknowledges = True
        self.code = {}

    def more(self):
        data = self.process.stdout.read1(65536)
        if not data:
            sys.exit("the board closed the connection")
        self.buffer += data

    def exchange(self, packet):
        packet = packet.encode()
        self.process.stdin.write(b"$" + packet + b"#" + checksum(packet))
        self.process.stdin.flush()
        while b"#" not in self.buffer or len(self.buffer) < self.buffer.index(b"#") + 3:
            self.more()
        start, end = self.buffer.index(b"$"), self.buffer.index(b"#")
        reply = self.buffer[start + 1 : end]
        self.buffer = self.buffer[end + 3 :]
        if self.acknowledges:
            self.process.stdin.write(b"+")
            self.process.stdin.flush()
        return reply.decode()

    def stop_acknowledging(self):
        """Asks for the mode without acknowledgements, when the board offers it."""
        if "QStartNoAckMode+" in self.exchange("qSupported"):
            self.acknowledges = self.exchange("QStartNoAckMode") != "OK"

    def word(self, address):
        if address not in self.code:
            self.code[address] = int(self.exchange(f"m{address:x},4"), 16)
        return self.code[address]

    def pc_and_npc(self, stop):
        """The pc and npc at a stop: from its reply when that carries them, else from the registers."""
        fields = dict(field.split(":", 1) for field in stop.split(";")[1:] if ":" in field)
        if f"{PC:02x}" in fields and f"{NPC:02x}" in fields:
            return int(fields[f"{PC:02x}"], 16), int(fields[f"{NPC:02x}"], 16)
        registers = self.exchange("g")
        return int(registers[PC * 8 : PC * 8 + 8], 16), int(registers[NPC * 8 : NPC * 8 + 8], 16)


def successors(pc, npc, word):
    """Where one instruction may go on to, as the debugger's SPARC back end plants its single-step breakpoints:
    the next pc, and for a branch its other way (an annulled branch skips its delay slot)."""
    op, op2, annul, cond = word >> 30, (word >> 22) & 7, (word >> 29) & 1, (word >> 25) & 0xF
    places = [npc, None]
    if op == 0 and op2 in (1, 2, 5, 6):
        disp = word & 0x7FFFF if op2 in (1, 5) else word & 0x3FFFFF
        bits = 19 if op2 in (1, 5) else 22
        if disp & (1 << (bits - 1)):
            disp -= 1 << bits
        if cond & 7:
            if annul:
                places[1] = npc + 4
        else:
            places[1] = npc + 4 if cond == 0 else (pc + 4 * disp) & 0xFFFFFFFF
            if annul:
                places[0] = None
    if places[1] == places[0]:
        places[1] = None
    return [place for place in places if place is not None]


def main():
    count, command = int(sys.argv[1]), sys.argv[2:]
    board = Board(command)
    board.stop_acknowledging()
    stop = board.exchange("?")
    for _ in range(count):
        pc, npc = board.pc_and_npc(stop)
        places = successors(pc, npc, board.word(pc))
        for place in places:
            board.exchange(f"Z0,{place:x},4")
        stop = board.exchange("vCont;c")
        for place in places:
            board.exchange(f"z0,{place:x},4")
    board.process.stdin.write(b"$k#6b")
    board.process.stdin.close()
    board.process.wait()


if __name__ == "__main__":
    main()
