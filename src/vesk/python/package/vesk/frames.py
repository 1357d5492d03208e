# Frame filters and frame decorators. A frame filter is an object with `name`, `priority`, `enabled` and a method
# `filter(iterator)` that returns an iterator of frame decorators; it is registered in one of the dictionaries
# `vesk.frame_filters`, `Progspace.frame_filters` or `Objfile.frame_filters` under its name. Backtraces offer their
# frames to the filters through `execute_frame_filters`.

import itertools

import vesk


class SymValueWrapper:
    """An argument or local of a frame: its symbol and, when it is not to be read from the frame, its value."""

    def __init__(self, symbol, value):
        self.sym = symbol
        self.val = value

    def value(self):
        return self.val

    def symbol(self):
        return self.sym


class FrameDecorator:
    """The printed form of one frame. Each method gives one part of the frame's line; a filter decorates frames by
    wrapping them in a subclass that changes some of them. Wrapping another decorator passes every method on to it."""

    def __init__(self, base):
        self._base = base

    def _frame(self):
        if isinstance(self._base, vesk.Frame):
            return self._base
        return self._base.inferior_frame()

    def elided(self):
        if hasattr(self._base, "elided"):
            return self._base.elided()
        return None

    def function(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.function()
        frame = self._base
        if frame.type() == vesk.DUMMY_FRAME:
            return "<function called from vesk>"
        if frame.type() == vesk.SIGTRAMP_FRAME:
            return "<signal handler>"
        function = frame.function()
        if function is None:
            return frame.pc()
        return str(function)

    def address(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.address()
        return self._base.pc()

    def filename(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.filename()
        sal = self._base.find_sal()
        if sal.symtab is None or not sal.symtab.filename:
            return vesk.solib_name(self._base.pc())
        return sal.symtab.filename

    def line(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.line()
        sal = self._base.find_sal()
        return sal.line if sal.line else None

    def frame_args(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.frame_args()
        return [SymValueWrapper(symbol, None) for symbol in _frame_symbols(self._base) if symbol.is_argument]

    def frame_locals(self):
        if not isinstance(self._base, vesk.Frame):
            return self._base.frame_locals()
        return [SymValueWrapper(symbol, None) for symbol in _frame_symbols(self._base, locals_too=True)
                if symbol.is_variable]

    def inferior_frame(self):
        return self._frame()


def _frame_symbols(frame, locals_too=False):
    """The symbols of the frame's blocks up to its function's: the function's arguments, and with LOCALS_TOO the
    locals of every enclosing block."""
    try:
        block = frame.block()
    except RuntimeError:
        return []
    found = []
    while block is not None:
        if block.function is not None or locals_too:
            found.extend(block)
        if block.function is not None:
            break
        block = block.superblock
    return found


class FrameIterator:
    """The frames from FRAME outwards."""

    def __init__(self, frame):
        self.frame = frame

    def __iter__(self):
        return self

    def __next__(self):
        frame = self.frame
        if frame is None:
            raise StopIteration
        self.frame = frame.older()
        return frame


def _all_filters():
    dictionaries = [vesk.frame_filters, vesk.current_progspace().frame_filters]
    dictionaries.extend(objfile.frame_filters for objfile in vesk.objfiles())
    filters = []
    for dictionary in dictionaries:
        filters.extend(f for f in dictionary.values() if getattr(f, "enabled", True))
    return sorted(filters, key=lambda f: getattr(f, "priority", 0), reverse=True)


def execute_frame_filters(frame, frame_low, frame_high):
    """An iterator of decorated frames from FRAME through the enabled frame filters, highest priority first, or None
    when no filter is enabled. FRAME_LOW and FRAME_HIGH are the first and last levels listed (FRAME_HIGH -1 for all);
    a negative FRAME_LOW lists the outermost -FRAME_LOW frames."""
    filters = _all_filters()
    if not filters:
        return None
    frames = map(FrameDecorator, FrameIterator(frame))
    for f in filters:
        frames = f.filter(frames)
    if frame_low < 0:
        return iter(list(frames)[frame_low:])
    return itertools.islice(frames, frame_low, None if frame_high == -1 else frame_high + 1)
