A label's breakpoint is at the label's code, shown at the label's file and line as any other breakpoint. A label
that the optimiser kept in the debugging information but whose code it removed names no place to stop at: `break`
on it says so, from the console and from MI, where a label that is there stops at its code and one that the function
does not have is still not found.

  $ cp "$TESTDIR/samples/unwind.c" unwind.c
  $ for o in -O0 -Og; do sparc-qel-elf-pelk -specs=leon3.specs -g $o unwind.c -o unwind$o; done
  $ sparc-qel-elf-vesk -nx -q -batch unwind-O0 -ex 'break dev_start:out' 2>&1
  Breakpoint 1 at 0x4*: file unwind.c, line 52. (glob)
  $ sparc-qel-elf-vesk -nx -q -batch unwind-Og -ex 'break dev_start:out' -ex 'break dev_start:nosuch' -ex 'info breakpoints' 2>&1 |
  >   grep -v '^Make breakpoint pending'
  Label "out" in function "dev_start" has no code.
  No label "nosuch" defined in function "dev_start".
  No breakpoints or watchpoints.
  $ echo '-break-insert dev_start:out' | sparc-qel-elf-vesk -nx -q -i=mi unwind-Og | grep '^\^error'
  ^error,msg="Label \"out\" in function \"dev_start\" has no code."

The compiler puts a label written in a loop's body in the body's block: `f:next` is found there, at every level, as
the function's own `f:top` is, and each stops as often as its statement runs (-O0's count). A label's
breakpoint is listed by the text that names it, in `info breakpoints` and MI's `what`. A name that two blocks of one
function declare as local labels names a place in each.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > lab.c <<'END'
  > volatile int sink;
  > volatile int vin[4] = {1, 0, 2, 3};
  > __attribute__((noinline)) int f(int n)
  > {
  >   int s = 0;
  > top:
  >   for (int i = 0; i < n; i++) {
  >     if (vin[i] == 0)
  >       goto next;
  >     s += vin[i];
  >   next:
  >     sink = s;
  >   }
  >   if (s < 10 && --n > 0)
  >     goto top;
  >   return s;
  > }
  > __attribute__((noinline)) int g(int n)
  > {
  >   int s = 0;
  >   for (int i = 0; i < n; i++) {
  >     {
  >       __label__ again;
  >       int k = 0;
  >     again:
  >       if (++k < 2)
  >         goto again;
  >       s += k;
  >     }
  >     {
  >       __label__ again;
  >       int k = 0;
  >     again:
  >       if ((k += 2) < 4)
  >         goto again;
  >       s += k;
  >     }
  >   }
  >   return s;
  > }
  > int main(void)
  > {
  >   sink = f(4) + g(2);
  >   return 0;
  > }
  > END
  $ build_levels lab lab.c
  $ for o in -O0 -Og -O2 -Os; do
  >   echo "$o top $(hits lab$o f:top) next $(hits lab$o f:next)"
  >   sparc-qel-elf-vesk -nx -q -batch lab$o -ex 'break f:top' -ex 'tbreak f:next' -ex 'info breakpoints' 2>&1 |
  >     sed -n 's/^[0-9] .* 0x4[0-9a-f]* //p'
  >   mi lab$o '-break-insert f:next' | sed -E 's/.*(addr="ADDR",[^,]*).*(original-location=.*)}/\1 \2/'
  > done
  -O0 top 3 next 9
  f:top
  f:next
  addr="ADDR",what="f:next" original-location="f:next"
  -Og top 3 next 9
  f:top
  f:next
  addr="ADDR",what="f:next" original-location="f:next"
  -O2 top 3 next 9
  f:top
  f:next
  addr="ADDR",what="f:next" original-location="f:next"
  -Os top 3 next 9
  f:top
  f:next
  addr="ADDR",what="f:next" original-location="f:next"

`until` and `advance` to a loop body's label stop there, and so does a label named from inside its function without
the function's name.

  $ vesk lab-O2 -ex 'break f' -ex continue -ex 'until f:next' -ex 'advance f:next' -ex 'tbreak next' -ex continue \
  >   | tail -n +6
  f (n=4) at lab.c:12
  12	    sink = s;
  f (n=4) at lab.c:12
  12	    sink = s;
  Temporary breakpoint 2 at ADDR: file lab.c, line 11.
  
  Temporary breakpoint 2, f (n=4) at lab.c:12
  12	    sink = s;
  $ vesk lab-O0 -ex 'break g:again' -ex 'info breakpoints' -ex 'ignore 1 100' -ex continue -ex 'info breakpoints' \
  >   | grep -E '^1\.|already hit'
  1.1                         y     ADDR g:again
  1.2                         y     ADDR g:again
  	breakpoint already hit 8 times
  1.1                         y     ADDR g:again
  1.2                         y     ADDR g:again
