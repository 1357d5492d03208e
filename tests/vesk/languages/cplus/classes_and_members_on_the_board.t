Classes whose virtual functions are all defined in the class, and whose constructors the program never runs: no unit
holds their virtual table, and the compiler still describes them in full, so their members print and their types are
known.

  $ cat > classes.cc <<'END'
  > struct base {
  >   virtual int get() const { return b; }
  >   int b;
  > };
  > struct derived : base {
  >   int get() const override { return d; }
  >   int d;
  > };
  > struct A {
  >   int x = 3;
  >   int y = 5;
  >   static int st(int v) { return v * 10; }
  >   int plain(int v) const { return v + x; }
  > };
  > int A::*pm = &A::y; int (A::*mpp)(int) const = &A::plain;
  > int data[3] = {0, 4, 9};
  > int main()
  > {
  >   A a;
  >   A *ap = &a;
  >   derived *object = reinterpret_cast<derived *>(data);
  >   volatile int r = A::st(1) + a.plain(1) + a.*pm + ap->*pm;
  >   (void)object;
  >   return r;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g classes.cc -o classes
  $ cat > session <<'END'
  > target remote | leon3-monitor classes
  > break 22
  > continue
  > print *object
  > ptype base
  > END
  $ sparc-qel-elf-vesk -nx -q -batch classes -x session 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  ADDR in ?? ()
  Breakpoint 1 at ADDR: file classes.cc, line 22.
  
  Breakpoint 1, main () at classes.cc:22
  22\t  volatile int r = A::st(1) + a.plain(1) + a.*pm + ap->*pm; (esc)
  $1 = {<base> = {_vptr$base = ADDR, b = 4}, d = 9}
  type = struct base {
    public:
      int b;
  
      virtual int get(void) const;
  }

A pointer to a data member applies to a pointer with `->*` and to an object with `.*`; an object on the left of `->*`
is refused, as the language does, and so is a pointer or a number on the left of `.*`: either would be read as if it
were an object.

  $ sparc-qel-elf-vesk -nx -q -batch classes -ex 'target remote | leon3-monitor classes' -ex 'break 22' -ex 'continue' \
  >   -ex 'print a.*pm' -ex 'print ap->*pm' -ex 'print &ap->*pm == &a.y' -ex 'print a->*pm' -ex 'print &a->*pm' \
  >   -ex 'print (a->*pm) + 1' -ex 'print ap.*pm' -ex 'print r.*pm' -ex 'print (*ap).*pm' \
  >   -ex 'print (a.*mpp)(2)' -ex 'print (ap->*mpp)(2)' -ex 'print (ap.*mpp)(2)' 2>&1 | tail -n +6
  $1 = 5
  $2 = 5
  $3 = true
  The left operand of `->*' must be a pointer.
  The left operand of `->*' must be a pointer.
  The left operand of `->*' must be a pointer.
  The left operand of `.*' must be a class object.
  The left operand of `.*' must be a class object.
  $4 = 5
  $5 = 5
  $6 = 5
  The left operand of `.*' must be a class object.

Static member functions are called through the class and through an object or a pointer, like the others; the object
is no argument of theirs.

  $ sparc-qel-elf-vesk -nx -q -batch classes -ex 'target remote | leon3-monitor classes' -ex 'break 22' -ex 'continue' \
  >   -ex 'print A::st(1)' -ex 'print a.st(2)' -ex 'print ap->st(3)' -ex 'print a.plain(1)' -ex 'print A::st(1, 2)' \
  >   2>&1 | tail -n +6
  $1 = 10
  $2 = 20
  $3 = 30
  $4 = 4
  Cannot resolve method A::st to any overloaded instance

A class's first section starts with its label whether or not the class has bases, a virtual table or members of
other access: ptype labels the fields whenever it labels the methods, and leaves both unlabelled in a structure
without methods.

  $ cat > sections.cc <<'END'
  > struct Vb { int v; virtual ~Vb() {} };
  > struct Left : public virtual Vb { int l; virtual int lf(int x) { return x + l; } };
  > struct Right { int r; virtual int rf(int x) { return x - r; } };
  > struct Dia : public Left, public Right { int d; int rf(int x) override { return x * d; } };
  > struct Plain { int p; int get() { return p; } };
  > struct Sub : Plain { int s; };
  > class Hidden { int a; int m() { return a; } friend int main(); };
  > Dia dia; Sub sub; Hidden hidden;
  > int main() { return dia.rf(1) + sub.get() + hidden.m(); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g sections.cc -o sections
  $ sparc-qel-elf-vesk -nx -q -batch sections -ex 'ptype Dia' -ex 'ptype Left' -ex 'ptype Plain' -ex 'ptype Sub' \
  >   -ex 'ptype Hidden' -ex 'ptype/m Plain'
  type = struct Dia : public Left, public Right {
    public:
      int d;
  
      virtual int rf(int);
  }
  type = struct Left : public virtual Vb {
    public:
      int l;
  
      virtual int lf(int);
  }
  type = struct Plain {
    public:
      int p;
  
      int get(void);
  }
  type = struct Sub : public Plain {
      int s;
  }
  type = class Hidden {
    private:
      int a;
  
      int m(void);
  }
  type = struct Plain {
      int p;
  }

A destructor is named by its class's own name, without the namespace around the class or the arguments of its
template; another name is refused.

  $ cat > dtors.cc <<'END'
  > namespace ns {
  > template <typename T> struct Tm { T t; __attribute__((noinline)) ~Tm() { t = T(); } };
  > struct K { int k; __attribute__((noinline)) ~K() { k = 0; } };
  > }
  > ns::Tm<int> tm;
  > ns::K kk;
  > int main() { return 0; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g dtors.cc -o dtors
  $ sparc-qel-elf-vesk -nx -q -batch dtors -ex 'print &ns::Tm<int>::~Tm' -ex 'print &ns::K::~K' -ex 'print &ns::K::~Tm' \
  >   2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  $1 = (void (ns::Tm<int>::*)(ns::Tm<int> * const)) ADDR <ns::Tm<int>::~Tm()>
  $2 = (void (ns::K::*)(ns::K * const)) ADDR <ns::K::~K()>
  name of destructor must equal name of class
