A function named with its parameter list is found before the unit that defines it is read in, also when its name
ends with a template argument list: the partial symbols hold names without parameters, and the parameters then
choose among the functions of the unit.

  $ cat > twice.cc <<'END'
  > struct S {
  >   int v;
  >   template <typename T> T scaled(T k) const { return v * k; }
  > };
  > template <typename T> T twice(T v) { return v + v; }
  > int use(int k) { S s{k}; return s.scaled<int>(2) + twice<int>(k) + (int)twice<long>(3L); }
  > END
  $ cat > main.cc <<'END'
  > int use(int);
  > int main() { return use(2); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g twice.cc main.cc -o twice

Each location is given to a debugger of its own, in which nothing has read the unit in before.

  $ for location in 'twice<int>(int)' 'twice<long>( long )' "'twice<int>(int)'" 'twice<int>' \
  >     'S::scaled<int>(int) const' 'use(int)' 'twice<int>(long)' 'S::scaled<int>(int)'; do
  >   sparc-qel-elf-vesk -nx -q -batch twice -ex "break $location" -ex 'info breakpoints' 2>&1 |
  >     grep -E '^(1 |Function)' | sed -E 's/0x[0-9a-f]+/ADDR/'
  > done
  1       breakpoint     keep y   ADDR in twice<int>(int) at twice.cc:5
  1       breakpoint     keep y   ADDR in twice<long>(long) at twice.cc:5
  1       breakpoint     keep y   ADDR in twice<int>(int) at twice.cc:5
  1       breakpoint     keep y   ADDR in twice<int>(int) at twice.cc:5
  1       breakpoint     keep y   ADDR in S::scaled<int>(int) const at twice.cc:3
  1       breakpoint     keep y   ADDR in use(int) at twice.cc:6
  Function "twice<int>(long)" not defined.
  Function "S::scaled<int>(int)" not defined.
