Registers of SPARC frames as the debugger reads and writes them on the board.

  $ cat > leaf.c <<'END'
  > __attribute__((noinline)) int leaf(int a, int b) { return (a << 2) + b + 3; }
  > __attribute__((noinline)) int outer(int c) { return leaf(c, c + 1) + 1; }
  > int main(void) { volatile int x = 4; return outer(x); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -O2 -g leaf.c -o leaf

A leaf function runs in its caller's register window, and what the debugging information places in its in registers
is read from the out registers: info address names the register that is read, and a function that saved its window
keeps its in registers.

  $ sparc-qel-elf-vesk -nx -q -batch leaf -ex 'target remote | leon3-monitor leaf' -ex 'break leaf' -ex 'continue' \
  >   -ex 'info address a' -ex 'info address b' -ex 'print a' -ex 'print $o0' -ex 'up' -ex 'info address c' \
  >   -ex 'print c' 2>&1 | grep -v '^ *[0-9]'
  Breakpoint 1 at 0x*: file leaf.c, line 1. (glob)
  
  Breakpoint 1, leaf (a=4, b=5) at leaf.c:1
  Symbol "a" is a variable in $o0.
  Symbol "b" is a variable in $o1.
  $1 = 4
  $2 = 4
  #1  0x* in outer (c=4) at leaf.c:2 (glob)
  Symbol "c" is a variable in $i0.
  $3 = 4

%g0 always reads as 0: an assignment to it is refused, in any frame, and the register stays 0; the other registers
take what is assigned.

  $ sparc-qel-elf-vesk -nx -q -batch leaf -ex 'target remote | leon3-monitor leaf' -ex 'break leaf' -ex 'continue' \
  >   -ex 'set var $g0 = 5' -ex 'print $g0' -ex 'print $g0 = 0' -ex 'set var $g1 = 5' -ex 'print $g1' -ex 'up' \
  >   -ex 'set var $g0 = 1' -ex 'print $g0' -ex 'print $g1' 2>&1 | tail -n +6 | grep -v '^ *[0-9]'
  Register $g0 cannot be changed.
  $1 = 0
  Register $g0 cannot be changed.
  $2 = 5
  #1  0x* in outer (c=4) at leaf.c:2 (glob)
  Register $g0 cannot be changed.
  $3 = 0
  $4 = 5

The machine interface refuses the write to %g0 as well, after the pairs before it, rather than report it done.

  $ sparc-qel-elf-vesk -nx -q -i=mi leaf <<'END' 2>&1 | grep -E '^\^(done|error)'
  > -target-select remote | leon3-monitor leaf
  > -break-insert leaf
  > -exec-continue
  > -data-write-register-values x 1 7 0 5 2 9
  > -data-list-register-values d 0 1 2
  > END
  ^done,bkpt={* (glob)
  ^error,msg="Register $g0 cannot be changed."
  ^done,register-values=[{number="0",value="0"},{number="1",value="7"},{number="2",value="*"}] (glob)
