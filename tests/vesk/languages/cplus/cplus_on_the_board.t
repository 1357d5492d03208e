On the board, with the program stopped in a method, the object behind `this` prints with its bases, and its virtual
tables list each function the program would call. A virtual base is found through the offset its table holds, so its
table is listed at the address of the base inside the whole object.

  $ cat > animals.cc <<'EOF'
  > struct Animal {
  >   int legs;
  >   Animal(int l) : legs(l) {}
  >   virtual int speak() const { return 0; }
  >   virtual int weight() const { return legs; }
  > };
  > struct Named { const char *name; Named(const char *n) : name(n) {} virtual const char *who() const { return name; } };
  > struct Dog : Animal, Named {
  >   int bark;
  >   Dog() : Animal(4), Named("rex"), bark(3) {}
  >   int speak() const { int loud = bark * 2; return loud; }
  >   const char *who() const { return "dog"; }
  > };
  > struct Base { int v; Base() : v(11) {} virtual int vv() const { return v; } };
  > struct Left : virtual Base { int l; Left() : l(1) {} };
  > struct Right : virtual Base { int r; Right() : r(2) {} };
  > struct Diamond : Left, Right { int d; Diamond() : d(3) {} int vv() const { return d; } };
  > Dog dog;
  > Diamond diamond;
  > Animal *pet = &dog;
  > int main() { return pet->speak() + diamond.vv(); }
  > EOF
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g animals.cc -o animals
  $ sparc-qel-elf-vesk -nx -q -batch animals -ex 'target remote | leon3-monitor animals 2>/dev/null' \
  >   -ex 'break Dog::speak' -ex 'break Diamond::vv' -ex 'continue' -ex 'print *this' -ex 'info vtbl this' \
  >   -ex 'info address loud' -ex 'print *pet' -ex 'set print object on' -ex 'print *pet' -ex 'continue' \
  >   -ex 'print *this' -ex 'info vtbl this' -ex 'print v' -ex 'print *(Base *) this' \
  >   -ex 'set print object off' -ex 'print (Base *) this' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file animals.cc, line 11.
  Breakpoint 2 at ADDR: file animals.cc, line 17.
  
  Breakpoint 1, Dog::speak (this=ADDR <dog>) at animals.cc:11
  11\t  int speak() const { int loud = bark * 2; return loud; } (esc)
  $1 = {<Animal> = {_vptr$Animal = ADDR <vtable for Dog+8>, legs = 4}, <Named> = {_vptr$Named = ADDR <vtable for Dog+28>, name = ADDR "rex"}, bark = 3}
  vtable for 'Dog' @ ADDR (subobject @ ADDR):
  [0]: ADDR <Dog::speak() const>
  [1]: ADDR <Animal::weight() const>
  [2]: ADDR <Dog::who() const>
  
  vtable for 'Named' @ ADDR (subobject @ ADDR):
  [0]: ADDR <non-virtual thunk to Dog::who() const>
  Symbol "loud" is a variable at frame base reg $fp offset 0+-8.
  $2 = {_vptr$Animal = ADDR <vtable for Dog+8>, legs = 4}
  $3 = (Dog) {<Animal> = {_vptr$Animal = ADDR <vtable for Dog+8>, legs = 4}, <Named> = {_vptr$Named = ADDR <vtable for Dog+28>, name = ADDR "rex"}, bark = 3}
  
  Breakpoint 2, Diamond::vv (this=ADDR <diamond>) at animals.cc:17
  17\tstruct Diamond : Left, Right { int d; Diamond() : d(3) {} int vv() const { return d; } }; (esc)
  $4 = (Diamond) {<Left> = {<Base> = {_vptr$Base = ADDR <vtable for Diamond+40>, v = 11}, _vptr$Left = ADDR <vtable for Diamond+12>, l = 1}, <Right> = {_vptr$Right = ADDR <vtable for Diamond+28>, r = 2}, d = 3}
  vtable for 'Diamond' @ ADDR (subobject @ ADDR):
  [0]: ADDR <Diamond::vv() const>
  
  vtable for 'Base' @ ADDR (subobject @ ADDR):
  [0]: ADDR <virtual thunk to Diamond::vv() const>
  $5 = 11
  $6 = (Diamond) {<Left> = {<Base> = {_vptr$Base = ADDR <vtable for Diamond+40>, v = 11}, _vptr$Left = ADDR <vtable for Diamond+12>, l = 1}, <Right> = {_vptr$Right = ADDR <vtable for Diamond+28>, r = 2}, d = 3}
  $7 = (Base *) ADDR <diamond+20>
