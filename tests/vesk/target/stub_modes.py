#!/usr/bin/env python3
"""stub_modes.py MODE [MARK]: a scripted remote stub, on standard input and output, whose program stops where it starts,
with memory and registers that read as zeros. In mode "asking" it asks the debugger for the address of "main" again
each time it is told it, for ever; in mode "offsets" it reports that the program was loaded 0x1000 bytes above its
link addresses; in mode "endless-file" every file opens, and reads "abc" at every offset, without end; in mode "chatty" the
program, once continued, writes "AB" on the console for ever and never stops, and so does every monitor command; in
mode "flooding" it does the same once continued, and in place of acknowledging a read of the program's memory (at
0x40000000 and above), but reads nothing more, not even the debugger's acknowledgements; in
mode "silent" it answers nothing at all; in mode "thread:ID" the stub knows processes, and its one thread, where the
program stops, is ID; in mode "listed:ID" the program stops in thread 1 of process 1, and the list of threads names ID
besides; in mode "no-trace" the stub traces, but has no trace frames to hand out; in mode "slow-threads" the program
has 8 threads, and each read of registers or memory is answered after a second; in mode "endless-threads" the list of
threads never ends, each request naming a hundred more; in mode "restarting" the stub debugs one process of its own
(for extended-remote), which it lets the debugger attach to and which exits with code 5 once continued, and starts it
again by itself when it is killed or detached from; in mode "console-interrupted"
the program, once continued, writes "AB" on the console, and ten more times once it is sent the interrupt byte, and
then stops with SIGINT; in mode "deaf" the program, once continued, never stops, and the stub reads nothing more; in
mode "unanswering" the same, but the stub goes on reading, and answers and acknowledges nothing; in mode
"streaming-file" every file opens, and once it is read the stub sends its contents without end, in packets of 1024
bytes, each of which has to be escaped, whatever the debugger asks; in mode "first-reply:TEXT" the stub answers the
first question of the debugger, why the program stopped, with the frame of TEXT as it stands (run-length marks
included), and sends a frame again that the debugger asks for again; in mode "continue-reply:TEXT" the program stops
where it starts in thread 1, and the stub answers each continue with TEXT for a stop reply, and a second continue
with the end of the program; in mode "detach-ending" the stub answers a detach and ends at once, having stopped reading
before it answered, so that the acknowledgement of its answer cannot reach it. At its end the stub tells on its standard error how many interrupt bytes it was sent.
Given MARK, the stub makes that file once the debugger is held in the mode's endless exchange, so that a test can
interrupt it then rather than after a guessed delay."""

import os
import socket
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
from library_stub import Stub, checksum  # noqa: E402


class CountingInput:
    """The debugger's bytes, with a count of the interrupt bytes among them."""

    def __init__(self, stream):
        self.stream, self.interrupts = stream, 0

    def read(self, size):
        data = self.stream.read(size)
        self.interrupts += data.count(b"\x03")
        return data


class ModeStub(Stub):
    def run(self):
        try:
            if self.mode == "silent":
                while self.input.read(1):
                    self.held(after=1)
            elif self.mode == "detach-ending":
                while (packet := self.receive()) is not None:
                    if packet.startswith("D"):
                        # Gone before the answer is acknowledged, as a stub that ends at once may be: the race made
                        # sure.
                        socket.socket(fileno=os.dup(0)).shutdown(socket.SHUT_RD)
                        self.output.write(f"$OK#{checksum('OK')}".encode())
                        self.output.flush()
                        os._exit(0)
                    self.send(self.answer(packet))
            elif self.mode == "restarting":
                # The stub outlives its process: a kill only starts it again.
                while (packet := self.receive()) is not None:
                    if packet == "k":
                        continue
                    self.send(self.answer(packet))
            else:
                super().run()
        finally:
            if self.mode == "console-interrupted":
                sys.stderr.write(f"stub: {self.input.interrupts} interrupt bytes\n")

    def __init__(self, mode, mark):
        super().__init__(library="", address="0")
        self.mode, self.mark = mode, mark
        self.repeats = 0
        self.listed = 0
        self.input = CountingInput(self.input)

    def send(self, packet):
        if not self.mode.startswith("first-reply:"):
            return super().send(packet)
        frame = f"${packet}#{checksum(packet)}".encode()
        self.output.write(frame)
        self.output.flush()
        while (byte := self.input.read(1)) not in (b"+", b""):
            if byte == b"-":
                self.output.write(frame)
                self.output.flush()

    def held(self, after):
        """Counts one more turn of the endless exchange, and makes the mark at the given turn."""
        self.repeats += 1
        if self.mark and self.repeats == after:
            open(self.mark, "w").close()

    def acknowledge(self, packet):
        if self.mode == "flooding" and packet.startswith("m") and int(packet[1:].split(",")[0], 16) >= 0x40000000:
            self.flood()
        super().acknowledge(packet)

    def flood(self):
        packet = "O" + b"AB".hex()
        frame = f"${packet}#{checksum(packet)}".encode()
        while True:
            self.output.write(frame)
            self.output.flush()

    def stream(self):
        # "}" is the escape itself: each byte goes out as two.
        packet = b"F400;" + b"}]" * 0x400
        frame = b"$" + packet + b"#" + ("%02x" % (sum(packet) & 0xFF)).encode()
        while True:
            self.output.write(frame)
            self.output.flush()
            self.held(after=100)

    def answer(self, packet):
        kind, _, thread = self.mode.partition(":")
        if kind in ("thread", "listed"):
            return self.answer_threads(packet, kind, thread)
        if self.mode == "slow-threads":
            return self.answer_slow_threads(packet)
        if self.mode == "endless-threads":
            return self.answer_endless_threads(packet)
        if self.mode == "restarting":
            return self.answer_restarting(packet)
        if self.mode == "console-interrupted" and packet in ("c", "vCont;c"):
            while self.input.interrupts == 0:
                self.held(after=1)
                self.send("O" + b"AB".hex())
            for _ in range(10):
                self.send("O" + b"AB".hex())
            return "T02thread:1;"
        if packet.startswith("qSupported"):
            return "PacketSize=400"
        if kind == "first-reply" and packet == "?":
            return thread
        if kind == "continue-reply":
            return self.answer_continue_reply(packet, thread)
        if self.mode == "asking" and packet.startswith("qSymbol:"):
            self.held(after=3)
            return "qSymbol:" + b"main".hex()
        if self.mode == "offsets" and packet == "qOffsets":
            return "Text=1000;Data=1000;Bss=1000"
        if self.mode == "endless-file" and packet.startswith("vFile:"):
            if packet.startswith("vFile:pread:"):
                # At the fifth read the local file has had four answers' worth.
                self.held(after=5)
                return "F3;abc"
            return "F5" if packet.startswith("vFile:open:") else "F0"
        if self.mode == "flooding" and packet in ("c", "vCont;c"):
            self.flood()
        if self.mode in ("deaf", "unanswering") and packet in ("c", "vCont;c"):
            self.held(after=1)
            while self.mode == "unanswering" and self.input.read(1):
                pass
            time.sleep(3600)
        if self.mode == "streaming-file" and packet.startswith("vFile:pread:"):
            self.stream()
        if self.mode == "streaming-file" and packet.startswith("vFile:"):
            return "F5" if packet.startswith("vFile:open:") else "F0"
        if self.mode == "chatty" and (packet in ("c", "vCont;c") or packet.startswith("qRcmd,")):
            while True:
                self.held(after=1)
                self.send("O" + b"AB".hex())
        return super().answer(packet)

    def answer_slow_threads(self, packet):
        if packet == "?":
            return "T05thread:1;"
        if packet == "qfThreadInfo":
            self.listed = 8
            return "m" + ",".join(str(n) for n in range(1, 9))
        if packet == "qsThreadInfo":
            return "l"
        if packet.startswith("T") or packet.startswith("H"):
            return "OK"
        if packet == "g" or packet.startswith("m") or packet.startswith("p"):
            if self.listed:
                # The list has been taken, and the threads' frames are being read.
                self.held(after=2)
            time.sleep(1)
        return super().answer(packet)

    def answer_endless_threads(self, packet):
        if packet == "?":
            return "T05thread:1;"
        if packet in ("qfThreadInfo", "qsThreadInfo"):
            if packet == "qsThreadInfo":
                self.held(after=5)
            first = self.listed + 1
            self.listed += 100
            return "m" + ",".join("%x" % n for n in range(first, first + 100))
        if packet.startswith("T") or packet.startswith("H"):
            return "OK"
        return super().answer(packet)

    def answer_restarting(self, packet):
        if packet.startswith("qSupported"):
            return "PacketSize=400"
        if packet in ("!", "QStartNoAckMode") or packet.startswith("H") or packet.startswith("T"):
            return "OK" if packet != "QStartNoAckMode" else ""
        if packet == "?":
            return "S05"
        if packet.startswith("D"):
            return "OK"
        if packet.startswith("vKill") or packet.startswith("vRun") or packet.startswith("qAttached"):
            return ""
        if packet.startswith("vAttach;"):
            self.attached = packet[len("vAttach;"):]
            return "S11"
        if packet in ("c", "vCont;c"):
            # The exit names the process, as a stub of several would: the one attached to, else its own, 1.
            return "W05;process:" + getattr(self, "attached", "1")
        return super().answer(packet)

    def answer_continue_reply(self, packet, reply):
        if packet == "?":
            return "T05thread:1;"
        if packet == "qfThreadInfo":
            return "m1"
        if packet == "qsThreadInfo":
            return "l"
        if packet.startswith("T") or packet.startswith("H"):
            return "OK"
        if packet in ("c", "vCont;c"):
            self.repeats += 1
            return reply if self.repeats == 1 else "W00"
        return super().answer(packet)

    def answer_threads(self, packet, kind, thread):
        if packet.startswith("qSupported"):
            return "PacketSize=400;multiprocess+"
        stopped = thread if kind == "thread" else "p1.1"
        if packet == "?":
            return f"T05thread:{stopped};"
        if packet == "qfThreadInfo":
            return "m" + ",".join(dict.fromkeys((stopped, thread)))
        if packet == "qsThreadInfo":
            return "l"
        return super().answer(packet)


if __name__ == "__main__":
    try:
        ModeStub(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None).run()
    except (BrokenPipeError, ConnectionResetError):
        pass
