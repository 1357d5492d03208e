#!/usr/bin/env python3
"""second_process_stub.py: a scripted remote stub of several processes, on standard input and output. The program is
process 1, stopped where it starts; a continue stops it in process 0x999, which the debugger has not seen. The thread
list names a thread of each, and each process may be detached. Memory and registers read as zeros."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
from library_stub import Stub  # noqa: E402


class SecondProcessStub(Stub):
    def __init__(self):
        super().__init__(library="", address="0")
        self.detached = []

    def answer(self, packet):
        if packet.startswith("qSupported"):
            return "PacketSize=400;multiprocess+"
        if packet == "?":
            return "T05thread:p1.1;"
        if packet in ("c", "vCont;c"):
            return "T05thread:p999.1;"
        if packet == "qC":
            return "QCp1.1"
        if packet.startswith("qfThreadInfo"):
            return "mp1.1,p999.1"
        if packet.startswith("qsThreadInfo"):
            return "l"
        if packet.startswith("qAttached"):
            return "1"
        if packet.startswith("D;"):
            self.detached.append(packet[2:])
            sys.stderr.write(f"stub: process {packet[2:]} detached\n")
            return "OK"
        if packet.startswith("T"):
            return "OK"
        return super().answer(packet)


if __name__ == "__main__":
    SecondProcessStub().run()
