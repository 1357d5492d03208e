In a function that calls itself on the line being stepped, the return of the inner call comes back into the same
line of another frame: next ends there, in the middle of the line of the caller, and does not go on stepping with the
frame that has returned, which took the caller's next call for a step into a new line and stopped in the callee
before its save, where its arguments are not yet its own.

  $ cat > rec.c <<'END'
  > int leaf(int a, int b) { return a + b; }
  > int mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); }
  > int main(void) { return mid(2) == 13 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 rec.c -o rec
  $ sparc-qel-elf-vesk -nx -q -batch rec -ex 'break mid if n == 0' -ex 'target remote | leon3-monitor rec' \
  >   -ex 'continue' -ex 'next' -ex 'bt' -ex 'print loc' -ex 'next' -ex 'bt' -ex 'next' -ex 'continue' 2>&1 \
  >   | sed 's/0x4000..../ADDR/g'
  Breakpoint 1 at ADDR: file rec.c, line 2.
  0x00000000 in ?? ()
  
  Breakpoint 1, mid (n=0) at rec.c:2
  2\tint mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); } (esc)
  ADDR in mid (n=1) at rec.c:2
  2\tint mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); } (esc)
  #0  ADDR in mid (n=1) at rec.c:2
  #1  ADDR in mid (n=2) at rec.c:2
  #2  ADDR in main () at rec.c:3
  $1 = 3
  ADDR in mid (n=2) at rec.c:2
  2\tint mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); } (esc)
  #0  ADDR in mid (n=2) at rec.c:2
  #1  ADDR in main () at rec.c:3
  ADDR in __run_program ()
  [Inferior 1 (process 1) exited normally]

The calls that the stepped frame makes of itself, like those of the frames it returns into, are stepped over: from
the outermost call, next runs to the end of the line in main.

  $ sparc-qel-elf-vesk -nx -q -batch rec -ex 'break mid if n == 2' -ex 'target remote | leon3-monitor rec' \
  >   -ex 'continue' -ex 'next' 2>&1 | tail -n 1 | sed 's/0x4000..../ADDR/g'
  ADDR in __run_program ()

The machine interface reports the same stop as the end of a stepping range, and so does the debugger of the RTEMS
triple for its program.

  $ sparc-qel-elf-vesk -nx -q -i=mi rec <<'END' | grep '^\*stopped,reason="end' | sed "s/0x4000..../ADDR/g; s|$PWD|PWD|"
  > -target-select remote | leon3-monitor rec
  > -break-insert -c "n == 0" mid
  > -exec-continue
  > -exec-next
  > -gdb-exit
  > END
  *stopped,reason="end-stepping-range",frame={addr="ADDR",func="mid",args=[{name="n",value="1"}],file="rec.c",fullname="PWD/rec.c",line="2"},thread-id="1",stopped-threads="all"
  $ sparc-qel-rtems4.11-pelk -qrtems -g -O0 rec.c -o rec-rtems
  $ sparc-qel-rtems4.11-vesk -nx -q -batch rec-rtems -ex 'break mid if n == 0' \
  >   -ex 'target remote | leon3-monitor rec-rtems' -ex 'continue' -ex 'next' -ex 'bt 1' 2>&1 | tail -n 3 \
  >   | sed 's/0x4000..../ADDR/g'
  ADDR in mid (n=1) at rec.c:2
  2\tint mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); } (esc)
  #0  ADDR in mid (n=1) at rec.c:2
