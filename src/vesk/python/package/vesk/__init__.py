# The package that the debugger imports at start-up: everything of the built-in module _vesk, the lists that
# pretty-printers are registered in, and the debugger's streams in place of Python's own.

import sys

import _vesk
from _vesk import *


class _DebuggerStream:
    """A text stream that writes through the debugger's own output, so that what scripts print takes its place
    among the debugger's lines."""

    def __init__(self, stream):
        self.stream = stream

    def write(self, text):
        _vesk.write(text, stream=self.stream)

    def writelines(self, lines):
        for line in lines:
            self.write(line)

    def flush(self):
        _vesk.flush(stream=self.stream)

    def isatty(self):
        return False


sys.stdout = _DebuggerStream(STDOUT)
sys.stderr = _DebuggerStream(STDERR)

# Pretty-printer lookup functions that apply everywhere; object files and program spaces keep their own.
pretty_printers = []
# Frame filters that apply everywhere, by name; object files and program spaces keep their own (see vesk.frames).
frame_filters = {}
