#!/usr/bin/env python3
"""bare_client.py PORT JOB COUNT NAME=ADDRESS...: the yardstick of the board jobs in bench/run. It speaks the remote
protocol straight to qemu's stub on PORT of the loopback, with TCP_NODELAY, and does JOB COUNT times on bench/board.c
with the fewest packets the job needs, as a debugger that knew the program's addresses would (they come from bench/run:
square's breakpoint, the starts of lines 10 and 11, the ends of their ranges, buf, and deep's frame size). Code does not
change, so it is read once. It prints the seconds that the job's own packets took, as bench/board_jobs.py does."""

import socket
import sys
import time

from remote_steps import checksum, successors

# The pc, npc and the registers of a `g` reply that the jobs use, in the order of qemu's SPARC layout.
PC, NPC, O6, I6, I7 = 68, 69, 14, 30, 31


class Stub:
    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port))
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buffer = b""
        self.code = {}

    def exchange(self, packet):
        packet = packet.encode()
        self.socket.sendall(b"$" + packet + b"#" + checksum(packet))
        while b"#" not in self.buffer or len(self.buffer) < self.buffer.index(b"#") + 3:
            data = self.socket.recv(65536)
            if not data:
                sys.exit("the stub closed the connection")
            self.buffer += data
        start, end = self.buffer.index(b"$"), self.buffer.index(b"#")
        reply = self.buffer[start + 1 : end]
        self.buffer = self.buffer[end + 3 :]
        self.socket.sendall(b"+")
        # An error reply to a read ("E" and two digits) would be cheaper than the bytes, and time nothing.
        if packet.startswith(b"m") and len(reply) == 3 and reply.startswith(b"E"):
            sys.exit(f"the stub refused {packet.decode()}: {reply.decode()}")
        return reply.decode()

    def registers(self):
        reply = self.exchange("g")
        return [int(reply[i * 8 : i * 8 + 8], 16) for i in range(len(reply) // 8)]

    def word(self, address):
        if address not in self.code:
            self.code[address] = int(self.exchange(f"m{address:x},4"), 16)
        return self.code[address]

    def run_to(self, place):
        """Plants a breakpoint at PLACE, continues to it and lifts it; the registers there."""
        self.exchange(f"Z0,{place:x},4")
        self.exchange("vCont;c")
        self.exchange(f"z0,{place:x},4")
        return self.registers()

    def step_instruction(self, regs):
        """One instruction from the registers REGS, by breakpoints where it goes on to, a call being stepped over;
        the registers after it."""
        pc, npc = regs[PC], regs[NPC]
        word = self.word(pc)
        places = [pc + 8] if word >> 30 == 1 else successors(pc, npc, word)
        for place in places:
            self.exchange(f"Z0,{place:x},4")
        self.exchange("vCont;c")
        for place in places:
            self.exchange(f"z0,{place:x},4")
        return self.registers()


def main():
    port, job, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    at = {name: int(value, 0) for name, value in (argument.split("=") for argument in sys.argv[4:])}
    stub = Stub(port)
    stub.exchange("qSupported")
    stub.exchange("?")
    square = at["square"]
    start_of_job = {"step": at["line11"], "next": at["line10"]}.get(job, square)
    # The setting up, as the debugger's side does: the program where the job starts, the code known. Each stop
    # ends with the registers read, as a debugger reads them at a stop.
    for address in range(at["line10"], at["line11_end"], 4):
        stub.word(address)
    stub.word(square)
    regs = stub.run_to(start_of_job) if job != "examine" else None
    taken = 0.0
    for _ in range(count):
        start = time.perf_counter()
        if job == "examine":
            # 4,096 bytes in the largest replies that the stub's packets hold.
            for offset in range(0, 4096, 2048):
                stub.exchange(f"m{at['buf'] + offset:x},800")
        elif job == "stepi":
            regs = stub.step_instruction(regs)
        elif job == "breakpoint":
            # Off the breakpoint by one instruction, then on to it again.
            for place in successors(square, square + 4, stub.word(square)):
                stub.exchange(f"Z0,{place:x},4")
            stub.exchange("vCont;c")
            for place in successors(square, square + 4, stub.word(square)):
                stub.exchange(f"z0,{place:x},4")
            regs = stub.run_to(square)
        elif job == "step":
            regs = stub.run_to(square)
        elif job == "next":
            for line in ("line10", "line11"):
                while at[line] <= regs[PC] < at[line + "_end"]:
                    regs = stub.step_instruction(regs)
        elif job == "finish":
            regs = stub.run_to(regs[I7] + 8)
        elif job == "backtrace":
            stub.exchange(f"m{regs[O6]:x},40")
            sp = regs[I6]
            for _ in range(at["frames"] - 1):
                stub.exchange(f"m{sp:x},40")
                sp += at["frame_size"]
        else:
            sys.exit(f"no board job {job}")
        taken += time.perf_counter() - start
        # Back to where the job starts, untimed.
        if job in ("step", "next", "finish"):
            regs = stub.run_to(start_of_job)
    print(f"seconds {taken:.6f}")
    stub.socket.sendall(b"$k#6b")


if __name__ == "__main__":
    main()
