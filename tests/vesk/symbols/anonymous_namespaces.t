The members of an anonymous namespace are visible in the namespace around it. A location names them without the
anonymous namespace, from debugging symbols and from minimal symbols alike: `break bump` stops in the `bump` of each
file that has one, and `break ns::scale` in the one inside `ns`, which `break scale`, a name without its scopes,
names as well. A file given with the name keeps to that file.

  $ cat > a.cc <<'EOF'
  > namespace {
  > int bump(int x) { return x + 1; }
  > }
  > namespace ns {
  > namespace {
  > int scale(int x) { return x * 3; }
  > }
  > }
  > int in_b(int);
  > int main() { return ns::scale(bump(1)) + in_b(2) == 6 + 12 ? 0 : 1; }
  > EOF
  $ cat > b.cc <<'EOF'
  > namespace {
  > int bump(int x) { return x + 10; }
  > }
  > int in_b(int x) { return bump(x); }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g a.cc b.cc -o anon
  $ sparc-qel-elf-pelk++ -specs=leon3.specs a.cc b.cc -o bare
  $ sparc-qel-elf-vesk -nx -q -batch anon -ex 'break bump' -ex 'break ns::scale' -ex 'break b.cc:bump' \
  >   -ex 'break scale' -ex 'info breakpoints' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: bump. (2 locations)
  Breakpoint 2 at ADDR: file a.cc, line 6.
  Breakpoint 3 at ADDR: file b.cc, line 2.
  Breakpoint 4 at ADDR: file a.cc, line 6.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in (anonymous namespace)::bump(int) at a.cc:2
  1.2                         y     ADDR in (anonymous namespace)::bump(int) at b.cc:2
  2       breakpoint     keep y   ADDR in ns::(anonymous namespace)::scale(int) at a.cc:6
  3       breakpoint     keep y   ADDR in (anonymous namespace)::bump(int) at b.cc:2
  4       breakpoint     keep y   ADDR in ns::(anonymous namespace)::scale(int) at a.cc:6
  $ sparc-qel-elf-vesk -nx -q -batch bare -ex 'break bump' -ex 'info breakpoints' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR <(anonymous namespace)::bump(int)+4>
  1.2                         y     ADDR <(anonymous namespace)::bump(int)+4>

On the board, a frame of such a function is named with its namespace, and an expression calls the `bump` of the
file it is evaluated in.

  $ sparc-qel-elf-vesk -nx -q -batch anon -ex 'break in_b' -ex 'break ns::scale' \
  >   -ex 'target remote | leon3-monitor anon' -ex 'continue' -ex 'bt' -ex 'print bump(5)' -ex 'up' \
  >   -ex 'print bump(5)' -ex 'continue' -ex 'print bump(5)' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file b.cc, line 4.
  Breakpoint 2 at ADDR: file a.cc, line 6.
  0x00000000 in ?? ()
  
  Breakpoint 2, ns::(anonymous namespace)::scale (x=2) at a.cc:6
  6\tint scale(int x) { return x * 3; } (esc)
  #0  ns::(anonymous namespace)::scale (x=2) at a.cc:6
  #1  ADDR in main () at a.cc:10
  $1 = 6
  #1  ADDR in main () at a.cc:10
  10\tint main() { return ns::scale(bump(1)) + in_b(2) == 6 + 12 ? 0 : 1; } (esc)
  $2 = 6
  
  Breakpoint 1, in_b (x=2) at b.cc:4
  4\tint in_b(int x) { return bump(x); } (esc)
  $3 = 15

`info frame` names such a function as the frame line does, and a call of one of its overloads is resolved among
them, as it is for a named namespace.

  $ cat > over.cc <<'EOF'
  > namespace {
  > int bump(int x) { return x + 1; }
  > int bump(double x) { return int(x * 2); }
  > }
  > namespace named {
  > int bump(int x) { return x + 1; }
  > int bump(double x) { return int(x * 2); }
  > }
  > int main() { return bump(1) + bump(1.5) + named::bump(1) + named::bump(1.5) == 10 ? 0 : 1; }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g over.cc -o over
  $ sparc-qel-elf-vesk -nx -q -batch over -ex 'break over.cc:2' -ex 'target remote | leon3-monitor over' \
  >   -ex 'continue' -ex 'info frame' -ex 'delete' -ex 'print bump(2.5)' -ex 'print named::bump(2.5)' \
  >   -ex 'print bump(2)' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | grep -v '^  \|^ [A-Z]\|^ [a-z]*ed by\|^Stack'
  Breakpoint 1 at ADDR: file over.cc, line 2.
  0x00000000 in ?? ()
  
  Breakpoint 1, (anonymous namespace)::bump (x=1) at over.cc:2
  2\tint bump(int x) { return x + 1; } (esc)
   pc = ADDR in (anonymous namespace)::bump (over.cc:2); saved pc = ADDR
   source language c++.
  $1 = 5
  $2 = 5
  $3 = 3
