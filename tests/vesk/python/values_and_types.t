Values of the program and of Python meet in `vesk.Value`: Python numbers and strings become values of the
architecture's types (an integer takes the smallest of long, long long and unsigned long long that holds it, and
comes back from an unsigned value without a sign), and
Python's operators run the debugger's own arithmetic, comparisons, member access and subscripts.

  $ cat > data.c <<'END'
  > struct point { int x, y; };
  > struct base { int b; };
  > struct derived { struct base parent; int d; };
  > union number { int i; float f; };
  > enum colour { red, green = 5 };
  > typedef struct point point_t;
  > struct point origin = {3, 4};
  > struct point points[3] = {{1, 2}, {3, 4}, {5, 6}};
  > struct point *where = &points[1];
  > point_t named = {7, 8};
  > char greeting[] = "hello";
  > char *message = greeting;
  > char *nowhere = 0;
  > double ratio = 1.5;
  > union number num = {1};
  > struct derived child = {{1}, 2};
  > enum colour paint = green;
  > int twice(int n) { return 2 * n; }
  > int main(void) { return twice(origin.x); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g data.c -o data
  $ cat > values.py <<'END'
  > import vesk
  > ev = vesk.parse_and_eval
  > print(vesk.Value(2**40).type, vesk.Value(2**40), vesk.Value(7).type, vesk.Value(2**63).type, vesk.Value(2**63))
  > for bad in (lambda: vesk.Value(-2**64), lambda: vesk.Value([]), lambda: vesk.Value(1, 2)):
  >     try:
  >         bad()
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > print(vesk.Value(1.5).type, vesk.Value("ab").type, vesk.Value(True).type)
  > p = ev("where")
  > print(p + 1, 1 + p, (p + 1) - p, ((p + 1) - p).type, p - 1)
  > print(int(ev("origin.x")) + 1, float(ev("ratio")) * 2, ev("origin.x") * 5, ev("ratio") / 2, 7 / vesk.Value(2))
  > print(ev("origin")["y"], ev("where")["x"], ev("points")[2]["y"], ev("*where") == ev("points[1]"))
  > print(ev("origin") == None, ev("origin") != None, bool(ev("nowhere")), bool(ev("origin.x")), -ev("origin.x"), abs(ev("-5")))
  > print(ev("where").dereference()["y"], ev("where").referenced_value().type, ev("origin").address)
  > print(ev("message").string(), ev("greeting").string(length=3), ev("message").lazy_string().value(), ev("message").lazy_string().length, ev("message").lazy_string(length=2).type)
  > print(ev("origin.x").cast(vesk.lookup_type("char")).type, ev("paint"), int(ev("paint")))
  > print(ev("ratio").is_optimized_out, ev("origin").is_lazy, ev("origin").dynamic_type)
  > for bad in (lambda: ev("origin")[0], lambda: ev("origin.x")(), lambda: ev("origin").cast(3),
  >             lambda: int(ev("ratio")), lambda: ev("nowhere").lazy_string(), lambda: len(ev("origin")),
  >             lambda: ev("origin").referenced_value(), lambda: ev("origin")[vesk.lookup_type("struct base").fields()[0]],
  >             lambda: ev("nowhere").lazy_string(length=0).value()):
  >     try:
  >         bad()
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > print(int(ev("where")) == int(ev("&points[1]")), ev("$1") if False else vesk.history(0))
  > print(int(vesk.Value(2**63)), int(vesk.Value(2**64 - 1)), int(vesk.Value(-2**63)), int(ev("(unsigned char) 200")))
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'print 99' -ex 'source values.py' 2>&1
  $1 = 99
  long long 1099511627776 long unsigned long long 9223372036854775808
  OverflowError int too big to convert
  TypeError Could not convert Python object: [].
  TypeError Value object creation takes only 1 argument
  double char [2] int
  0x40002bb8 <points+16> 0x40002bb8 <points+16> 1 long 0x40002ba8 <points>
  4 3.0 15 0.75 3
  4 3 6 True
  False True False True -3 5
  4 struct point 0x40002ba0 <origin>
  hello hel 104 'h' -1 char
  char green 5
  False True struct point
  error Cannot subscript requested type.
  RuntimeError Value is not callable (not TYPE_CODE_FUNC).
  RuntimeError Argument must be a type.
  error Cannot convert value to int.
  MemoryError Cannot create a lazy string with address 0x0, and a non-zero length.
  NotImplementedError Invalid operation on vesk.Value.
  error Trying to get the referenced value from a value which is neither a pointer nor a reference.
  TypeError Invalid lookup for a field not contained in the value.
  MemoryError Cannot create a value from NULL.
  True 99
  9223372036854775808 18446744073709551615 -9223372036854775808 200

`vesk.Type` describes a type: its code, name, tag, size and fields as `vesk.Field` objects, the types derived from
it, and structural comparison.

  $ cat > types.py <<'END'
  > import vesk
  > t = vesk.lookup_type("struct point")
  > print(t, t.code == vesk.TYPE_CODE_STRUCT, t.name, t.tag, t.sizeof, len(t), list(t), t.keys(), "x" in t, t.has_key("z"))
  > f = t["y"]
  > print(f.name, f.bitpos, f.bitsize, f.type, f.parent_type, f.artificial, f.is_base_class, sorted(f.__dict__))
  > print([(name, field.bitpos) for name, field in t.items()], t.get("z", "none"), [x.name for x in t.values()])
  > i = vesk.lookup_type("int")
  > print(i.pointer(), i.pointer().target(), i.const(), i.volatile(), i.const().volatile().unqualified(), i.array(3))
  > print(i.array(1, 4).range(), i.array(3).sizeof, i.vector(1), i.array(2).fields()[0].type.code == vesk.TYPE_CODE_RANGE)
  > named = vesk.lookup_type("point_t")
  > print(named, named.code == vesk.TYPE_CODE_TYPEDEF, named.strip_typedefs(), named == t, named.strip_typedefs() == t, t != i)
  > print(vesk.lookup_type("enum colour").fields()[1].enumval, vesk.lookup_type("union number").keys())
  > p = t.pointer()
  > print(p.keys(), p["x"].name, vesk.parse_and_eval("where").type == p)
  > d = vesk.lookup_type("struct derived")
  > print(d.fields()[0].name, d.fields()[0].is_base_class, vesk.parse_and_eval("named")[named.strip_typedefs()["y"]])
  > for bad in (lambda: i.fields(), lambda: i.array(2, 1), lambda: i.array(1, 2.5), lambda: i.target(), lambda: i.range(),
  >             lambda: t["z"], lambda: vesk.lookup_type("nosuchtype"), lambda: vesk.lookup_type("int", block=3),
  >             lambda: t.template_argument(0), lambda: len(i)):
  >     try:
  >         bad()
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source types.py' 2>&1
  struct point True None point 8 2 ['x', 'y'] ['x', 'y'] True False
  y 32 0 int struct point False False ['artificial', 'bitpos', 'bitsize', 'is_base_class', 'name', 'parent_type', 'type']
  [('x', 0), ('y', 32)] none ['x', 'y']
  int * int const int volatile int int int [4]
  (1, 4) 16 int __attribute__ ((vector_size(2))) True
  point_t True struct point True True True
  5 ['i', 'f']
  [] x True
  parent False 8
  TypeError Type is not a structure, union, or enum type.
  ValueError Array length must not be negative
  RuntimeError Array bound must be an integer
  RuntimeError Type does not have a target.
  RuntimeError This type does not have a range.
  KeyError 'z'
  error No type named nosuchtype.
  RuntimeError 'block' argument must be a Block.
  RuntimeError Null type name.
  TypeError Type is not a structure, union, or enum type.

Type printers of `vesk.types` give the names that `whatis` and `ptype` show for the types they recognise, unless
the printer is disabled or the command asks for raw output.

  $ cat > names.py <<'END'
  > import vesk.types
  > class Recognizer:
  >     def recognize(self, type_obj):
  >         if type_obj.tag == "point":
  >             return "Point2D"
  >         return None
  > class PointNames:
  >     enabled = True
  >     def instantiate(self):
  >         return Recognizer()
  > vesk.types.type_printers.append(PointNames())
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source names.py' -ex 'whatis origin' -ex 'whatis/r origin' \
  >   -ex 'python vesk.types.type_printers[0].enabled = False' -ex 'whatis origin' 2>&1
  type = Point2D
  type = struct point
  type = struct point

Types, values and lazy strings that scripts hold outlive the program's symbols: when the symbols go, their types
are copied.

  $ sparc-qel-elf-vesk -nx -q -batch data \
  >   -ex 'python t = vesk.lookup_type("struct point"); v = vesk.parse_and_eval("origin"); v.fetch_lazy()' \
  >   -ex 'python s = vesk.parse_and_eval("message").lazy_string()' \
  >   -ex 'file' -ex 'python print(t.tag, t.sizeof, t["y"].type, v.type, v, s.type)' -ex 'print origin' 2>&1
  point 8 int struct point {x = 3, y = 4} char
  No symbol table is loaded.  Use the "file" command.

A string read past the program's memory is a memory error, and an array type too long for a type's length is
refused rather than given the length's low bits.

  $ cat > limits.py <<'END'
  > for attempt in (lambda: vesk.parse_and_eval("message").string(length=100000),
  >                 lambda: vesk.lookup_type("int").array(2**40), lambda: vesk.lookup_type("int").array(2**28).sizeof):
  >     try:
  >         print(attempt())
  >     except Exception as e:
  >         print(type(e).__name__, e)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch data -ex 'source limits.py' 2>&1
  MemoryError Cannot access memory at address 0x40002bcc
  ValueError Value out of range.
  1073741828
