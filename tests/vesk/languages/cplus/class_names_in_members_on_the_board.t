Inside a member function the class's own name, and the name of a base class, name the class: their constructors,
which are members of the same name, do not hide them, also when the class lies in a namespace. In an instance of a
class template the bare name of the template is the instance, as the language has it.

  $ cat > shape.cc <<'END'
  > namespace geo {
  > struct Shape {
  >   int id;
  >   Shape(int i) : id(i) {}
  >   int twice(int k) { return id * k * 2; }
  > };
  > struct Base {
  >   int b;
  >   Base(int v) : b(v) {}
  > };
  > struct Der : Base {
  >   int d;
  >   Der(int v) : Base(v), d(v + 1) {}
  >   int get() { return b + d; }
  > };
  > template <typename T> struct Box {
  >   T v;
  >   Box(T x) : v(x) {}
  >   T get() const { return v; }
  > };
  > }
  > struct Plain {
  >   int p;
  >   Plain(int v) : p(v) {}
  >   int get() { return p; }
  > };
  > int main() {
  >   geo::Shape s(3);
  >   geo::Der d(4);
  >   Plain p(5);
  >   geo::Box<short> b(6);
  >   return s.twice(2) + d.get() + p.get() + b.get();
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g shape.cc -o shape
  $ cat > session <<'END'
  > target remote | leon3-monitor shape
  > break geo::Shape::twice
  > break geo::Der::get
  > break Plain::get
  > break geo::Box<short>::get
  > continue
  > whatis Shape
  > print sizeof(Shape)
  > print Shape::twice
  > print twice
  > continue
  > whatis Base
  > ptype Base
  > print (Der *)this
  > print *(Der *)this
  > print sizeof(Der)
  > continue
  > whatis Plain
  > print sizeof(Plain)
  > continue
  > whatis Box
  > print sizeof(Box)
  > print *(Box *)this
  > END
  $ sparc-qel-elf-vesk -nx -q -batch shape -x session 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  ADDR in ?? ()
  Breakpoint 1 at ADDR: file shape.cc, line 5.
  Breakpoint 2 at ADDR: file shape.cc, line 14.
  Breakpoint 3 at ADDR: file shape.cc, line 25.
  Breakpoint 4 at ADDR: file shape.cc, line 19.
  
  Breakpoint 1, geo::Shape::twice (this=ADDR, k=2) at shape.cc:5
  5\t  int twice(int k) { return id * k * 2; } (esc)
  type = geo::Shape
  $1 = 4
  $2 = {int (geo::Shape * const, int)} ADDR <geo::Shape::twice(int)>
  $3 = {int (geo::Shape * const, int)} ADDR <geo::Shape::twice(int)>
  
  Breakpoint 2, geo::Der::get (this=ADDR) at shape.cc:14
  14\t  int get() { return b + d; } (esc)
  type = geo::Base
  type = struct geo::Base {
    public:
      int b;
  
      Base(int);
  }
  $4 = (geo::Der *) ADDR
  $5 = {<geo::Base> = {b = 4}, d = 5}
  $6 = 8
  
  Breakpoint 3, Plain::get (this=ADDR) at shape.cc:25
  25\t  int get() { return p; } (esc)
  type = Plain
  $7 = 4
  
  Breakpoint 4, geo::Box<short>::get (this=ADDR) at shape.cc:19
  19\t  T get() const { return v; } (esc)
  type = geo::Box<short>
  $8 = 2
  $9 = {v = 6}

In a member of a class declared inside another, the outer class's name, and the name of that class's base, are the
classes too, as they are in every scope inside the class; the outer class's constructor does not hide them.

  $ cat > nest.cc <<'END'
  > namespace geo {
  > struct Base {
  >   int b;
  >   Base(int v) : b(v) {}
  > };
  > struct Outer : Base {
  >   int o;
  >   Outer(int v) : Base(v), o(v * 2) {}
  >   struct In {
  >     int i;
  >     In(int v) : i(v) {}
  >     int get();
  >   };
  > };
  > int Outer::In::get() { return i + 1; }
  > template <typename T> struct Box {
  >   T v;
  >   Box(T x) : v(x) {}
  >   struct Lid {
  >     T l;
  >     Lid(T x) : l(x) {}
  >     T get() { return l; }
  >   };
  > };
  > }
  > int main() {
  >   geo::Outer o(1);
  >   geo::Outer::In in(2);
  >   geo::Box<long> b(3);
  >   geo::Box<long>::Lid lid(4);
  >   return o.o + in.get() + int(b.v + lid.get());
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g nest.cc -o nest
  $ cat > session <<'END'
  > target remote | leon3-monitor nest
  > break geo::Outer::In::get
  > break geo::Box<long>::Lid::get
  > continue
  > whatis Outer
  > print sizeof(Outer)
  > whatis Base
  > print sizeof(Base)
  > whatis In
  > continue
  > whatis Box
  > print sizeof(Box)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch nest -x session 2>&1 | grep -E '^(type|\$)'
  type = geo::Outer
  $1 = 8
  type = geo::Base
  $2 = 4
  type = geo::Outer::In
  type = geo::Box<long>
  $3 = 4
