Objects inside arrays and records print their bases from where they are: every element's virtual base shows the
element's own value, and the run-time type of an element is looked up at the element.

  $ cat > shapes.cc <<'END'
  > struct Origin { int v; Origin(int x) : v(x) {} };
  > struct Shape : virtual Origin { int s; Shape(int x) : Origin(x), s(x * 10) {} virtual ~Shape() {} };
  > struct Base { int b; Base() : b(1) {} virtual ~Base() {} };
  > struct Square : Base { int side; Square(int x) : side(x) {} };
  > Shape shapes[3] = { Shape(1), Shape(2), Shape(3) };
  > struct Board { int pad; Square squares[2]; } board = { 0, { Square(4), Square(5) } };
  > Base *second = &board.squares[1];
  > int done() { return 0; }
  > int main() { done(); return shapes[2].v + second->b; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 shapes.cc -o shapes
  $ sparc-qel-elf-vesk -nx -q -batch shapes -ex 'target remote | leon3-monitor shapes 2>/dev/null' \
  >   -ex 'break done' -ex 'continue' -ex 'print shapes' -ex 'print shapes[2].v' -ex 'set print object on' \
  >   -ex 'print board' -ex 'print *second' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | tail -4
  $1 = {{<Origin> = {v = 1}, _vptr$Shape = ADDR <vtable for Shape+12>, s = 10}, {<Origin> = {v = 2}, _vptr$Shape = ADDR <vtable for Shape+12>, s = 20}, {<Origin> = {v = 3}, _vptr$Shape = ADDR <vtable for Shape+12>, s = 30}}
  $2 = 3
  $3 = {pad = 0, squares = {{<Base> = {_vptr$Base = ADDR <vtable for Square+8>, b = 1}, side = 4}, {<Base> = {_vptr$Base = ADDR <vtable for Square+8>, b = 1}, side = 5}}}
  $4 = (Square) {<Base> = {_vptr$Base = ADDR <vtable for Square+8>, b = 1}, side = 5}
