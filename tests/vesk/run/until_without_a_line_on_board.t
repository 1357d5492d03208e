`until` with no argument steps as `next` does but goes on through jumps back, in the function's code before the
line. Where the pc has no line (the multiplication routine of the run time, or a function whose entry damaged
debugging information puts elsewhere), the range it steps must still hold the pc: it steps out of code of no line
one instruction at a time, as `nexti`, and where the line is known without its function it runs to the end of that
line. It ended the debugger with an internal problem, as its range ended at the pc.

  $ cat > acc.c <<'EOF'
  > volatile int sink;
  > __attribute__((noinline)) int helper(int x)
  > {
  >   return x * 3 + sink;
  > }
  > __attribute__((noinline)) int accumulate(int n)
  > {
  >   int s = 0;
  >   for (int i = 0; i < n; i++)
  >     s += helper(i);
  >   return s;
  > }
  > int main(void)
  > {
  >   sink = accumulate(4);
  >   return 0;
  > }
  > EOF
  $ sparc-qel-elf-pelk -g -O0 -S acc.c -o acc.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g acc.s -o acc
  $ board() { sparc-qel-elf-vesk -nx -q -batch -ex "file $1" -ex "target remote | leon3-monitor $1" "${@:2}" 2>&1 \
  >   | sed -e "s#$PWD#/WORK#g" -e 's/0x4000[0-9a-f]\{4\}/ADDR/g'; }
  $ umul=$(sparc-qel-elf-nm acc | sed -n 's/^\([0-9a-f]*\) T \.umul$/0x\1/p')

In the run time's code, which has no line, `until` goes one instruction at a time, also from the function's entry,
and `next` leaves the function.

  $ board acc -ex 'break .umul' -ex continue -ex until -ex stepi -ex until -ex until -ex 'print $pc == '$umul'+16' \
  >   -ex next -ex 'bt 1'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR
  
  Breakpoint 1, ADDR in .umul ()
  ADDR in .umul ()
  ADDR in .umul ()
  ADDR in .umul ()
  ADDR in .umul ()
  $1 = 1
  Single stepping until exit from function .umul,
  which has no line number information.
  accumulate (n=4) at acc.c:9
  9\t  for (int i = 0; i < n; i++) (esc)
  #0  accumulate (n=4) at acc.c:9

accumulate's low address moved 64 KB up: the function's entry lies outside the code of its unit and makes no block,
and its code is known by its lines and its symbol alone. After `finish` from helper, `until` runs to the end of the
line of the call, as `next` does, and from there round the loop to the next stop.

  $ awk '/Abbrev.*DW_TAG_subprogram/ { n++ } n == 2 && /DW_AT_low_pc/ { sub(/\.Lfunc_begin1/, ".Lfunc_begin1+0x10000"); n++ }
  >   { print }' acc.s > moved.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g moved.s -o moved
  $ board moved -ex 'set complaints 5' -ex 'break helper' -ex continue -ex finish -ex until -ex until -ex bt \
  >   -ex finish -ex next -ex step -ex bt
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file acc.c, line 4.
  
  Breakpoint 1, helper (x=0) at acc.c:4
  4\t  return x * 3 + sink; (esc)
  ADDR in accumulate () at acc.c:10
  10\t    s += helper(i); (esc)
  Value returned is $1 = 0
  9\t  for (int i = 0; i < n; i++) (esc)
  
  Breakpoint 1, helper (x=1) at acc.c:4
  4\t  return x * 3 + sink; (esc)
  #0  helper (x=1) at acc.c:4
  #1  ADDR in accumulate () at acc.c:10
  #2  ADDR in main () at acc.c:15
  ADDR in accumulate () at acc.c:10
  10\t    s += helper(i); (esc)
  Value returned is $2 = 3
  9\t  for (int i = 0; i < n; i++) (esc)
  10\t    s += helper(i); (esc)
  #0  accumulate () at acc.c:10
  #1  ADDR in main () at acc.c:15
