The address of `*` applied to an object with the program's own operator* is the address of what the operator gives,
alone and as part of a larger expression; `&*` of a pointer is the pointer itself.

  $ cat > it.cc <<'END'
  > struct S { int a, b; };
  > struct It {
  >   S *p;
  >   S &operator*() const { return *p; }
  > };
  > S arr[2] = {{1, 2}, {3, 4}};
  > It it = {&arr[1]};
  > S *q = &arr[0];
  > int main() { return (*it).a - 3; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 it.cc -o it
  $ sparc-qel-elf-vesk -nx -q -batch it -ex 'break main' -ex 'target remote | leon3-monitor it' -ex 'continue' \
  >   -ex 'print &*it' -ex 'print (&*it)->b' -ex 'print &*it == &arr[1]' -ex 'whatis &*it' -ex 'print &*q' 2>&1 \
  >   | tail -n +6 | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  $1 = (S *) ADDR <arr+8>
  $2 = 4
  $3 = true
  type = S *
  $4 = (S *) ADDR <arr>
