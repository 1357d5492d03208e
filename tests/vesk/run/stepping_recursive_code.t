In a function that calls itself on the line being stepped, the return of the inner call comes back into the same
line of another frame. That is the middle of the caller's line, which the step then steps as its own, as it does
after any return: next goes on over the caller's other calls, frame after frame, to the next line of main, and does
not go on with the frame that has returned, which took the caller's next call for a step into a new line and stopped
in the callee before its save, where its arguments are not yet its own.

  $ cat > rec.c <<'END'
  > volatile int sink;
  > int leaf(int a, int b) { return a + b; }
  > int mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); }
  > int main(void)
  > {
  >   int r = mid(2);
  >   sink = r;
  >   return r == 13 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 rec.c -o rec
  $ sparc-qel-elf-vesk -nx -q -batch rec -ex 'break mid if n == 0' -ex 'target remote | leon3-monitor rec' \
  >   -ex 'continue' -ex 'next' -ex 'bt' -ex 'print r' -ex 'next' -ex 'continue' 2>&1 | sed 's/0x4000..../ADDR/g'
  Breakpoint 1 at ADDR: file rec.c, line 3.
  0x00000000 in ?? ()
  
  Breakpoint 1, mid (n=0) at rec.c:3
  3\tint mid(int n) { int loc = n * 3; if (n > 0) return mid(n - 1) + leaf(loc, n); return leaf(loc, 1); } (esc)
  main () at rec.c:7
  7\t  sink = r; (esc)
  #0  main () at rec.c:7
  $1 = 13
  8\t  return r == 13 ? 0 : 1; (esc)
  [Inferior 1 (process 1) exited normally]

A step out of the innermost leaf steps the rest of each caller's line in the same way, and so goes into the next
call of leaf that one of them makes, after its save, with that call's own arguments.

  $ sparc-qel-elf-vesk -nx -q -batch rec -ex 'break leaf if a == 0' -ex 'target remote | leon3-monitor rec' \
  >   -ex 'continue' -ex 'step' -ex 'bt' -ex 'step' -ex 'bt 1' 2>&1 | tail -n 9 | sed 's/0x4000..../ADDR/g'
  leaf (a=3, b=1) at rec.c:2
  2\tint leaf(int a, int b) { return a + b; } (esc)
  #0  leaf (a=3, b=1) at rec.c:2
  #1  ADDR in mid (n=1) at rec.c:3
  #2  ADDR in mid (n=2) at rec.c:3
  #3  ADDR in main () at rec.c:6
  leaf (a=6, b=2) at rec.c:2
  2\tint leaf(int a, int b) { return a + b; } (esc)
  #0  leaf (a=6, b=2) at rec.c:2

The machine interface reports the same stop as the end of a stepping range, and so does the debugger of the RTEMS
triple for its program.

  $ sparc-qel-elf-vesk -nx -q -i=mi rec <<'END' | grep '^\*stopped,reason="end' | sed "s/0x4000..../ADDR/g; s|$PWD|PWD|"
  > -target-select remote | leon3-monitor rec
  > -break-insert -c "n == 0" mid
  > -exec-continue
  > -exec-next
  > -vesk-exit
  > END
  *stopped,reason="end-stepping-range",frame={addr="ADDR",func="main",args=[],file="rec.c",fullname="PWD/rec.c",line="7"},thread-id="1",stopped-threads="all"
  $ sparc-qel-rtems4.11-pelk -qrtems -g -O0 rec.c -o rec-rtems
  $ sparc-qel-rtems4.11-vesk -nx -q -batch rec-rtems -ex 'break mid if n == 0' \
  >   -ex 'target remote | leon3-monitor rec-rtems' -ex 'continue' -ex 'next' -ex 'bt 1' 2>&1 | tail -n 3 \
  >   | sed 's/0x4000..../ADDR/g'
  main () at rec.c:7
  7\t  sink = r; (esc)
  #0  main () at rec.c:7
