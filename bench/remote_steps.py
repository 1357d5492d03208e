#!/usr/bin/env python3
"""remote_steps.py COUNT COMMAND...: the least a debugger does for COUNT single steps on a board that cannot step by
itself, spoken to COMMAND on its standard input and output: for each step the registers, the instruction at the pc,
a breakpoint at each place it may go on to, a continue and the breakpoints' removal. It is the yardstick of `stepi COUNT`."""

import subprocess
import sys


def checksum(text):
    return b"%02x" % (sum(text) & 0xFF)


class Board:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""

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
        self.process.stdin.write(b"+")
        self.process.stdin.flush()
        return reply.decode()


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
    board.exchange("?")
    for _ in range(count):
        registers = board.exchange("g")
        # The pc and npc are registers 68 and 69 of the 72 in the block, eight hex digits each.
        pc, npc = int(registers[68 * 8 : 69 * 8], 16), int(registers[69 * 8 : 70 * 8], 16)
        places = successors(pc, npc, int(board.exchange(f"m{pc:x},4"), 16))
        for place in places:
            board.exchange(f"Z0,{place:x},4")
        board.exchange("vCont;c")
        for place in places:
            board.exchange(f"z0,{place:x},4")
    board.process.stdin.write(b"$k#6b")
    board.process.stdin.close()
    board.process.wait()


if __name__ == "__main__":
    main()
