`finish` with an inlined frame selected runs until the inlined function returns, and stops in its caller's frame,
also when the function has called others that are still running below it, here `f` through a pointer and `g` from
`f`: the step ended almost at once in the innermost frame, `g`, whose caller is not the frame that was stepped.
With one real frame below, or a real frame selected, it was right, and is.

  $ cat > fin.c <<'EOF'
  > volatile int sink;
  > __attribute__((noinline)) int g(int a)
  > {
  >   sink = a;
  >   return a + 1;
  > }
  > __attribute__((noinline)) int f(int a)
  > {
  >   int r = g(a);
  >   sink = r;
  >   return r * 2;
  > }
  > int (*volatile handler)(int) = f;
  > static inline __attribute__((always_inline)) int disp(int a)
  > {
  >   int r = handler(a);
  >   sink = r;
  >   return r + 3;
  > }
  > static inline __attribute__((always_inline)) int run(int a)
  > {
  >   int r = disp(a);
  >   sink = r;
  >   return r;
  > }
  > int main(void)
  > {
  >   int v = run(5);
  >   sink = v;
  >   return 0;
  > }
  > EOF
  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level fin.c -o fin
  >   for frame in 2 3 1; do
  >     echo "== $level frame $frame"
  >     sparc-qel-elf-vesk -nx -q -batch fin -ex 'target remote | leon3-monitor fin' -ex 'break g' -ex continue \
  >       -ex "frame $frame" -ex finish -ex 'bt' 2>&1 | tail -n +8 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  >   done
  > done
  == -O0 frame 2
  run (a=5) at fin.c:22
  22\t  int r = disp(a); (esc)
  #0  run (a=5) at fin.c:22
  #1  main () at fin.c:28
  == -O0 frame 3
  main () at fin.c:28
  28\t  int v = run(5); (esc)
  #0  main () at fin.c:28
  == -O0 frame 1
  ADDR in disp (a=5) at fin.c:16
  16\t  int r = handler(a); (esc)
  Value returned is $1 = 12
  #0  ADDR in disp (a=5) at fin.c:16
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -Og frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -Og frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -Og frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -O2 frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -O2 frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -O2 frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28
  == -Os frame 2
  run (a=5) at fin.c:23
  23\t  sink = r; (esc)
  #0  run (a=5) at fin.c:23
  #1  main () at fin.c:28
  == -Os frame 3
  main () at fin.c:29
  29\t  sink = v; (esc)
  #0  main () at fin.c:29
  == -Os frame 1
  disp (a=5) at fin.c:17
  17\t  sink = r; (esc)
  Value returned is $1 = 12
  #0  disp (a=5) at fin.c:17
  #1  run (a=5) at fin.c:22
  #2  main () at fin.c:28

The machine interface's `-exec-finish` in the selected frame is the same command.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 fin.c -o fin
  $ sparc-qel-elf-vesk -nx -q -i=mi fin <<'END' 2>&1 | sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  > -target-select remote | leon3-monitor fin
  > -break-insert g
  > -exec-continue
  > -stack-select-frame 2
  > -exec-finish
  > -gdb-exit
  > END
  breakpoint-hit g 4
  end-stepping-range run 23

Where no breakpoint is at the pc, as after a `next`, the functions below run back into the inlined one's code at
full speed too: their run to there is no step, and the breakpoint's trap that ends it no signal of the program's
(it said "Program received signal SIGTRAP" and stopped in `g`).

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level fin.c -o fin
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch fin -ex 'target remote | leon3-monitor fin' -ex 'break g' \
  >     -ex continue -ex next -ex 'frame 2' -ex finish 2>&1 | tail -n +9 | paste -sd' ')"
  > done
  -O0: run (a=5) at fin.c:22 22\t  int r = disp(a); (esc)
  -Og: run (a=5) at fin.c:23 23\t  sink = r; (esc)
  -O2: run (a=5) at fin.c:23 23\t  sink = r; (esc)
  -Os: run (a=5) at fin.c:23 23\t  sink = r; (esc)
