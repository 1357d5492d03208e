The function and line that a breakpoint's location names come from the code alone, not from where the program is
stopped. The collector's `sweep(g);` calls an inlined copy that is all loop; at -Og, -O2 and -Os one of its entries is
the conditional branch that tests the loop before it, which goes into the copy where it is taken. A breakpoint on
`sweep` made while the program is stopped at that branch where it does not go there (the stop is in the loop's
function, `propagate`) names `sweep` there, as it does before the program runs and at the other stops (it named
`propagate`).

  $ . "$TESTDIR/../on_board.sh"
  $ build_levels interp "$SOURCE_ROOT"/tests/vesk/symbols/samples/interp/*.c -lm
  $ named() {
  >   sed -n -e 's/^Breakpoint [0-9]*, \(0x4[0-9a-f]* in \)\{0,1\}\([a-z_]*\) .*/stop in \2/p' \
  >     -e 's/^[0-9.]* .* 0x4[0-9a-f]\{7\} \(in [a-z_]*\) at .*:\([0-9]*\)$/location \1 at line \2/p' | sort | uniq -c
  > }
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -ex 'break sweep' -ex 'info breakpoints' 2>&1 \
  >     | sed -n 's/^[0-9.]* .* \(0x4[0-9a-f]\{7\}\) in sweep .*/\1/p' > places$o
  >   {
  >     echo "target remote | leon3-monitor interp$o"
  >     echo 'break sweep'
  >     echo 'info breakpoints $bpnum'
  >     echo 'delete $bpnum'
  >     sed 's/^/break */' places$o
  >     for k in 1 2 3 4 5 6; do
  >       echo continue
  >       echo 'break sweep'
  >       echo 'info breakpoints $bpnum'
  >       echo 'delete $bpnum'
  >     done
  >   } > commands$o
  >   echo "$o: $(wc -l < places$o) places"
  >   sparc-qel-elf-vesk -nx -q -batch interp$o -x commands$o 2>&1 | named
  > done
  -O0: 1 places
        7 location in sweep at line 44
        6 stop in sweep
  -Og: 2 places
       14 location in sweep at line 45
        1 stop in gc_collect
        5 stop in propagate
  -O2: 3 places
       21 location in sweep at line 45
        1 stop in gc_collect
        5 stop in propagate
  -Os: 2 places
       14 location in sweep at line 45
        3 stop in gc_collect
        3 stop in propagate
