One word's value is a level, counted from the innermost frame, when the stack has that many frames: `frame 2`,
`frame 1+1` and `frame $i` alike. A plain decimal number beyond the stack, `frame 9` in a program three frames deep,
is refused and the selected frame stays, so that `frame`, `up` and `finish` go on from it. Any other value is a stack
address: `frame 0x43ff0000`, and `frame 4+5` too, select a frame made for that address, with pc 0, which `info frame`
describes; `frame 0` goes back to the program's own.

  $ cat > deep.c <<'END'
  > int leaf(int n) { return n + 1; }
  > int middle(int n) { return leaf(n * 2) + 1; }
  > int main(void) { return middle(3) == 8 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 deep.c -o deep
  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'break leaf' -ex 'target remote | leon3-monitor deep' -ex 'continue' \
  >   -ex 'bt' -ex 'frame 9' -ex 'frame' -ex 'up' -ex 'frame 9' -ex 'frame' -ex 'frame 2' -ex 'frame 1+1' \
  >   -ex 'set $i = 1' -ex 'frame $i' -ex 'frame 0x43ff0000' -ex 'info frame' -ex 'frame 4+5' -ex 'info frame' \
  >   -ex 'frame 0' -ex 'frame 9' -ex 'finish' 2>&1 \
  >   | sed 's/0x4000..../ADDR/g; s/0x43fff[0-9a-f]*/STACK/g' | grep -v '^ *\(Arglist\|Locals\|Saved\|source\|l0\)'
  Breakpoint 1 at ADDR: file deep.c, line 1.
  0x00000000 in ?? ()
  
  Breakpoint 1, leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)
  #0  leaf (n=6) at deep.c:1
  #1  ADDR in middle (n=3) at deep.c:2
  #2  ADDR in main () at deep.c:3
  No frame at level 9.
  #0  leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)
  #1  ADDR in middle (n=3) at deep.c:2
  2\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  No frame at level 9.
  #1  ADDR in middle (n=3) at deep.c:2
  2\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  #2  ADDR in main () at deep.c:3
  3\tint main(void) { return middle(3) == 8 ? 0 : 1; } (esc)
  #2  ADDR in main () at deep.c:3
  3\tint main(void) { return middle(3) == 8 ? 0 : 1; } (esc)
  #1  ADDR in middle (n=3) at deep.c:2
  2\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  #0  0x00000000 in ?? ()
  Stack level 0, frame at 0x43ff0000:
   pc = 0x0; saved pc = 0x8
   called by frame at STACK
  #0  0x00000000 in ?? ()
  Stack level 0, frame at 0x9:
   pc = 0x0; saved pc = 0x8
   Outermost frame: previous frame identical to this frame (corrupt stack?)
  #0  leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)
  No frame at level 9.
  ADDR in middle (n=3) at deep.c:2
  2\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  Value returned is $1 = 7

A script walks the frames by level with a convenience variable, each `frame $i` the frame at that level.

  $ printf 'set $i = 0\nwhile $i < 3\n  frame $i\n  set $i = $i + 1\nend\n' > walk
  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'break leaf' -ex 'target remote | leon3-monitor deep' -ex 'continue' \
  >   -x walk -ex 'info frame' 2>&1 | tail -n +6 | sed 's/0x4000..../ADDR/g; s/0x43fff[0-9a-f]*/STACK/g' | head -8
  #0  leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)
  #1  ADDR in middle (n=3) at deep.c:2
  2\tint middle(int n) { return leaf(n * 2) + 1; } (esc)
  #2  ADDR in main () at deep.c:3
  3\tint main(void) { return middle(3) == 8 ? 0 : 1; } (esc)
  Stack level 2, frame at STACK:
   pc = ADDR in main (deep.c:3); saved pc = ADDR

A stack address and a pc name a frame made for them; it is described, and its caller is selected, without the
debugger failing.

  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'break leaf' -ex 'target remote | leon3-monitor deep' -ex 'continue' \
  >   -ex 'frame 0x10 0x20' -ex 'info frame' -ex 'up' -ex 'frame 0' 2>&1 | tail -n +6 | sed 's/0x43ff..../STACK/g'
  #0  0x00000020 in ?? ()
  Stack level 0, frame at 0x10:
   pc = 0x20; saved pc = 0x8
   called by frame at STACK
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in sp
  #1  0x00000008 in ?? ()
  #0  leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)

`info frame` with a stack address that is no frame's describes a frame made for it, whose registers are read
through it although it is not selected; the selected frame stays. Naming that address again, to select it, gives
the same frame.

  $ sparc-qel-elf-vesk -nx -q -batch deep -ex 'break leaf' -ex 'target remote | leon3-monitor deep' -ex 'continue' \
  >   -ex 'info frame 0x1000' -ex 'info frame $sp+0x40' -ex 'info frame' -ex 'frame 0x1000' -ex 'info frame' \
  >   -ex 'frame 0' 2>&1 | tail -n +6 | sed 's/0x4000..../ADDR/g; s/0x43fff[0-9a-f]*/STACK/g' \
  >   | grep -v '^ *\(Saved\|source\|l0\)'
  Stack frame at 0x1000:
   pc = 0x0; saved pc = 0x8
   called by frame at STACK
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in sp
  Stack frame at STACK:
   pc = 0x0; saved pc = 0x8
   Outermost frame: previous frame identical to this frame (corrupt stack?)
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in sp
  Stack level 0, frame at STACK:
   pc = ADDR in leaf (deep.c:1); saved pc = ADDR
   called by frame at STACK
   Arglist at STACK, args: n=6
   Locals at STACK, Previous frame's sp in fp
  #0  0x00000000 in ?? ()
  Stack level 0, frame at 0x1000:
   pc = 0x0; saved pc = 0x8
   called by frame at STACK
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in sp
  #0  leaf (n=6) at deep.c:1
  1\tint leaf(int n) { return n + 1; } (esc)

For a front end reading annotations, an argument's marker says with "*" that it can be dereferenced: a pointer to
an object can, a pointer to void and a number cannot.

  $ cat > args.c <<'END'
  > int take(void *any, int *some, int n) { return n; }
  > int main(void) { int x = 1; return take(&x, &x, 2); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 args.c -o args
  $ sparc-qel-elf-vesk -nx -q -batch --annotate=2 args -ex 'break take' -ex 'target remote | leon3-monitor args' \
  >   -ex 'continue' -ex 'frame' 2>&1 | tr '\032' '@' | grep '^@@arg-value'
  @@arg-value -
  @@arg-value *
  @@arg-value -
  @@arg-value -
  @@arg-value *
  @@arg-value -

At annotation level 1 a stop names the file, the line and the byte at which that line begins in the file, and
whether the pc is at the line's beginning or in its middle; the front end shows the source, so the line is not
printed. A file that cannot be read is listed as usual, which says why.

  $ printf 'static volatile int counter;\nstatic void bump(int by) { counter += by; }\n' > lines.c
  $ printf 'int main(void) { bump(2); bump(3);\n  return counter == 5 ? 0 : 1; }\n' >> lines.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 lines.c -o lines
  $ annotated() {
  >   sparc-qel-elf-vesk -nx -q -batch lines -ex 'break 3' -ex 'target remote | leon3-monitor lines' \
  >     -ex 'set annotate 1' -ex 'continue' -ex 'stepi' -ex 'next' 2>&1 | tail -n +5 | tr '\032' '@' \
  >     | sed "s|$PWD|PWD|; s/0x4000..../ADDR/g"
  > }
  $ annotated
  @@PWD/lines.c:3:73:beg:ADDR
  @@PWD/lines.c:3:73:middle:ADDR
  @@PWD/lines.c:4:108:beg:ADDR
  $ mv lines.c elsewhere.c
  $ annotated
  3\tlines.c: No such file or directory. (esc)
  ADDR\t3\tin lines.c (esc)
  4\tin lines.c (esc)
