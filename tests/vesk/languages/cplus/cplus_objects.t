A C++ program with classes, base classes, virtual functions, templates, namespaces and pointers to members, read
from its executable without running it. Its objects are initialised by the compiler, so their virtual-table
pointers are already in the data section.

  $ cat > shapes.cc <<'END'
  > namespace geo {
  > struct Shape {
  >   int id;
  >   static int count;
  >   constexpr Shape(int i) : id(i) {}
  >   virtual int area() const { return 0; }
  >   virtual int sides() const { return 0; }
  >   int get() const { return id; }
  > };
  > int Shape::count = 3;
  > struct Square : Shape {
  >   int side;
  >   constexpr Square(int s) : Shape(7), side(s) {}
  >   int area() const { return side + side; }
  >   int sides() const { return 4; }
  > };
  > }
  > struct Named { const char *label; };
  > struct Mixed : Named, geo::Square {
  >   int extra;
  >   constexpr Mixed() : Named{"m"}, geo::Square(5), extra(9) {}
  >   int sides() const { return 5; }
  > };
  > struct B { int b; };
  > struct D : B { int d; };
  > struct OnlyBase : B {};
  > struct Self { static Self inst; int x; };
  > Self Self::inst = {4};
  > struct Bits { int f : 3; unsigned g : 5; union { int i; char c; }; };
  > template <class T> struct Box { T value; T get() const { return value; } };
  > geo::Square square(2);
  > geo::Shape base_shape(1);
  > Mixed mixed;
  > geo::Shape *shape = &square;
  > geo::Shape *inner = &mixed;
  > D plain = {{1}, 2};
  > OnlyBase only = {{3}};
  > Self self = {5};
  > Bits bits = {-1, 17, {65}};
  > Box<int> box = {6};
  > int geo::Shape::*idp = &geo::Shape::id;
  > int D::*nullp = nullptr;
  > int (geo::Shape::*areap)() const = &geo::Shape::area;
  > int (geo::Shape::*getp)() const = &geo::Shape::get;
  > int (geo::Shape::*nomethod)() const = nullptr;
  > int main() { return shape->area() + box.get() + (square.*getp)() + plain.d + mixed.sides(); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 shapes.cc -o shapes
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file shapes' "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }

The program's main function is C++, so the debugger starts in C++.

  $ vesk -ex 'show language'
  The current source language is "auto; currently c++".

Base classes print as nested groups before the members; a class with bases alone says it has no data fields; the
virtual-table pointer is the address of the table, and static members are marked.

  $ vesk -ex 'print square' -ex 'print plain' -ex 'print only' -ex 'print mixed' -ex 'print box'
  $1 = {<geo::Shape> = {_vptr$Shape = ADDR <vtable for geo::Square+8>, id = 7, static count = 3}, side = 2}
  $2 = {<B> = {b = 1}, d = 2}
  $3 = {<B> = {b = 3}, <No data fields>}
  $4 = {<Named> = {label = ADDR "m"}, <geo::Square> = {<geo::Shape> = {_vptr$Shape = ADDR <vtable for Mixed+8>, id = 7, static count = 3}, side = 5}, extra = 9}
  $5 = {value = 6}

A static member of the class's own type prints its members once; bit-fields hold their signed values, and an
anonymous union has no name.

  $ vesk -ex 'print self' -ex 'print bits'
  $1 = {static inst = {static inst = <same as static member of an already seen type>, x = 4}, x = 5}
  $2 = {f = -1, g = 17, {i = 65, c = 0 '\000'}}

Without static members the commas follow the members that are left; with pretty printing each group starts its own
line and the members of the class are introduced by its name.

  $ vesk -ex 'set print static-members off' -ex 'print square' -ex 'show print static-members'
  $1 = {<geo::Shape> = {_vptr$Shape = ADDR <vtable for geo::Square+8>, id = 7}, side = 2}
  Printing of C++ static members is off.
  $ vesk -ex 'set print pretty on' -ex 'print plain'
  $1 = {
    <B> = {
      b = 1
    }, 
    members of D: 
    d = 2
  }

Pointers to data members name the member; pointers to methods name a virtual method, or give the type and the
function's address; null pointers of both kinds print NULL.

  $ vesk -ex 'print idp' -ex 'print nullp' -ex 'print &D::d' -ex 'print areap' -ex 'print getp' \
  >   -ex 'print nomethod' -ex 'print &geo::Shape::sides' -ex 'print &geo::Shape::get' -ex 'print sizeof(areap)'
  $1 = &geo::Shape::id
  $2 = NULL
  $3 = &D::d
  $4 = &virtual geo::Shape::area() const
  $5 = (int (geo::Shape::*)(const geo::Shape * const)) ADDR <geo::Shape::get() const>
  $6 = NULL
  $7 = &virtual geo::Shape::sides() const
  $8 = (int (geo::Shape::*)(const geo::Shape * const)) ADDR <geo::Shape::get() const>
  $9 = 8

A method of an object is its function. A function's full name is found however it is spaced.

  $ vesk -ex 'print square.area' -ex 'print box.get' -ex "print 'geo::Shape::get( )  const'"
  $1 = {int (const geo::Square * const)} ADDR <geo::Square::area() const>
  $2 = {int (const Box<int> * const)} ADDR <Box<int>::get() const>
  $3 = {int (const geo::Shape * const)} ADDR <geo::Shape::get() const>

With "print object" on, a pointer declared to a base shows the class of the object it points to, and the object
prints whole under its own class name; off, it prints as the base it is declared as.

  $ vesk -ex 'print *inner' -ex 'set print object on' -ex 'print inner' -ex 'print *inner' -ex 'print *shape' \
  >   -ex 'whatis shape' -ex 'show print object'
  $1 = {_vptr$Shape = ADDR <vtable for Mixed+8>, id = 7, static count = 3}
  $2 = (Mixed *) ADDR <mixed>
  $3 = (Mixed) {<Named> = {label = ADDR "m"}, <geo::Square> = {<geo::Shape> = {_vptr$Shape = ADDR <vtable for Mixed+8>, id = 7, static count = 3}, side = 5}, extra = 9}
  $4 = (geo::Square) {<geo::Shape> = {_vptr$Shape = ADDR <vtable for geo::Square+8>, id = 7, static count = 3}, side = 2}
  type = /* real type = geo::Square * */
  geo::Shape *
  Printing of object's derived type based on vtable info is on.

"info vtbl" lists the virtual functions of each table of an object: the class and its primary bases share one. A
class without virtual functions has no table, and neither has a value that is no object.

  $ vesk -ex 'info vtbl mixed' -ex 'info vtbl base_shape' -ex 'info vtbl shape' -ex 'info vtbl plain' \
  >   -ex 'info vtbl box.value' -ex 'whatis box.value'
  vtable for 'Mixed' @ ADDR (subobject @ ADDR):
  [0]: ADDR <geo::Square::area() const>
  [1]: ADDR <Mixed::sides() const>
  vtable for 'geo::Shape' @ ADDR (subobject @ ADDR):
  [0]: ADDR <geo::Shape::area() const>
  [1]: ADDR <geo::Shape::sides() const>
  vtable for 'geo::Shape' @ ADDR (subobject @ ADDR):
  [0]: ADDR <geo::Square::area() const>
  [1]: ADDR <geo::Square::sides() const>
  This object does not have a virtual function table
  This object does not have a virtual function table
  type = int

The ABIs' names complete.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'complete set cp-abi ostrel' -ex 'complete set cp-abi a'
  set cp-abi ostrel-v2
  set cp-abi ostrel-v3
  set cp-abi auto

The ABI is chosen by "set cp-abi"; the older one has no pointers to methods (a value that needs one cannot be
read) and no "info vtbl".

  $ vesk -ex 'show cp-abi' -ex 'set cp-abi' -ex 'set cp-abi ostrel-v2' -ex 'show cp-abi' -ex 'info vtbl square' \
  >   -ex 'print areap' -ex 'set cp-abi ostrel-v4' -ex 'show cp-abi'
  The currently selected C++ ABI is "auto" (currently "ostrel-v3").
  The available C++ ABIs are:
    ostrel-v2     Pelk++ Version 2 ABI
    ostrel-v3     Pelk++ Version 3 ABI
    auto          Automatically selected; currently "ostrel-v3"
  The currently selected C++ ABI is "ostrel-v2" (Ostrel Pelk++ Version 2 ABI).
  VESK cannot print the vtable on this target
  $1 = <error reading variable>
  Could not find "ostrel-v4" in ABI list
  The currently selected C++ ABI is "ostrel-v2" (Ostrel Pelk++ Version 2 ABI).

An object with two dynamic bases has two tables, the secondary base's at its own address and listed after the
primary one; its entry for the overrider is the thunk that adjusts `this`. With "print object" on, a pointer to
the secondary base shows the tables of the whole object.

  $ cat > two.cc <<'END'
  > struct Left { int a; constexpr Left() : a(1) {} virtual int l() const { return a; } };
  > struct Right { int c; constexpr Right() : c(2) {} virtual int r() const { return c; } virtual int s() const { return 0; } };
  > struct Both : Left, Right { constexpr Both() {} int r() const { return 3; } };
  > Both both;
  > Left lone_left;
  > Right lone_right;
  > Right *right = &both;
  > int main() { return right->r() + both.l(); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 two.cc -o two
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file two' -ex 'info vtbl both' -ex 'info vtbl right' \
  >   -ex 'set print object on' -ex 'info vtbl right' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  vtable for 'Both' @ ADDR (subobject @ ADDR):
  [0]: ADDR <Left::l() const>
  [1]: ADDR <Both::r() const>
  
  vtable for 'Right' @ ADDR (subobject @ ADDR):
  [0]: ADDR <non-virtual thunk to Both::r() const>
  [1]: ADDR <Right::s() const>
  vtable for 'Right' @ ADDR (subobject @ ADDR):
  [0]: ADDR <non-virtual thunk to Both::r() const>
  [1]: ADDR <Right::s() const>
  vtable for 'Both' @ ADDR (subobject @ ADDR):
  [0]: ADDR <Left::l() const>
  [1]: ADDR <Both::r() const>
  
  vtable for 'Right' @ ADDR (subobject @ ADDR):
  [0]: ADDR <non-virtual thunk to Both::r() const>
  [1]: ADDR <Right::s() const>

A program read while the older ABI is selected keeps its pointers to methods, which that ABI cannot print.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set cp-abi ostrel-v2' -ex 'file shapes' -ex 'print idp' \
  >   -ex 'ptype areap' -ex 'print &geo::Shape::get' 2>&1
  $1 = &geo::Shape::id
  type = int (geo::Shape::*)(const geo::Shape * const)
  VESK does not support pointers to methods on this target

The typeid of a type is the object of its "typeinfo for" symbol; the program defines no std::type_info, so the
debugger's own layout describes it. The compiler writes no type information here, so the object is assembled.

  $ cat > typeinfo.s <<'END'
  > 	.section .data
  > 	.align 4
  > 	.globl _ZTIi
  > 	.type _ZTIi, #object
  > 	.size _ZTIi, 8
  > _ZTIi:
  > 	.word 0
  > 	.word _ZTSi
  > 	.globl _ZTSi
  > 	.type _ZTSi, #object
  > 	.size _ZTSi, 2
  > _ZTSi:
  > 	.asciz "i"
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 two.cc typeinfo.s -o typeinfo
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file typeinfo' -ex 'print typeid(int)' -ex 'whatis typeid(int)' \
  >   -ex 'print typeid(char)' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  $1 = {_vptr.type_info = 0x0, __name = ADDR <typeinfo name for int> "i"}
  type = struct vesk_ostrel_v3_type_info
  could not find typeinfo symbol for 'char'

A class's typedefs stand for their types in the class's own listing, inside template arguments too; the raw
listing shows the types themselves.

  $ cat > typedefs.cc <<'END'
  > template <class T> struct Box { T value; };
  > struct Inner { int i; };
  > struct Outer {
  >   typedef Inner In;
  >   Inner *p;
  >   In *q;
  >   Box<Inner> boxed;
  > };
  > Outer outer;
  > int main() { return outer.boxed.value.i; }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 typedefs.cc -o typedefs
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file typedefs' -ex 'ptype Outer' -ex 'ptype/r Outer' 2>&1
  type = struct Outer {
      In *p;
      In *q;
      Box<In> boxed;
  
      typedef Inner In;
  }
  type = struct Outer {
      Inner *p;
      Outer::In *q;
      Box<Inner> boxed;
  
      typedef Inner In;
  }

A static member the program declares but never defines has no storage to read; one with a constant value has it.

  $ cat > statics.cc <<'END'
  > struct S { static int missing; static const int k = 5; int x; };
  > S s = {1};
  > int main() { return s.x; }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 statics.cc -o statics
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file statics' -ex 'print s' 2>&1
  $1 = {static missing = <optimized out>, static k = 5, x = 1}

A call of an overloaded function means the overload that fits its arguments best, in the namespace named too; its
type is known without running the program.

  $ cat > overloads.cc <<'END'
  > int f(int x) { return x; }
  > double f(double x) { return x; }
  > namespace n { char g(char c) { return c; } long g(long l) { return l; } }
  > int main() { return f(1) + int(f(2.0)) + n::g('a') + int(n::g(3L)); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 overloads.cc -o overloads
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file overloads' -ex 'ptype f(1.5)' -ex 'ptype f(1)' \
  >   -ex 'whatis n::g(1L)' -ex "whatis n::g('a')" 2>&1
  type = double
  type = int
  type = long
  type = char

Names are kept in their one canonical spelling, so a class the compiler named Box<const char *> is found however
the user spells it, and its methods carry the same name.

  $ cat > spelling.cc <<'EOF'
  > template <class T> struct Box { T value; T get() const { return value; } };
  > Box<const char *> words = {"hi"};
  > int main() { return words.get()[0]; }
  > EOF
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 spelling.cc -o spelling
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file spelling' -ex 'whatis words' -ex 'ptype Box<const char *>' \
  >   -ex 'whatis Box<char const*>' -ex 'print Box<const char*>::get' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  type = Box<char const*>
  type = struct Box<char const*> [with T = const char *] {
    public:
      T value;
  
      T get(void) const;
  }
  type = Box<char const*>
  $1 = {const char *(const Box<char const*> * const)} ADDR <Box<char const*>::get() const>

The older ABI finds an object's class through the name of its virtual table's symbol. No compiler here writes that
ABI, so the object and its table are assembled; an object whose table has a current-ABI name keeps its static type.

  $ cat > old.cc <<'EOF'
  > struct A { int a; constexpr A() : a(1) {} virtual int f() const { return a; } };
  > struct B : A { int b; constexpr B() : b(2) {} int f() const { return b; } };
  > A plain;
  > B object;
  > A *pa = &object;
  > int main() { return pa->f(); }
  > EOF
  $ cat > old.s <<'EOF'
  > 	.section .rodata
  > 	.align 4
  > 	.globl _vt$1B
  > 	.type _vt$1B, #object
  > 	.size _vt$1B, 8
  > _vt$1B:
  > 	.word 0
  > 	.word 0
  > 	.section .data
  > 	.align 4
  > 	.globl old_object
  > 	.type old_object, #object
  > 	.size old_object, 12
  > old_object:
  > 	.word _vt$1B
  > 	.word 1
  > 	.word 2
  > EOF
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main -Wl,-Ttext,0x40000000 old.cc old.s -o old
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file old' -ex 'set cp-abi ostrel-v2' -ex 'set print object on' \
  >   -ex 'print *(A *) &old_object' -ex 'print (A *) &old_object' -ex 'print *pa' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  $1 = (B) {<A> = {_vptr$A = ADDR <_vt$1B>, a = 1}, b = 2}
  $2 = (B *) ADDR <old_object>
  $3 = {_vptr$A = ADDR <vtable for B+8>, a = 1}
