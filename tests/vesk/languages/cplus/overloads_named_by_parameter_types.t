A list of parameter types after the name of an overloaded function picks the overload that has exactly those
parameters, as the name quoted with its list does, in a namespace too; a list that no overload has is no symbol,
named with the list.
The function picked is the one called.

  $ cat > over.cc <<'END'
  > namespace ns {
  > __attribute__((noinline)) int twice(int v) { return v * 2; }
  > __attribute__((noinline)) int twice(double v) { return int(v * 2); }
  > }
  > __attribute__((noinline)) int overload(int v) { return v + 1; }
  > __attribute__((noinline)) int overload(double v) { return int(v) + 2; }
  > __attribute__((noinline)) int overload(const char *s) { return s[0]; }
  > __attribute__((noinline)) int overload() { return 7; }
  > int main() { return overload(1) + overload(2.0) + overload("x") + overload() + ns::twice(1) + ns::twice(1.5); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 over.cc -o over
  $ sparc-qel-elf-vesk -nx -q -batch over -ex 'print overload(double)' -ex 'print overload(const char *)' \
  >   -ex 'print overload(int)' -ex 'print overload(void)' -ex "print 'overload(double)'" -ex 'whatis overload(double)' \
  >   -ex 'print &overload(double)' -ex 'print overload(char)' -ex 'print overload(int, int)' \
  >   -ex 'print ns::twice(double)' -ex 'print ns::twice(int)' -ex 'print ns::twice(char)' -ex 'print ns::twice' \
  >   -ex 'break main' -ex 'target remote | leon3-monitor over' -ex 'continue' -ex 'print overload(double)(2.5)' \
  >   -ex 'print overload(void)()' -ex 'print ns::twice(double)(1.5)' 2>&1 | sed 's/0x4000..../ADDR/g' \
  >   | grep -v '^\(0x0\|$\|[0-9]\)'
  $1 = {int (double)} ADDR <overload(double)>
  $2 = {int (const char *)} ADDR <overload(char const*)>
  $3 = {int (int)} ADDR <overload(int)>
  $4 = {int (void)} ADDR <overload()>
  $5 = {int (double)} ADDR <overload(double)>
  type = int (double)
  $6 = (int (*)(double)) ADDR <overload(double)>
  No symbol "overload(char)" in current context.
  No symbol "overload(int, int)" in current context.
  $7 = {int (double)} ADDR <ns::twice(double)>
  $8 = {int (int)} ADDR <ns::twice(int)>
  No symbol "twice(char)" in namespace "ns".
  $9 = {int (int)} ADDR <ns::twice(int)>
  Breakpoint 1 at ADDR: file over.cc, line 9.
  Breakpoint 1, main () at over.cc:9
  $10 = 4
  $11 = 7
  $12 = 3

The same in MI.

  $ sparc-qel-elf-vesk -nx -q -i=mi over <<'END' 2>&1 | sed -n '/^\^\(done,value\|error\)/p' | sed 's/0x4000..../ADDR/g'
  > -data-evaluate-expression "overload(double)"
  > -data-evaluate-expression "overload(char)"
  > END
  ^done,value="{int (double)} ADDR <overload(double)>"
  ^error,msg="No symbol \"overload(char)\" in current context."

What a parameter points or refers to is qualified as the list says: overloads on `char *` and `const char *`, or on
`int &` and `const int &`, are told apart, and a list that names a pointer to `int` is none of a pointer to `volatile
int`. A list ending in `...` names only a function that takes more arguments.

  $ cat > quals.cc <<'END'
  > __attribute__((noinline)) int ov(char *s) { return s[0]; }
  > __attribute__((noinline)) int ov(const char *s) { return s[1]; }
  > __attribute__((noinline)) int ov(int &r) { return r; }
  > __attribute__((noinline)) int ov(const int &r) { return r + 1; }
  > __attribute__((noinline)) int ov(volatile int *p) { return *p; }
  > __attribute__((noinline)) int single(int v) { return v; }
  > __attribute__((noinline)) int more(int v, ...) { return v; }
  > struct Q {
  >   __attribute__((noinline)) static int s(char *p) { return p[0]; }
  >   __attribute__((noinline)) static int s(const char *p) { return p[1]; }
  > };
  > int main()
  > {
  >   int i = 3;
  >   volatile int w = 4;
  >   char s[] = "ab";
  >   return ov(s) + ov((const char *)s) + ov(i) + ov((const int &)i) + ov(&w) + single(1) + more(1, 2) + Q::s(s) +
  >          Q::s((const char *)s);
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 quals.cc -o quals
  $ sparc-qel-elf-vesk -nx -q -batch quals -ex 'print ov(char *)' -ex 'print ov(const char *)' -ex 'print ov(int &)' \
  >   -ex 'print ov(const int &)' -ex 'print ov(volatile int *)' -ex 'print ov(int *)' -ex 'print ov(char *const)' \
  >   -ex 'print single(int, ...)' -ex 'print more(int, ...)' -ex 'print more(int)' -ex 'print Q::s(const char *)' \
  >   -ex 'print Q::s(char *)' 2>&1 | sed 's/0x4000..../ADDR/g'
  $1 = {int (char *)} ADDR <ov(char*)>
  $2 = {int (const char *)} ADDR <ov(char const*)>
  $3 = {int (int &)} ADDR <ov(int&)>
  $4 = {int (const int &)} ADDR <ov(int const&)>
  $5 = {int (volatile int *)} ADDR <ov(int volatile*)>
  No symbol "ov(int *)" in current context.
  $6 = {int (char *)} ADDR <ov(char*)>
  No symbol "single(int, ...)" in current context.
  $7 = {int (int, ...)} ADDR <more(int, ...)>
  No symbol "more(int)" in current context.
  $8 = {int (const char *)} ADDR <Q::s(char const*)>
  $9 = {int (char *)} ADDR <Q::s(char*)>
