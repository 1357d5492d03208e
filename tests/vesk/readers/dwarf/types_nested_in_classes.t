In C++ the classes, enumerations and typedefs declared in a class have partial symbols under their qualified names,
as their full symbols have, so that they are found before their unit is read in. The members that the class only
declares (its data, its methods, its static members) get none; a method's definition outside the class has its own.

  $ cat > nest.cc <<'END'
  > namespace geo {
  > struct Outer {
  >   struct Inner { int i; };
  >   enum Mode { OFF, ON };
  >   typedef int count_t;
  >   static int made;
  >   Inner in;
  >   Mode m;
  >   count_t n;
  >   int get() const;
  > };
  > int Outer::made = 1;
  > int Outer::get() const { return in.i + m + n + made; }
  > }
  > struct Top {
  >   class Deep { public: union Deeper { int z; } dd; } d;
  > };
  > int use(int v) { geo::Outer o{{v}, geo::Outer::ON, 2}; Top t{}; return o.get() + t.d.dd.z; }
  > END
  $ cat > main.cc <<'END'
  > int use(int);
  > int main() { return use(2); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -O0 -g nest.cc main.cc -o nest
  $ sparc-qel-elf-vesk -nx -q -batch nest -ex "maintenance print psymbols $PWD/psymbols" &&
  >   awk '/source file nest.cc/ { on = 1; next } /^Partial symtab/ { on = 0 } on' psymbols | sed -n '/Global/,$p' |
  >   sed -E 's/0x[0-9a-f]+/ADDR/'
    Global partial symbols:
      `geo', type, ADDR
      `geo::Outer', struct domain, type, ADDR
      `geo::Outer::get', function, ADDR
      `geo::Outer::Inner', struct domain, type, ADDR
      `geo::Outer::made', static, ADDR
      `geo::Outer::Mode', struct domain, type, ADDR
      `geo::Outer::OFF', constant int, ADDR
      `geo::Outer::ON', constant int, ADDR
      `Top', struct domain, type, ADDR
      `Top::Deep', struct domain, type, ADDR
      `Top::Deep::Deeper', struct domain, type, ADDR
      `use', function, ADDR
    Static partial symbols:
      `int', type, ADDR
      `unsigned int', type, ADDR
      `geo::Outer::count_t', type, ADDR
  
Each type is found by a debugger that has not read the unit in, as it is after reading it.

  $ for type in Inner Mode Deeper count_t; do
  >   sparc-qel-elf-vesk -nx -q -batch nest -ex "info types $type" -ex "maintenance expand-symtabs" \
  >     -ex "info types $type" | grep -v '^$'
  > done
  All types matching regular expression "Inner":
  File nest.cc:
  geo::Outer::Inner;
  All types matching regular expression "Inner":
  File nest.cc:
  geo::Outer::Inner;
  All types matching regular expression "Mode":
  File nest.cc:
  geo::Outer::Mode;
  All types matching regular expression "Mode":
  File nest.cc:
  geo::Outer::Mode;
  All types matching regular expression "Deeper":
  File nest.cc:
  Top::Deep::Deeper;
  All types matching regular expression "Deeper":
  File nest.cc:
  Top::Deep::Deeper;
  All types matching regular expression "count_t":
  File nest.cc:
  typedef int geo::Outer::count_t;
  All types matching regular expression "count_t":
  File nest.cc:
  typedef int geo::Outer::count_t;
