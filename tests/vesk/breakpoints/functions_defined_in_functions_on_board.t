A function's name names that function alone, not the functions defined inside it: a breakpoint on a function that
holds a lambda has one location, and stepping over the lambda's calls and finishing the function do not stop in it.
The lambda's method is still found by its own name.

  $ cat > lambda.cc <<'END'
  > int compute(int n) {
  >   auto add = [n](int k) { return n + k; };
  >   int total = 0;
  >   for (int i = 0; i < 3; ++i) total += add(i);
  >   return total;
  > }
  > int main() { return compute(4); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g lambda.cc -o lambda
  $ sparc-qel-elf-vesk -nx -q -batch lambda -ex 'info functions compute' \
  >   -ex "break 'compute(int)::\$_0::operator()(int) const'" 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  All functions matching regular expression "compute":
  
  File lambda.cc:
  int compute(int);
  static int compute(int)::$_0::operator()(int) const;
  Breakpoint 1 at ADDR: file lambda.cc, line 2.
  $ cat > session <<'END'
  > target remote | leon3-monitor lambda
  > break compute
  > info breakpoints
  > continue
  > next
  > next
  > next
  > finish
  > END
  $ sparc-qel-elf-vesk -nx -q -batch lambda -x session 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  ADDR in ?? ()
  Breakpoint 1 at ADDR: file lambda.cc, line 2.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in compute(int) at lambda.cc:2
  
  Breakpoint 1, compute (n=4) at lambda.cc:2
  2\t  auto add = [n](int k) { return n + k; }; (esc)
  3\t  int total = 0; (esc)
  4\t  for (int i = 0; i < 3; ++i) total += add(i); (esc)
  5\t  return total; (esc)
  ADDR in main () at lambda.cc:7
  7\tint main() { return compute(4); } (esc)
  Value returned is $1 = 15
