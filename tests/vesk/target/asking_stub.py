#!/usr/bin/env python3
"""asking_stub.py: a scripted remote stub, on standard input and output, that asks the debugger for the address of
"main" again each time it is told it, for ever. Memory and registers read as zeros."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
from library_stub import Stub  # noqa: E402


class AskingStub(Stub):
    def __init__(self):
        super().__init__(library="", address="0")

    def answer(self, packet):
        if packet.startswith("qSupported"):
            return "PacketSize=400"
        if packet.startswith("qSymbol:"):
            return "qSymbol:" + b"main".hex()
        return super().answer(packet)


if __name__ == "__main__":
    try:
        AskingStub().run()
    except (BrokenPipeError, ConnectionResetError):
        pass
