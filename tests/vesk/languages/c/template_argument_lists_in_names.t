A name takes in a template argument list written right after it, and ends with it: what follows the list is read as
the next token, a word as well. With blanks around them the angle brackets are comparisons.

  $ cat > box.cc <<'END'
  > template <typename T> struct Box { T value; };
  > template <int N> int twice = N * 2;
  > Box<int> box = {6};
  > Box<Box<int> > nested = {{7}};
  > int gvar = 5;
  > int main() { return box.value + nested.value.value + gvar + twice<3>; }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 box.cc -o box
  $ sparc-qel-elf-vesk -nx -q -batch box -ex 'print sizeof(Box<int>)' -ex 'print sizeof(Box<Box<int> >)' \
  >   -ex 'print (Box<int>)box' -ex 'print twice<3>' -ex 'print twice<3>and 0' -ex 'print twice<3>or 0' \
  >   -ex 'print twice<3>bitand 3' -ex 'print gvar < 3 > 0' -ex 'print gvar<3>0' -ex 'print gvar<3>gvar' 2>&1
  $1 = 4
  $2 = 4
  $3 = {value = 6}
  $4 = 6
  $5 = false
  $6 = true
  $7 = 2
  $8 = false
  No symbol "gvar<3>" in current context.
  No symbol "gvar<3>" in current context.
