Programs whose abbreviations say that an entry is of another kind, or that an attribute has another form, than the
compiler wrote. Every entry still decodes, so the reader meets what no compiler writes: each such thing is a
complaint or an error, and the commands that look at it go on.

  $ cat > kinds.c <<'END'
  > union u { int i; char c[4]; };
  > struct bits { int pad[2]; unsigned flag : 3; };
  > enum color { RED };
  > union u un = { 1 };
  > struct bits b = { { 1, 2 }, 5 };
  > int main(void) { enum { NONE } c = NONE; return un.i + c + RED + b.flag; }
  > END
  $ cat > rect.cc <<'END'
  > struct Rect {
  >   int w, h;
  >   virtual int area() const { return w + h; }
  >   int scaled(int k) const { return w + k; }
  > };
  > Rect r = {};
  > int main() { return r.area() + r.scaled(2); }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main kinds.c -o kinds
  $ sparc-qel-elf-pelk++ -g -O0 -fno-rtti -fno-exceptions -nostdlib -Wl,-e,main rect.cc -o rect
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex "file $1" "${@:2}" 2>&1 | sed "s#$PWD#/WORK#g"; }

A method's object parameter made an array: the methods have no `this`, and are shown as static ones with the
parameters they have.

  $ abbrev-sweep --copy 'formal_parameter+artificial/tag=array_type' rect no-this
  $ vesk no-this -ex 'ptype Rect' -ex 'ptype r'
  During symbol reading, member function 'area' has no object parameter [in module /WORK/no-this].
  type = struct Rect {
    public:
      int w;
      int h;
  
      static int area(void);
      static int scaled(int);
  }
  type = struct Rect {
    public:
      int w;
      int h;
  
      static int area(void);
      static int scaled(int);
  }

The pointers made structures: the virtual table pointer of an object is then no pointer, and is shown as what it is.

  $ abbrev-sweep --copy 'pointer_type+type/tag=structure_type' rect vptr-structure
  $ vesk vptr-structure -ex 'print r' -ex 'info vtbl r' 2>&1 | grep -v 'object parameter'
  During symbol reading, virtual function table pointer of class 'Rect' is not a pointer [in module /WORK/vptr-structure].
  $1 = {_vptr$Rect = {<No data fields>}, w = 0, h = 0}
  This object does not have a virtual function table

The pointers made typedefs: the virtual table pointer is a pointer under a typedef, and is read as one.

  $ abbrev-sweep --copy 'pointer_type+type/tag=typedef' rect vptr-typedef
  $ vesk vptr-typedef -ex 'print r' 2>&1 | grep -v 'object parameter'
  $1 = {_vptr$Rect = 0x0, w = 0, h = 0}

A namespace made an enumeration: the class that the virtual table's name gives is not found in it, and the object is
printed as it is.

  $ cat > spaces.cc <<'END'
  > namespace geo {
  > struct Shape {
  >   int id;
  >   constexpr Shape() : id(1) {}
  >   virtual int area() const { return id; }
  > };
  > struct Square : Shape { int side = 2; };
  > }
  > geo::Square square;
  > int main() { return square.area(); }
  > END
  $ sparc-qel-elf-pelk++ -g -O0 -fno-rtti -fno-exceptions -nostdlib -Wl,-e,main spaces.cc -o spaces
  $ abbrev-sweep --copy 'namespace+name/tag=enumeration_type' spaces enum-space
  $ vesk enum-space -ex 'print square'
  During symbol reading...malformed enumerator DIE ignored...malformed enumerator DIE ignored...
  $1 = warning: RTTI symbol not found for class 'geo::Square'
  {<Shape> = {_vptr$Shape = 0x100e0 <vtable for geo::Square+8>, id = 1}, side = 2}

The members of a union made base classes: a union has none, and a structure's base must be a class.

  $ abbrev-sweep --copy 'member/tag=inheritance' kinds union-base
  $ vesk union-base -ex 'ptype union u' -ex 'print un' -ex 'print sizeof (un)' -ex 'ptype struct bits'
  During symbol reading, base class of a union at DIE 0x3f is ignored [in module /WORK/union-base].
  During symbol reading, base class of a union at DIE 0x4b is ignored [in module /WORK/union-base].
  During symbol reading, base class that is not a class at DIE 0x92 is ignored [in module /WORK/union-base].
  type = union u {
      <no data fields>
  }
  $1 = {<No data fields>}
  $2 = 4
  type = struct bits {
      unsigned int flag : 3;
  }

An enumerator's value given as a string, which an enumeration cannot hold: the value is unavailable wherever it is
read, not the bytes that follow the string.

  $ abbrev-sweep --copy 'enumerator/const_value=string' kinds string-red
  $ vesk string-red -ex 'print RED' -ex 'print RED + 1' -ex 'output RED' -ex 'ptype enum color' -ex 'info scope main' \
  >   -ex 'maintenance print symbols string-red.symbols'
  During symbol reading, const value of 'NONE' is a string, which its type cannot hold.
  During symbol reading, const value of 'RED' is a string, which its type cannot hold.
  $1 = <unavailable>
  value is not available
  <unavailable>type = enum color {RED}
  Scope for main:
  Symbol NONE is constant bytes: <unavailable>, length 4.
  Symbol c is a variable at frame base reg $fp offset 0+-8, length 4.
  $ grep -F 'RED;' string-red.symbols
     enum color RED; const 4 hex bytes: <unavailable>

So is one given as a block of fewer bytes than its type has.

  $ abbrev-sweep --copy 'enumerator/const_value=block1' kinds block-red
  $ vesk block-red -ex 'print RED' -ex 'ptype enum color'
  During symbol reading, const value length mismatch for 'NONE', got 0, expected 4.
  During symbol reading, const value length mismatch for 'RED', got 0, expected 4.
  $1 = <unavailable>
  type = enum color {RED}

And so is one given in a form that holds no constant, such as a flag, rather than 0.

  $ abbrev-sweep --copy 'enumerator/const_value=flag' kinds flag-red
  $ vesk flag-red -ex 'print RED' -ex 'info scope main'
  During symbol reading, unsupported const value attribute form: 'DW_FORM_flag'.
  During symbol reading, unsupported const value attribute form: 'DW_FORM_flag'.
  $1 = <unavailable>
  Scope for main:
  Symbol NONE is constant bytes: <unavailable>, length 4.
  Symbol c is a variable at frame base reg $fp offset 0+-8, length 4.

The base types made references: each is a reference to nothing, and one of a size other than an address's is a type
of its own, so that an array of them keeps its length.

  $ abbrev-sweep --copy 'base_type+name+encoding+byte_size/tag=reference_type' kinds reference-base
  $ vesk reference-base -ex 'ptype union u' -ex 'print un' -ex 'print sizeof (un.c)'
  During symbol reading, invalid reference size 1.
  type = union u {
      void &i;
      void &c[4];
  }
  $1 = {i = @0x1, c = {@0x0, @0x0, @0x0, @0x1}}
  $2 = 4

A bit-field's offset read as a signed number, which puts it before its structure: it is left out.

  $ abbrev-sweep --copy 'member+bit_size+data_bit_offset/data_bit_offset=sdata' kinds early-bits
  $ vesk early-bits -ex 'ptype struct bits' -ex 'print b'
  During symbol reading, bit-field at bit -64 of the structure at DIE 0x8a lies outside it [in module /WORK/early-bits].
  type = struct bits {
      int pad[2];
  }
  $1 = {pad = {1, 2}}

A unit whose first entry is no compilation unit has no symbols, though its partial table, made from its line
table, holds its code: each lookup of a pc there finds the table read in and nothing in it. That is said once for
the unit, naming it, and on a line of its own, not inside the value being printed.

  $ cat > calls.c <<'END'
  > int accumulate(int *v, int n) { int s = 0; for (int i = 0; i < n; i++) s += v[i]; return s; }
  > END
  $ cat > use.c <<'END'
  > int accumulate(int *v, int n);
  > int values[4] = { 1, 2, 3, 4 };
  > int main(void) { return accumulate(values, 4); }
  > END
  $ sparc-qel-elf-pelk -g -O0 -nostdlib -Wl,-e,main calls.c use.c -o two
  $ abbrev-sweep --copy 'compile_unit/tag=0x00' two no-unit
  $ vesk no-unit -ex 'ptype accumulate' -ex 'print accumulate' -ex 'print accumulate' -ex 'break accumulate' \
  >   -ex 'info scope accumulate' -ex 'x/i accumulate'
  type = int ()
  $1 = {<text variable, no debug info>} 0x10094
  warning: (Internal error: pc 0x10094 in read in psymtab calls.c, but not in symtab.)
  
   <accumulate>
  $2 = {<text variable, no debug info>} 0x10094 <accumulate>
  Breakpoint 1 at 0x10098
  Scope for accumulate contains no locals or arguments.
     0x10094 <accumulate>:\tsave  %sp, -112, %sp (esc)

A sample of the sweep over both languages, in the kit with the fuzzers, finds nothing.

  $ abbrev-sweep --samples '*-O0-elf' --every 25 --jobs 2
  c-O0-elf: 0 with findings
  cc-O0-elf: 0 with findings
  \d+ copies of 2 programs, 0 with findings (re)

The sweep reports each way a reading can go wrong, with the change that makes it, and fails; a debugger that only
answers with errors is no finding.

  $ mkdir fake
  $ cat > fake/sparc-qel-elf-vesk <<'END'
  > #!/bin/sh
  > case $BEHAVIOUR in
  > signal) kill -SEGV $$ ;;
  > internal) printf 'types.cc:1: internal-error: broken\nA problem internal to VESK has been detected,\n' ;;
  > sanitizer) echo '==1==ERROR: AddressSanitizer: global-buffer-overflow on address 0x1' ;;
  > hang) exec sleep 30 ;;
  > status) exit 3 ;;
  > esac
  > echo 'No symbol "un" in current context.'
  > exit 1
  > END
  $ chmod +x fake/sparc-qel-elf-vesk
  $ for behaviour in signal internal sanitizer hang status errors; do
  >   BEHAVIOUR=$behaviour abbrev-sweep --bin fake --timeout 2 --change 'union_type/tag=structure_type' kinds
  >   echo "status $?"
  > done
  kinds union_type+name+byte_size+decl_file+decl_line/tag=structure_type: stopped by SIGSEGV
  1 copy of 1 program, 1 with findings
  status 1
  kinds union_type+name+byte_size+decl_file+decl_line/tag=structure_type: A problem internal to VESK has been detected,
  1 copy of 1 program, 1 with findings
  status 1
  kinds union_type+name+byte_size+decl_file+decl_line/tag=structure_type: ==1==ERROR: AddressSanitizer: global-buffer-overflow on address 0x1
  1 copy of 1 program, 1 with findings
  status 1
  kinds union_type+name+byte_size+decl_file+decl_line/tag=structure_type: no answer in 2s
  1 copy of 1 program, 1 with findings
  status 1
  kinds union_type+name+byte_size+decl_file+decl_line/tag=structure_type: status 3
  1 copy of 1 program, 1 with findings
  status 1
  1 copy of 1 program, 0 with findings
  status 0
