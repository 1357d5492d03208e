On the board, a pretty-printer registered for a struct changes how `print` shows it, in the frame where it stops
and in its caller; scripts call the program's functions through values, and a command and a parameter of the
script's own work beside the debugger's.

  $ cat > shapes.c <<'END'
  > struct point { int x, y; };
  > int twice(int n) { return 2 * n; }
  > int area(struct point *p) { return p->x * p->y; }
  > int main(void)
  > {
  >   struct point corner = {3, 4};
  >   return area(&corner) + twice(1);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 shapes.c -o shapes
  $ cat > board.py <<'END'
  > class PointPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "(%d, %d)" % (int(self.value["x"]), int(self.value["y"]))
  >     def children(self):
  >         yield "x", self.value["x"]
  >         yield "y", self.value["y"]
  > 
  > def lookup(value):
  >     if value.type.strip_typedefs().tag == "point":
  >         return PointPrinter(value)
  >     return None
  > vesk.pretty_printers.append(lookup)
  > 
  > class Where(vesk.Command):
  >     """Say where the point is."""
  >     def __init__(self):
  >         super().__init__("where-is", vesk.COMMAND_DATA)
  >     def invoke(self, argument, from_tty):
  >         p = vesk.parse_and_eval(argument)
  >         print("%s is at %s, doubled x %d" % (argument, p.address, int(vesk.parse_and_eval("twice")(p["x"]))))
  > Where()
  > 
  > class Scale(vesk.Parameter):
  >     """How much to scale by."""
  >     set_doc = "Set the scale."
  >     show_doc = "The scale is"
  >     def __init__(self):
  >         super().__init__("scale", vesk.COMMAND_DATA, vesk.PARAM_ZINTEGER)
  >         self.value = 2
  > scale = Scale()
  > END
  $ sparc-qel-elf-vesk -nx -q -batch shapes -ex 'target remote | leon3-monitor shapes' -ex 'source board.py' \
  >   -ex 'break area' -ex 'continue' -ex 'print *p' -ex 'print/r *p' -ex 'up' -ex 'print corner' \
  >   -ex 'where-is corner' -ex 'show scale' -ex 'set scale 3' \
  >   -ex 'python print(vesk.parse_and_eval("twice")(scale.value * 7))' \
  >   -ex 'python print(vesk.parse_and_eval("$pc").address, vesk.parse_and_eval("$sp").type)' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file shapes.c, line 3. (glob)
  
  Breakpoint 1, area (p=0x*) at shapes.c:3 (glob)
  3\tint area(struct point *p) { return p->x * p->y; } (esc)
  $1 = (3, 4) = {x = 3, y = 4}
  $2 = {x = 3, y = 4}
  #1  0x* in main () at shapes.c:7 (glob)
  7\t  return area(&corner) + twice(1); (esc)
  $3 = (3, 4) = {x = 3, y = 4}
  corner is at 0x*, doubled x 6 (glob)
  The scale is 2
  Set the scale.
  42
  None void *

A `python` block among a breakpoint's commands runs at each hit.

  $ cat > hit.vesk <<'END'
  > break area
  > commands
  > python
  > print("hit with x =", vesk.parse_and_eval("p->x"))
  > end
  > continue
  > end
  > continue
  > END
  $ sparc-qel-elf-vesk -nx -q -batch shapes -ex 'target remote | leon3-monitor shapes' -x hit.vesk 2>&1 | tail -3
  3\tint area(struct point *p) { return p->x * p->y; } (esc)
  hit with x = 3
  [Inferior 1 (process 1) exited with code 016]

Locations decode as `break` reads them, with the text a location leaves over, and an address gives its source line;
without a location the current source position is the one.

  $ cat > where.py <<'END'
  > rest, sals = vesk.decode_line("area if p != 0")
  > print(repr(rest), [(s.symtab.filename, s.line) for s in sals])
  > rest, sals = vesk.decode_line("shapes.c:6")
  > print(rest, [(s.symtab.filename, s.line, hex(s.pc)) for s in sals])
  > rest, sals = vesk.decode_line()
  > print(rest, [(s.symtab.filename, s.line) for s in sals])
  > sal = vesk.find_pc_line(int(vesk.parse_and_eval("&area")))
  > print(sal.symtab.filename, sal.line)
  > print(vesk.find_pc_line(0).symtab)
  > try:
  >     vesk.decode_line("nosuchfunction")
  > except vesk.error as e:
  >     print(e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch shapes -ex 'source where.py' 2>&1
  'if p != 0' [('shapes.c', 3)]
  None [('shapes.c', 6, '0x*')] (glob)
  None [('shapes.c', 1)]
  shapes.c 3
  None
  Function "nosuchfunction" not defined.
