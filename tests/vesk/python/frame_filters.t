On the board, frame filters registered by a script decide how `bt` lists the stack: they rename frames, add
arguments of their own, hide frames under others, and step aside for `bt no-filters`.

  $ cat > prog.c <<'END'
  > struct pair { int a, b; };
  > int leaf(int depth, struct pair p) { int here = depth * 2; return here + p.a; }
  > int middle(int depth) { struct pair p = {1, 2}; return leaf(depth + 1, p); }
  > int main(void) { return middle(1); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ cat > filters.py <<'END'
  > from vesk.frames import FrameDecorator
  > 
  > class Upper(FrameDecorator):
  >     def function(self):
  >         return super().function().upper()
  > 
  > class UpperFilter:
  >     name, priority, enabled = "upper", 10, True
  >     def filter(self, frames):
  >         return map(Upper, frames)
  > 
  > class Note:
  >     def symbol(self):
  >         return "note"
  >     def value(self):
  >         return 42
  > 
  > class Noted(FrameDecorator):
  >     def frame_args(self):
  >         return list(super().frame_args() or []) + [Note()]
  > 
  > class NoteFilter:
  >     name, priority, enabled = "note", 20, True
  >     def filter(self, frames):
  >         return map(Noted, frames)
  > 
  > vesk.frame_filters["upper"] = UpperFilter()
  > vesk.current_progspace().frame_filters["note"] = NoteFilter()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'break leaf' \
  >   -ex 'continue' -ex 'source filters.py' -ex 'bt' -ex 'bt 1' -ex 'bt -1' -ex 'bt full 2' \
  >   -ex 'set print frame-arguments none' -ex 'bt 1' -ex 'set print frame-arguments all' -ex 'bt 1' \
  >   -ex 'bt no-filters' -ex 'python vesk.frame_filters["upper"].enabled = False' -ex 'bt 1' \
  >   -ex 'python del vesk.current_progspace().frame_filters["note"]' -ex 'bt 1' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  
  Breakpoint 1, leaf (depth=2, p=...) at prog.c:2
  2\tint leaf(int depth, struct pair p) { int here = depth * 2; return here + p.a; } (esc)
  #0  0x* in LEAF (depth=2, p=..., note=42) at prog.c:2 (glob)
  #1  0x* in MIDDLE (depth=1, note=42) at prog.c:3 (glob)
  #2  0x* in MAIN (note=42) at prog.c:4 (glob)
  #0  0x* in LEAF (depth=2, p=..., note=42) at prog.c:2 (glob)
  #2  0x* in MAIN (note=42) at prog.c:4 (glob)
  #0  0x* in LEAF (depth=2, p=..., note=42) at prog.c:2 (glob)
          here = 0
  #1  0x* in MIDDLE (depth=1, note=42) at prog.c:3 (glob)
          p = {a = 1, b = 2}
  #0  0x* in LEAF (depth=..., p=..., note=...) at prog.c:2 (glob)
  #0  0x* in LEAF (depth=2, p={a = 1, b = 2}, note=42) at prog.c:2 (glob)
  #0  leaf (depth=2, p={a = 1, b = 2}) at prog.c:2
  #1  0x* in middle (depth=1) at prog.c:3 (glob)
  #2  0x* in main () at prog.c:4 (glob)
  #0  0x* in leaf (depth=2, p={a = 1, b = 2}, note=42) at prog.c:2 (glob)
  #0  leaf (depth=2, p={a = 1, b = 2}) at prog.c:2

A decorator can hide its callees under it: they are listed below it, indented. A function may be named by an
address in it. A decorator that fails shows its error and the listing goes on; a broken filter leaves the
debugger's own listing in place.

  $ cat > elide.py <<'END'
  > from vesk.frames import FrameDecorator
  > 
  > class Holder(FrameDecorator):
  >     def __init__(self, base, inner):
  >         super().__init__(base)
  >         self.inner = inner
  >     def elided(self):
  >         return self.inner
  > 
  > class ElideFilter:
  >     name, priority, enabled = "elide", 1, True
  >     def filter(self, frames):
  >         frames = list(frames)
  >         return iter([Holder(frames[1], [frames[0]])] + frames[2:])
  > vesk.frame_filters["elide"] = ElideFilter()
  > END
  $ cat > broken.py <<'END'
  > from vesk.frames import FrameDecorator
  > 
  > class Odd(FrameDecorator):
  >     def function(self):
  >         return 2.5 if self.inferior_frame().name() == "middle" else super().function()
  > 
  > class Missing(FrameDecorator):
  >     def frame_args(self):
  >         return [None]
  > 
  > class ByAddress(FrameDecorator):
  >     def function(self):
  >         return self.inferior_frame().pc()
  > 
  > class BrokenFilter:
  >     name, priority, enabled = "broken", 5, True
  >     def filter(self, frames):
  >         return ([Missing, Odd, ByAddress][i](f) for i, f in enumerate(frames))
  > vesk.frame_filters = {"broken": BrokenFilter()}
  > END
  $ cat > failing.py <<'END'
  > class Failing:
  >     name, priority, enabled = "failing", 5, True
  >     def filter(self, frames):
  >         raise RuntimeError("no frames today")
  > vesk.frame_filters = {"failing": Failing()}
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'break leaf' \
  >   -ex 'continue' -ex 'source elide.py' -ex 'bt' -ex 'source broken.py' -ex 'bt' -ex 'source failing.py' \
  >   -ex 'bt' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 2. (glob)
  
  Breakpoint 1, leaf (depth=2, p=...) at prog.c:2
  2\tint leaf(int depth, struct pair p) { int here = depth * 2; return here + p.a; } (esc)
  #1  0x* in middle (depth=1) at prog.c:3 (glob)
      #0  0x* in leaf (depth=2, p=...) at prog.c:2 (glob)
  #2  0x* in main () at prog.c:4 (glob)
  #0  0x* in leaf (Python Exception <class 'AttributeError'> 'NoneType' object has no attribute 'symbol':  (glob)
  #1  0x* in Python Exception <class 'RuntimeError'> FrameDecorator.function: expecting a String, integer or None.:  (glob)
  #2  0x* in main () at prog.c:4 (glob)
  Python Exception <class 'RuntimeError'> no frames today: 
  #0  leaf (depth=2, p=...) at prog.c:2
  #1  0x* in middle (depth=1) at prog.c:3 (glob)
  #2  0x* in main () at prog.c:4 (glob)
