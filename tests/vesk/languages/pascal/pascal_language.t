Pascal expressions without a program: "/" divides as real numbers, "div" as integers, the word operators in any
case, and Pascal's literals.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set language pascal' "$@" 2>&1; }
  $ vesk -ex 'print 7 / 2' -ex 'print 7 div 2' -ex 'print 7 MOD 2' -ex 'print 1 Shl 2 + 1' -ex 'print not 1 = 0' \
  >   -ex 'print 3 <> 4' -ex 'whatis 1 = 1' -ex 'print 0x1F + 0t10 + 017' -ex 'print 08' -ex 'whatis 2147483648' \
  >   -ex "print 'a'" -ex "print ''" -ex "print 'abc" -ex "print 'a" -ex 'print "ab"' -ex 'print true' \
  >   -ex 'print sizeof(int)' -ex 'ptype ^int' -ex 'print int(3.5)' -ex 'print q' -ex 'print 1 +' -ex 'print #'
  $1 = 3.5
  $2 = 3
  $3 = 1
  $4 = 8
  $5 = true
  $6 = true
  type = bool
  $7 = 56
  Invalid number "08".
  type = unsigned int
  $8 = 97
  Empty character constant.
  Unmatched single quote.
  Invalid character constant.
  $9 = {97, 98, 0}
  $10 = true
  $11 = 4
  type = ^int
  $12 = 3
  No symbol table is loaded.  Use the "file" command.
  A syntax error in expression, near `'.
  Invalid character '#' in expression.

Assignment is ":=", and a convenience variable's integer divides as real numbers too.

  $ vesk -ex 'set $r := 5' -ex 'print $r / 2' -ex 'print $r div 2' -ex 'print $r = 5'
  $1 = 2.5
  $2 = 2
  $3 = true

The setting that hides static members of objects.

  $ vesk -ex 'show print pascal_static-members' -ex 'set print pascal_static-members off' \
  >   -ex 'show print pascal_static-members'
  Printing of pascal static members is on.
  Printing of pascal static members is off.

A program whose unit says it is Pascal: string records print as strings (never past their characters, even when
the length says more), character arrays and pointers in apostrophes, records and types in Pascal notation, and
names are found in capitals too.

  $ cat > prog.c <<'END'
  > struct shortstring { unsigned char length; char st[10]; };
  > struct ansistring { int Capacity; int length; char st[8]; };
  > struct tpoint { int x; int y; unsigned flags : 3; };
  > enum color { red, green, blue = 5, violet };
  > typedef struct tpoint TPoint;
  > struct shortstring s2 = { 3, "abcdefghi" };
  > struct shortstring broken = { 200, "abcdefghi" };
  > struct ansistring s3 = { 8, 2, "xyz" };
  > struct shortstring *ps = &s2;
  > char name[5] = "ab";
  > int numbers[3] = { 1, 2, 3 };
  > TPoint pt = { 1, 2, 5 };
  > TPoint *ppt = &pt;
  > enum color hue = blue;
  > char *greeting = "it's";
  > int COUNT = 4;
  > struct sizes { int LEN; int Width; } box = { 6, 7 };
  > int add(int a, int b) { return a + b; }
  > void run(void) {}
  > int main(void) { run(); return add(pt.x, numbers[0]) + s2.length + name[0] + hue + COUNT + box.LEN; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S prog.c -o prog.s
  $ sed -E 's/^(\s*\.half\s+)29(\s+! DW_AT_language)/\19\2/' prog.s > pascal.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g pascal.s -o pascal
  $ pvesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file pascal' "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ pvesk -ex 'show language' -ex 'print s2' -ex 'print broken' -ex 'print s3' -ex 'print ps' -ex 'print s2[1]' \
  >   -ex 'print s3[2]' -ex 'print name' -ex 'print numbers' -ex 'print greeting' -ex 'print count' -ex 'print hue'
  The current source language is "auto; currently pascal".
  $1 = 'abc'
  $2 = 'abcdefghi'#0...
  $3 = 'xy'
  $4 = (^shortstring = record ) ADDR 'abc'
  $5 = 97 'a'
  $6 = 121 'y'
  $7 = 'ab'#0#0
  $8 = {1, 2, 3}
  $9 = ADDR 'it''s'
  $10 = 4
  $11 = blue

  $ pvesk -ex 'print pt' -ex 'ptype pt' -ex 'print ppt^.y' -ex 'ptype ppt' -ex 'print TPoint(ppt)' \
  >   -ex 'print pt.x / pt.y' -ex 'ptype hue' -ex 'ptype numbers' -ex 'ptype add' -ex 'ptype run' \
  >   -ex "print 'prog.c'::hue" -ex 'print ::hue = blue' -ex 'print pt.q' -ex 'print nofunc::a' \
  >   -ex 'whatis TPoint::x' -ex 'print int::x'
  $1 = {x = 1, y = 2, flags = 5}
  type = tpoint = record 
      x : int;
      y : int;
      flags : unsigned int : 3;
  end
  $2 = 2
  type = ^tpoint = record 
      x : int;
      y : int;
      flags : unsigned int : 3;
  end
  $3 = {x = 1, y = 2, flags = 5}
  $4 = 0.5
  type = color  = (red, green, blue := 5, violet)
  type = array [1..3] of int
  type = function  (int, int) : int
  type = procedure 
  $5 = blue
  $6 = true
  Type tpoint = record  has no component named q.
  No symbol "nofunc" in current context.
  type = int
  `int' is not defined as an aggregate type.

A program of the Pascal compiler family that has "_p_initialize" names its main program "_p__M0_main_program" or
"pascal_main_program": listing without an argument shows it rather than main. Without "_p_initialize" main stays
main, whatever else the program has.

  $ { echo 'void _p_initialize(void) {}'; for i in $(seq 1 20); do echo "int pad$i;"; done
  >   echo 'int pascal_main_program(void) { return 1; }'; for i in $(seq 1 20); do echo "int more$i;"; done
  >   echo 'int main(void) { _p_initialize(); return pascal_main_program(); }'; } > family.c
  $ sed 's/_p_initialize/_q_initialize/g' family.c > other.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 family.c -o family
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 other.c -o other
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file family' -ex 'list' 2>&1 | tail -1
  22	int pascal_main_program(void) { return 1; }
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file other' -ex 'list' 2>&1 | tail -1
  43	int main(void) { _q_initialize(); return pascal_main_program(); }

A Go main program found in the same program comes first: the Pascal one is asked for only when there is none.

  $ { sed '$d' family.c; echo 'int go_main(void) { return 2; }'
  >   echo 'int main(void) { _p_initialize(); return pascal_main_program() + go_main(); }'; } > both.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S both.c -o both.s
  $ sed 's/\.asciz\t"go_main"/.asciz\t"main.main"/; s/^go_main:/\t.global main.main\nmain.main:\ngo_main:/' both.s > gomain.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g gomain.s -o both
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file both' -ex 'list' 2>&1 | tail -1
  43	int go_main(void) { return 2; }

Members are found in capitals and capitalised too, and a member name completes.

  $ pvesk -ex 'print box.len' -ex 'print box.width' -ex 'print box.WIDTH' -ex 'print box.wid' \
  >   -ex 'complete print pt.'
  $1 = 6
  $2 = 7
  $3 = 7
  Type sizes = record  has no component named wid.
  print pt.flags
  print pt.x
  print pt.y

Type declarations as Pascal writes them.

  $ pvesk -ex 'info types TPoint'
  All types matching regular expression "TPoint":
  
  File prog.c:
  type TPoint = tpoint = record ;

Objects of a program on the board: each element of an array of objects prints its own virtual base.

  $ cat > shapes.cc <<'END'
  > struct Origin { int v; Origin(int x) : v(x) {} };
  > struct Shape : virtual Origin { int s; Shape(int x) : Origin(x), s(x * 10) {} virtual ~Shape() {} };
  > Shape shapes[3] = { Shape(1), Shape(2), Shape(3) };
  > int done() { return 0; }
  > int main() { return done() + shapes[2].v; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 -S shapes.cc -o shapes.s
  $ sed -E 's/^(\s*\.half\s+)33(\s+! DW_AT_language)/\19\2/' shapes.s > pshapes.s
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g pshapes.s -o shapes
  $ sparc-qel-elf-vesk -nx -q -batch shapes -ex 'target remote | leon3-monitor shapes 2>/dev/null' \
  >   -ex 'break done' -ex 'continue' -ex 'print shapes' -ex 'print shapes[3].v' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g' | tail -2
  $1 = {{<Origin> = {v = 1}, _vptr$Shape = ADDR, s = 10}, {<Origin> = {v = 2}, _vptr$Shape = ADDR, s = 20}, {<Origin> = {v = 3}, _vptr$Shape = ADDR, s = 30}}
  $2 = 3
