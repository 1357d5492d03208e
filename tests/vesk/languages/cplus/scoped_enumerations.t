Scoped enumerations (`enum class`) name their enumerators in their own scope: so does the debugger, where the
debugging information marks the enumeration as scoped. `ptype` says so, with the underlying type, and the names can
be written in expressions, as can an enumerator of a plain enumeration after its enumeration's name.

  $ cat > kinds.cc <<'END'
  > namespace geo {
  > enum class Kind : unsigned char { A = 1, B, C };
  > enum Color { RED, GREEN = 4 };
  > struct Shape {
  >   enum class Mode : short { Off = -1, On };
  >   Kind kind;
  >   Color color;
  >   Mode mode;
  > };
  > }
  > enum class Top { X, Y };
  > geo::Shape shape = {geo::Kind::B, geo::GREEN, geo::Shape::Mode::Off};
  > Top top = Top::Y;
  > int main() { return int(shape.kind) + int(top); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -nostdlib -Wl,-e,main kinds.cc -o kinds
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch kinds "$@" </dev/null 2>&1; }

The partial symbols, which say which unit to read in full for a name, hold the same names.

  $ vesk -ex 'maintenance print psymbols psymbols'
  $ grep -o "\`[^']*'" psymbols | grep -E 'Kind|Top|RED|GREEN'
  `geo::GREEN'
  `geo::Kind'
  `geo::Kind::A'
  `geo::Kind::B'
  `geo::Kind::C'
  `geo::RED'
  `Top'
  `Top::X'
  `Top::Y'
  $ vesk -ex 'ptype geo::Kind' -ex 'whatis geo::Kind::C' -ex 'ptype top' -ex 'ptype geo::Shape::Mode' \
  >   -ex 'print shape' -ex 'print/d shape.mode' -ex 'print top == Top::Y' -ex 'print geo::Kind::C + 1' \
  >   -ex 'print (geo::Kind) 3' -ex 'print sizeof (geo::Kind)'
  type = enum class geo::Kind : unsigned char {geo::Kind::A = 1, geo::Kind::B, geo::Kind::C}
  type = geo::Kind
  type = enum class Top : int {Top::X, Top::Y}
  type = enum class geo::Shape::Mode : short {geo::Shape::Mode::Off = -1, geo::Shape::Mode::On}
  $1 = {kind = geo::Kind::B, color = geo::GREEN, mode = geo::Shape::Mode::Off}
  $2 = -1
  $3 = true
  $4 = 4
  $5 = geo::Kind::C
  $6 = 1

A plain enumeration's enumerators are named in the scope around it, and may also be written after its name.

  $ vesk -ex 'ptype geo::Color' -ex 'print geo::GREEN' -ex 'print geo::Color::GREEN'
  type = enum geo::Color {geo::RED, geo::GREEN = 4}
  $1 = geo::GREEN
  $2 = geo::GREEN

Names that the program does not have are refused: a scoped enumerator outside its enumeration's scope, and a name
that the enumeration does not hold.

  $ vesk -ex 'print geo::A' -ex 'print geo::Kind::D' -ex 'print Top::Z + 1'
  No symbol "A" in namespace "geo".
  No enumerator "D" in enumeration "geo::Kind".
  No enumerator "Z" in enumeration "Top".
