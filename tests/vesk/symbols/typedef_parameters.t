A location names a function by its parameter types, and a typedef there stands for the type it names, as the
compiler wrote it into the function's name.

  $ cat > takes.cc <<'END'
  > typedef int myint;
  > struct pair { int a, b; };
  > typedef pair *pair_ptr;
  > int takei(myint v) { return v + 1; }
  > int takei(double v) { return int(v) + 2; }
  > int takep(pair_ptr p) { return p->a; }
  > int main() { pair p = {1, 2}; return takei(2) + takei(2.0) + takep(&p); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g takes.cc -o takes
  $ sparc-qel-elf-vesk -nx -q -batch takes -ex 'break takei(myint)' -ex 'break takei(int)' -ex 'break takei(double)' \
  >   -ex 'break takep(pair_ptr)' -ex 'break takep(pair *)' -ex 'break takei(pair_ptr)' 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file takes.cc, line 4.
  Breakpoint 2 at ADDR: file takes.cc, line 4.
  Breakpoint 3 at ADDR: file takes.cc, line 5.
  Breakpoint 4 at ADDR: file takes.cc, line 6.
  Breakpoint 5 at ADDR: file takes.cc, line 6.
  Function "takei(pair_ptr)" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  $ sparc-qel-elf-vesk -nx -q -batch takes -ex 'break takei(myint)' -ex 'break takep(pair_ptr)' -ex 'info breakpoints' \
  >   | sed 's/0x[0-9a-f]*/ADDR/g'
  Breakpoint 1 at ADDR: file takes.cc, line 4.
  Breakpoint 2 at ADDR: file takes.cc, line 6.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in takei(int) at takes.cc:4
  2       breakpoint     keep y   ADDR in takep(pair*) at takes.cc:6
