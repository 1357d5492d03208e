A pretty-printer registered in `vesk.pretty_printers` changes how `print` shows the values it takes: its text, its
children laid out with the print settings, or a value printed in its place. `print/r` shows the value raw.

  $ cat > shapes.c <<'END'
  > struct point { int x, y; };
  > struct point origin = {3, 4};
  > struct pair { struct point a, b; } two = {{1, 2}, {5, 6}};
  > struct bag { int n; } five = {5}, two_items = {2}, table = {4}, name = {0}, broken = {1}, odd = {3},
  >   lead = {2}, lost = {1};
  > int main(void) { return origin.x; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g shapes.c -o shapes
  $ cat > printers.py <<'END'
  > class Point:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "(%d, %d)" % (int(self.value["x"]), int(self.value["y"]))
  > 
  > class Pair:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "pair"
  >     def children(self):
  >         yield "first", self.value["a"]
  >         yield "second", self.value["b"]
  > 
  > class Bag:
  >     """What a bag shows depends on the variable: children only, a map, a string, errors."""
  >     def __init__(self, value, kind):
  >         self.value, self.kind = value, kind
  >         if kind == "table":
  >             self.display_hint = lambda: "map"
  >         if kind == "name":
  >             self.display_hint = lambda: "string"
  >     def to_string(self):
  >         if self.kind == "name":
  >             return "a \"name\""
  >         if self.kind == "broken":
  >             raise vesk.MemoryError("the bag is gone")
  >         if self.kind == "odd":
  >             return self.value["n"] * 10
  >         if self.kind == "lead":
  >             return "bc"
  >         return None
  >     def children(self):
  >         if self.kind == "table":
  >             return [("k", "one"), ("v", 1), ("k", "two"), ("v", 2)]
  >         if self.kind == "odd":
  >             return [("ok", 1), ("too", "many", "parts"), ("last", 3)]
  >         if self.kind == "lead":
  >             return [("a", 1, 2), ("b", 2)]
  >         if self.kind == "lost":
  >             return [("alone",)]
  >         return (("c%d" % i, i) for i in range(int(self.value["n"])))
  > 
  > def lookup(value):
  >     tag = value.type.strip_typedefs().tag
  >     if tag == "point":
  >         return Point(value)
  >     if tag == "pair":
  >         return Pair(value)
  >     if tag == "bag":
  >         return Bag(value, str(value.address).split("<")[1].rstrip(">"))
  >     return None
  > 
  > vesk.pretty_printers.append(lookup)
  > END
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch shapes "$@" 2>&1; }
  $ vesk -ex 'print origin' -ex 'source printers.py' -ex 'print origin' -ex 'print two' -ex 'print/r two' \
  >   -ex 'output origin' -ex 'echo \n' -ex 'set print pretty on' -ex 'print two'
  $1 = {x = 3, y = 4}
  $2 = (3, 4)
  $3 = pair = {first = (1, 2), second = (5, 6)}
  $4 = {a = {x = 1, y = 2}, b = {x = 5, y = 6}}
  (3, 4)
  $5 = pair = {
    first = (1, 2),
    second = (5, 6)
  }

Children without a text open with "{"; a map alternates keys and values (a string child is written as it is); the element limit cuts the children with
"...", unless nothing more was coming; the "string" hint quotes the text as the language does; a memory error takes
the value's place; a child that is not a pair is reported on the error stream, where it stands, and skipped, and the
braces open with the first child shown, and are not shown without one, unless the limit came first and more
children follow; a text that is no string is printed as a value.

  $ vesk -ex 'source printers.py' -ex 'print five' -ex 'print table' -ex 'set print elements 2' -ex 'print five' \
  >   -ex 'print two_items' -ex 'set print elements 200' -ex 'print name' -ex 'print broken' -ex 'print odd' \
  >   -ex 'print lead' -ex 'print lost' -ex 'set print elements 1' -ex 'print lead' -ex 'print lost' \
  >   -ex 'echo after\n'
  $1 = {c0 = 0, c1 = 1, c2 = 2, c3 = 3, c4 = 4}
  $2 = {[one] = 1, [two] = 2}
  $3 = {c0 = 0, c1 = 1...}
  $4 = {c0 = 0, c1 = 1}
  $5 = "a \"name\""
  $6 = <error reading variable: the bag is gone>
  $7 = 30 = {ok = 1Python Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: 
  , last = 3}
  $8 = bcPython Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: 
   = {b = 2}
  $9 = Python Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: 
  
  $10 = bcPython Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: 
   = {...}
  $11 = Python Exception <class 'TypeError'> Result of children iterator not a tuple of two elements.: 
  
  after

A lookup function whose `enabled` attribute is false is passed over, and `vesk.default_visualizer` gives the
printer that `print` would use.

  $ vesk -ex 'source printers.py' -ex 'python lookup.enabled = False' -ex 'print origin' \
  >   -ex 'python print(vesk.default_visualizer(vesk.parse_and_eval("origin")))' -ex 'python lookup.enabled = True' \
  >   -ex 'python print(type(vesk.default_visualizer(vesk.parse_and_eval("origin"))).__name__)' \
  >   -ex 'python vesk.default_visualizer(1)'
  $1 = {x = 3, y = 4}
  None
  Point
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  TypeError: Argument must be a vesk.Value.
  Error while executing Python code.

A printer whose text is the very value it prints would print it again without end; the interpreter's recursion limit
stops it with an error, and the value is shown as it is.

  $ cat > again.py <<'END'
  > class Again:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return self.value
  > vesk.pretty_printers.append(lambda v: Again(v) if v.type.strip_typedefs().tag == "point" else None)
  > END
  $ vesk -ex 'source again.py' -ex 'print origin' -ex 'echo still here\n'
  $1 = Python Exception <class 'RecursionError'> maximum recursion depth exceeded: 
  {x = 3, y = 4}
  still here

Elements of arrays and members of structures are offered to the printers too, each as a value at its own address.

  $ cat > parts.c <<'END'
  > struct point { int x, y; };
  > struct point row[3] = {{1, 2}, {3, 4}, {5, 6}};
  > struct holder { int id; struct point where; } held = {9, {7, 8}};
  > int main(void) { return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g parts.c -o parts
  $ cat > where.py <<'END'
  > class Where:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "(%d, %d) at %s" % (int(self.value["x"]), int(self.value["y"]), self.value.address)
  > vesk.pretty_printers.append(lambda v: Where(v) if v.type.strip_typedefs().tag == "point" else None)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch parts -ex 'source where.py' -ex 'print row' -ex 'print held' -ex 'print row[2]'
  $1 = {(1, 2) at 0x* <row>, (3, 4) at 0x* <row+8>, (5, 6) at 0x* <row+16>} (glob)
  $2 = {id = 9, where = (7, 8) at 0x* <held+4>} (glob)
  $3 = (5, 6) at 0x* <row+16> (glob)
