A step on SPARC plants a breakpoint where the instruction goes on to and continues the program. When the stub's stop
reply to that cannot be read, the program has stopped all the same, there or elsewhere, and the breakpoint comes
out as it does at a stop that was read: the next continue runs the program to its end, rather than stopping at once
at a trap that no breakpoint explains. Here the board steps, and the stub in front of it changes its reply.

  $ cat > step.c <<'END'
  > int n;
  > int main(void) {
  >   n = 1;
  >   n = 2;
  >   return n - 2;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 step.c -o step
  $ stub="target remote | python3 $TESTDIR/answering_stub.py step 'vCont;c:#1=>T05foo;'"
  $ for async in off on; do
  >   for command in stepi next step; do
  >     echo "$command, target-async $async:"
  >     timeout -k 5 120 sparc-qel-elf-vesk -nx -q -batch step -ex "set target-async $async" -ex "$stub" \
  >       -ex 'break main' -ex continue -ex $command -ex continue 2>&1 | sed -n '/^Malformed/,$p' | grep -v '^$'
  >   done
  > done
  stepi, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  next, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  step, target-async off:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  stepi, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  next, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]
  step, target-async on:
  Malformed packet(b) (missing colon): foo;
  Packet: 'T05foo;'
  [Inferior 1 (process 1) exited normally]

The step's breakpoint is lifted before the error is told, and before the next resume.

  $ sparc-qel-elf-vesk -nx -q -batch step -ex "$stub" -ex 'break main' -ex continue -ex 'set debug remote 1' \
  >   -ex stepi -ex continue 2>&1 | grep -o -e 'Sending packet: $[zZv][^#]*' -e '^Malformed.*'
  Sending packet: $Z0,40002280,4
  Sending packet: $vCont;c:p1.1
  Sending packet: $z0,40002280,4
  Malformed packet(b) (missing colon): foo;
  Sending packet: $Z0,4000227c,4
  Sending packet: $vCont;c
