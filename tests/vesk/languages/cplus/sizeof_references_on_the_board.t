In C++, sizeof of a reference, or of a reference type, is the size of what it refers to, as the program's own sizeof
says (the function returns 20 + 20 + 4 + 1 + 2); a pointer is its own size. The C language has no references and keeps a reference type's own size.

  $ cat > ref.cc <<'END'
  > struct S { int a[5]; };
  > __attribute__((noinline)) int f(S &r, S *p) { return sizeof(r) + sizeof(S &) + sizeof(p) + r.a[0] + p->a[1]; }
  > int main() { S s = {{1, 2, 3, 4, 5}}; return f(s, &s) - 47; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 ref.cc -o ref
  $ sparc-qel-elf-vesk -nx -q -batch ref -ex 'break f' -ex 'target remote | leon3-monitor ref' -ex 'continue' \
  >   -ex 'print sizeof(r)' -ex 'print sizeof r' -ex 'print sizeof(S&)' -ex 'print sizeof(const S &)' \
  >   -ex 'print sizeof(int&)' -ex 'print sizeof(p)' -ex 'print sizeof(*p)' -ex 'print sizeof(S*)' \
  >   -ex 'whatis sizeof(r)' -ex 'ptype r' -ex 'finish' -ex 'set language c' -ex 'print sizeof(S&)' 2>&1 \
  >   | tail -n +5 | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  2\t__attribute__((noinline)) int f(S &r, S *p) { return sizeof(r) + sizeof(S &) + sizeof(p) + r.a[0] + p->a[1]; } (esc)
  $1 = 20
  $2 = 20
  $3 = 20
  $4 = 20
  $5 = 4
  $6 = 4
  $7 = 20
  $8 = 4
  type = int
  type = struct S {
      int a[5];
  } &
  ADDR in main () at ref.cc:3
  3\tint main() { S s = {{1, 2, 3, 4, 5}}; return f(s, &s) - 47; } (esc)
  Value returned is $9 = 47
  Warning: the current language does not match this frame.
  $10 = 4
