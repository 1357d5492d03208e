On the board, scripts walk the stack and the symbols of the stopped program, and read, write and search its memory
through its inferior.

  $ cat > prog.c <<'END'
  > typedef int number;
  > number counter = 7;
  > int square(int n) { int r = n * n; return r; }
  > void nothing(void) { counter++; }
  > int main(void)
  > {
  >   int i, total = 0;
  >   for (i = 0; i < 3; i++)
  >     total += square(i);
  >   nothing();
  >   return total;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog

Before the program runs there is no frame and no thread; global symbols are there already.

  $ cat > before.py <<'END'
  > print(vesk.selected_thread(), vesk.selected_inferior().num, vesk.inferiors()[0] is vesk.selected_inferior())
  > print(vesk.lookup_global_symbol("square").is_function, vesk.lookup_global_symbol("nosuch"))
  > try:
  >     vesk.lookup_symbol("counter")
  > except vesk.error as e:
  >     print("vesk.error:", e)
  > try:
  >     vesk.selected_frame()
  > except vesk.error as e:
  >     print("vesk.error:", e)
  > try:
  >     vesk.frame_stop_reason_string(7)
  > except ValueError as e:
  >     print("ValueError:", e)
  > print(vesk.frame_stop_reason_string(vesk.FRAME_UNWIND_OUTERMOST))
  > print(vesk.objfiles()[0].filename.endswith("/prog"), vesk.objfiles()[0] is vesk.objfiles()[0])
  > print(vesk.current_progspace().filename == vesk.objfiles()[0].filename)
  > try:
  >     vesk.block_for_pc(0x10)
  > except RuntimeError as e:
  >     print("RuntimeError:", e)
  > o = vesk.Objfile()
  > print(o.filename, o.is_valid(), o.pretty_printers, o.frame_filters)
  > try:
  >     o.pretty_printers = ()
  > except TypeError as e:
  >     print("TypeError:", e)
  > try:
  >     vesk.current_progspace().frame_filters = []
  > except TypeError as e:
  >     print("TypeError:", e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'source before.py' 2>&1
  None 1 True
  True None
  vesk.error: No frame selected.
  vesk.error: No frame is currently selected.
  ValueError: Invalid frame stop reason.
  outermost
  True True
  True
  RuntimeError: Cannot locate object file for block.
  None False [] {}
  TypeError: The pretty_printers attribute must be a list.
  TypeError: the frame filter attribute must be a dictionary

Stopped in a function, a script sees the frames, their functions, blocks and source positions, reads variables
through frames and symbols, and finds a frame again only while it exists.

  $ cat > frames.py <<'END'
  > f = vesk.selected_frame()
  > print(f.name(), f.is_valid(), f.type() == vesk.NORMAL_FRAME, f == vesk.newest_frame(), f.newer())
  > caller = f.older()
  > print(caller.name(), caller != f, caller.older())
  > print(f.read_var("n"), f.read_var("r").type, caller.read_var("total"))
  > for bad in ("nosuch", 3):
  >     try:
  >         f.read_var(bad)
  >     except (ValueError, TypeError) as e:
  >         print(type(e).__name__ + ":", e)
  > sal = f.find_sal()
  > print(sal.symtab.filename, sal.line, sal.pc == f.pc(), sal.last >= sal.pc, str(sal))
  > function = f.function()
  > print(function.name, function.print_name, function.linkage_name, function.is_function, function.line)
  > print(function.symtab.filename, function.symtab.fullname().endswith("/prog.c"), function.symtab.objfile.is_valid())
  > block = f.block()
  > print(block.function, [s.name for s in block], block.superblock.is_static, block.global_block.is_global)
  > print(block.static_block.static_block.is_static, block.global_block.static_block)
  > print(vesk.block_for_pc(f.pc()).function, f.architecture().name(), f.architecture() is caller.architecture())
  > n = vesk.lookup_symbol("n")[0]
  > print(n.is_argument, n.is_variable, n.needs_frame, n.addr_class == vesk.SYMBOL_LOC_COMPUTED, n.value(f))
  > try:
  >     n.value()
  > except vesk.error as e:
  >     print("vesk.error:", e)
  > try:
  >     vesk.lookup_symbol("number")[0].value()
  > except TypeError as e:
  >     print("TypeError:", e)
  > counter, is_member = vesk.lookup_symbol("counter")
  > print(counter.value(), counter.needs_frame, is_member, counter.symtab.linetable().has_line(3))
  > table = function.symtab.linetable()
  > print(sorted(table.source_lines()), table.has_line(2), [e.line for e in table.line(3)])
  > print(all(e.line > 0 for e in table), table.line(2))
  > saved = f
  > END
  $ cat > later.py <<'END'
  > print(saved.is_valid(), saved == vesk.selected_frame())
  > try:
  >     saved.pc()
  > except vesk.error as e:
  >     print("vesk.error:", e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'break square' \
  >   -ex 'continue' -ex 'source frames.py' -ex 'break nothing' -ex 'continue' -ex 'continue' -ex 'continue' \
  >   -ex 'source later.py' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 3. (glob)
  
  Breakpoint 1, square (n=0) at prog.c:3
  3\tint square(int n) { int r = n * n; return r; } (esc)
  square True True True None
  main True None
  0 int 0
  ValueError: Variable 'nosuch' not found.
  TypeError: Argument must be a symbol or string.
  prog.c 3 True True symbol and line for prog.c, line 3
  square square square True 3
  prog.c True True
  square ['n', 'r'] True True
  True None
  square sparc True
  True False True True 0
  vesk.error: symbol requires a frame to compute its value
  TypeError: cannot get the value of a typedef
  7 False False True
  [3, 4, 6, 7, 8, 9, 10, 11] False [3, 3]
  True None
  Breakpoint 2 at 0x*: file prog.c, line 4. (glob)
  
  Breakpoint 1, square (n=1) at prog.c:3
  3\tint square(int n) { int r = n * n; return r; } (esc)
  
  Breakpoint 1, square (n=2) at prog.c:3
  3\tint square(int n) { int r = n * n; return r; } (esc)
  
  Breakpoint 2, nothing () at prog.c:4
  4\tvoid nothing(void) { counter++; } (esc)
  False False
  vesk.error: Frame is invalid.

The inferior reads memory into a buffer, writes bytes from one, and searches a range; an instruction is
disassembled through the frame's architecture.

  $ cat > memory.py <<'END'
  > inf = vesk.selected_inferior()
  > address = int(vesk.parse_and_eval("&counter"))
  > m = inf.read_memory(address, 4)
  > print(type(m).__name__, len(m), bytes(m), str(m.obj) == "Memory buffer for address %#x, which is 4 bytes long." % address)
  > inf.write_memory(address, b"\0\0\0\x2a")
  > print(vesk.parse_and_eval("counter"))
  > inf.write_memory(address + 3, bytearray(b"\x2b\xff"), 1)
  > print(vesk.parse_and_eval("counter"))
  > try:
  >     inf.write_memory(address, b"ab", 10)
  > except ValueError as e:
  >     print("ValueError:", e)
  > print(vesk.parse_and_eval("counter"))
  > print(inf.search_memory(address - 16, 64, b"\0\0\0\x2b") == address, inf.search_memory(address, 4, b"zzzz"))
  > for start, length in ((address, 0), (0xfffffffffffffff0, 0x20), (0xfffffff0, 0x20), (0x100000000, 1)):
  >     try:
  >         inf.search_memory(start, length, b"a")
  >     except ValueError as e:
  >         print("ValueError:", e)
  > try:
  >     inf.read_memory(0x10000000, 2 ** 40)
  > except vesk.MemoryError as e:
  >     print("vesk.MemoryError:", e)
  > arch = vesk.selected_frame().architecture()
  > pc = vesk.selected_frame().pc()
  > one = arch.disassemble(pc)
  > print(len(one), one[0]["addr"] == pc, one[0]["length"], arch.disassemble(pc, count=0), len(arch.disassemble(pc, pc)))
  > print(len(arch.disassemble(pc, pc + 8)), len(arch.disassemble(pc, pc + 100, 2)))
  > t = vesk.selected_thread()
  > print(t.num, t.is_valid(), t.is_stopped(), t.ptid[0] == inf.pid, inf.threads() == (t,), t is inf.threads()[0])
  > t.name = "worker"
  > print(t.name)
  > try:
  >     t.name = 5
  > except TypeError as e:
  >     print("TypeError:", e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog' -ex 'break nothing' \
  >   -ex 'continue' -ex 'source memory.py' -ex 'python f = vesk.selected_frame()' -ex 'kill' \
  >   -ex 'python print(t.is_valid(), inf.is_valid(), f.is_valid())' -ex 'python t.num' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file prog.c, line 4. (glob)
  
  Breakpoint 1, nothing () at prog.c:4
  4\tvoid nothing(void) { counter++; } (esc)
  memoryview 4 b'\x00\x00\x00\x07' True
  42
  43
  ValueError: The length 10 is greater than the buffer's 2 bytes.
  43
  True None
  ValueError: Search range is empty.
  ValueError: The search range is too large.
  ValueError: The search range is too large.
  ValueError: The search range is too large.
  vesk.MemoryError: Cannot access memory at address 0x10000000
  1 True 4 [] 1
  3 2
  1 True True True True True
  worker
  TypeError: The value of `name' must be a string.
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  False True False
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  RuntimeError: Thread no longer exists.
  Error while executing Python code.

Objects that point into an object file stop working when its symbols are discarded.

  $ cat > unload.py <<'END'
  > s = vesk.lookup_global_symbol("square")
  > st = s.symtab
  > b = st.global_block()
  > lt = st.linetable()
  > o = st.objfile
  > END
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'source unload.py' -ex 'symbol-file' \
  >   -ex 'python print(s.is_valid(), st.is_valid(), b.is_valid(), lt.is_valid(), o.is_valid(), o.filename)' \
  >   -ex 'python print(s.name)' -ex 'python lt.has_line(3)' </dev/null 2>&1
  False False False False False None
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  RuntimeError: Symbol is invalid.
  Error while executing Python code.
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  RuntimeError: Symbol Table in line table is invalid.
  Error while executing Python code.

A script loaded with the program registers a pretty-printer for its own object file through `vesk.current_objfile()`;
one in the program space's list applies to every value.

  $ cat > prog-vesk.py <<'END'
  > class Counter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "counter of %d" % int(self.value)
  > print("loaded for", vesk.current_objfile().filename.endswith("/prog"))
  > vesk.current_objfile().pretty_printers.append(lambda v: Counter(v) if str(v.type) == "number" else None)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -iex "set auto-load safe-path $PWD" prog -ex 'print counter' -ex 'print 5' \
  >   -ex 'python print(vesk.current_objfile())' \
  >   -ex 'python vesk.current_progspace().pretty_printers.append(lambda v: Counter(v))' -ex 'print 5' </dev/null 2>&1
  loaded for True
  $1 = counter of 7
  $2 = 5
  None
  $3 = counter of 5
