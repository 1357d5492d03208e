Programs whose debugging information is stabs, as an older compiler wrote them: clang writes none, so the
assembly is written here, with its sources for the listing. A C file has types of every kind, functions with
parameters, locals in blocks, globals and a static, and lines; a C++ file has a class with a base and methods.

  $ cat > prog.c <<'END'
  > struct point { int x; int y; };
  > union word { int i; char c[4]; };
  > enum color { red, green = 5, blue };
  > typedef int (*binop)(int, int);
  > 
  > int counter = 3;
  > static int hidden = 7;
  > struct point origin = { 1, 2 };
  > int table[4] = { 10, 20, 30, 40 };
  > enum color paint = green;
  > union word w;
  > 
  > int add(int a, int b)
  > {
  >   int sum;
  > 
  >   sum = a + b;
  >   return sum;
  > }
  > 
  > int apply(binop f, int n)
  > {
  >   struct point p;
  > 
  >   p.x = n;
  >   p.y = f(n, counter);
  >   return p.x + p.y + hidden;
  > }
  > 
  > int main(void)
  > {
  >   int r;
  > 
  >   r = apply(add, 4);
  >   return r - 18;
  > }
  > END
  $ cat > shapes.cc <<'END'
  > struct base { int id; int get() const; };
  > struct square : base { int side; int area(); };
  > 
  > int base::get() const { return id; }
  > int square::area() { return side * side; }
  > 
  > square sq = { { 2 }, 3 };
  > END
  $ cat > prog.s <<'END'
  > 	.stabs	"/work/",100,0,0,.Ltext0
  > 	.stabs	"prog.c",100,0,0,.Ltext0
  > 	.text
  > .Ltext0:
  > 	.stabs	"pelk2_compiled.",60,0,0,0
  > 	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"char:t(0,2)=r(0,2);0;127;",128,0,0,0
  > 	.stabs	"unsigned int:t(0,3)=r(0,3);0;037777777777;",128,0,0,0
  > 	.stabs	"double:t(0,4)=r(0,1);8;0;",128,0,0,0
  > 	.stabs	"void:t(0,5)=(0,5)",128,0,0,0
  > 	.stabs	"point:T(0,20)=s8x:(0,1),0,32;y:(0,1),32,32;;",128,0,1,0
  > 	.stabs	"word:T(0,21)=u4i:(0,1),0,32;c:(0,22)=ar(0,1);0;3;(0,2),0,32;;",128,0,2,0
  > 	.stabs	"color:T(0,23)=ered:0,green:5,blue:6,;",128,0,3,0
  > 	.stabs	"binop:t(0,24)=(0,25)=*(0,26)=f(0,1)",128,0,4,0
  > 	.align	4
  > 	.global	add
  > 	.type	add, #function
  > 	.proc	04
  > add:
  > 	.stabs	"add:F(0,1)",36,0,13,add
  > 	.stabs	"a:p(0,1)",160,0,13,68
  > 	.stabs	"b:p(0,1)",160,0,13,72
  > 	.stabn	68,0,14,.LM1-add
  > .LM1:
  > 	save	%sp, -112, %sp
  > 	st	%i0, [%fp+68]
  > 	st	%i1, [%fp+72]
  > 	.stabn	68,0,17,.LM2-add
  > .LM2:
  > 	ld	[%fp+68], %g2
  > 	ld	[%fp+72], %g1
  > 	add	%g2, %g1, %g1
  > 	st	%g1, [%fp-20]
  > 	.stabn	68,0,18,.LM3-add
  > .LM3:
  > 	ld	[%fp-20], %g1
  > 	mov	%g1, %i0
  > 	.stabn	68,0,19,.LM4-add
  > .LM4:
  > 	ret
  > 	 restore
  > .Lscope1:
  > 	.size	add, .-add
  > 	.stabs	"sum:(0,1)",128,0,15,-20
  > 	.stabn	192,0,0,.LM1-add
  > 	.stabn	224,0,0,.Lscope1-add
  > 	.stabs	"",36,0,0,.Lscope1-add
  > 	.align	4
  > 	.global	apply
  > 	.type	apply, #function
  > 	.proc	04
  > apply:
  > 	.stabs	"apply:F(0,1)",36,0,21,apply
  > 	.stabs	"f:p(0,24)",160,0,21,68
  > 	.stabs	"n:p(0,1)",160,0,21,72
  > 	.stabs	"n:r(0,1)",64,0,21,25
  > 	.stabn	68,0,22,.LM5-apply
  > .LM5:
  > 	save	%sp, -120, %sp
  > 	st	%i0, [%fp+68]
  > 	st	%i1, [%fp+72]
  > 	.stabn	68,0,25,.LM6-apply
  > .LM6:
  > 	ld	[%fp+72], %g1
  > 	st	%g1, [%fp-24]
  > 	.stabn	68,0,26,.LM7-apply
  > .LM7:
  > 	sethi	%hi(counter), %g1
  > 	or	%g1, %lo(counter), %g1
  > 	ld	[%g1], %o1
  > 	ld	[%fp+68], %g1
  > 	ld	[%fp+72], %o0
  > 	call	%g1, 0
  > 	 nop
  > 	st	%o0, [%fp-20]
  > 	.stabn	68,0,27,.LM8-apply
  > .LM8:
  > 	ld	[%fp-24], %g2
  > 	ld	[%fp-20], %g1
  > 	add	%g2, %g1, %g2
  > 	sethi	%hi(hidden), %g1
  > 	or	%g1, %lo(hidden), %g1
  > 	ld	[%g1], %g1
  > 	add	%g2, %g1, %i0
  > 	.stabn	68,0,28,.LM9-apply
  > .LM9:
  > 	ret
  > 	 restore
  > .Lscope2:
  > 	.size	apply, .-apply
  > 	.stabs	"p:(0,20)",128,0,23,-24
  > 	.stabn	192,0,0,.LM5-apply
  > 	.stabn	224,0,0,.Lscope2-apply
  > 	.stabs	"",36,0,0,.Lscope2-apply
  > 	.align	4
  > 	.global	main
  > 	.type	main, #function
  > 	.proc	04
  > main:
  > 	.stabs	"main:F(0,1)",36,0,30,main
  > 	.stabn	68,0,31,.LM10-main
  > .LM10:
  > 	save	%sp, -112, %sp
  > 	.stabn	68,0,34,.LM11-main
  > .LM11:
  > 	sethi	%hi(add), %g1
  > 	or	%g1, %lo(add), %o0
  > 	call	apply, 0
  > 	 mov	4, %o1
  > 	st	%o0, [%fp-20]
  > 	.stabn	68,0,35,.LM12-main
  > .LM12:
  > 	ld	[%fp-20], %g1
  > 	add	%g1, -18, %i0
  > 	.stabn	68,0,36,.LM13-main
  > .LM13:
  > 	ret
  > 	 restore
  > .Lscope3:
  > 	.size	main, .-main
  > 	.stabs	"r:(0,1)",128,0,32,-20
  > 	.stabn	192,0,0,.LM10-main
  > 	.stabn	224,0,0,.Lscope3-main
  > 	.stabs	"",36,0,0,.Lscope3-main
  > 	.global	counter
  > 	.section	".data"
  > 	.align	4
  > 	.type	counter, #object
  > 	.size	counter, 4
  > counter:
  > 	.word	3
  > 	.align	4
  > 	.type	hidden, #object
  > 	.size	hidden, 4
  > hidden:
  > 	.word	7
  > 	.global	origin
  > 	.align	4
  > 	.type	origin, #object
  > 	.size	origin, 8
  > origin:
  > 	.word	1, 2
  > 	.global	table
  > 	.align	4
  > 	.type	table, #object
  > 	.size	table, 16
  > table:
  > 	.word	10, 20, 30, 40
  > 	.global	paint
  > 	.align	4
  > 	.type	paint, #object
  > 	.size	paint, 4
  > paint:
  > 	.word	5
  > 	.common	w, 4, 4
  > 	.stabs	"counter:G(0,1)",32,0,6,0
  > 	.stabs	"hidden:S(0,1)",38,0,7,hidden
  > 	.stabs	"origin:G(0,20)",32,0,8,0
  > 	.stabs	"table:G(0,27)=ar(0,1);0;3;(0,1)",32,0,9,0
  > 	.stabs	"paint:G(0,23)",32,0,10,0
  > 	.stabs	"w:G(0,21)",32,0,11,0
  > 	.text
  > 	.stabs	"",100,0,0,.Letext0
  > .Letext0:
  > END
  $ cat > shapes.s <<'END'
  > 	.stabs	"shapes.cc",100,0,0,.Ltext1
  > 	.text
  > .Ltext1:
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"void:t9=9",128,0,0,0
  > 	.stabs	"base:Tt2=s4id:1,0,32;get::3=#2,1,6=*7=k2,9;:_ZNK4base3getEv;2B.;;",128,0,1,0
  > 	.stabs	"square:Tt4=s8!1,020,2;side:1,32,32;area::5=#4,1,10=*4,9;:_ZN6square4areaEv;2A.;;",128,0,2,0
  > 	.align	4
  > 	.global	_ZNK4base3getEv
  > 	.type	_ZNK4base3getEv, #function
  > _ZNK4base3getEv:
  > 	.stabs	"_ZNK4base3getEv:F1",36,0,4,_ZNK4base3getEv
  > 	.stabs	"this:p6",160,0,4,68
  > 	.stabn	68,0,4,.LM20-_ZNK4base3getEv
  > .LM20:
  > 	save	%sp, -104, %sp
  > 	st	%i0, [%fp+68]
  > 	.stabn	68,0,4,.LM21-_ZNK4base3getEv
  > .LM21:
  > 	ld	[%fp+68], %g1
  > 	ld	[%g1], %i0
  > 	ret
  > 	 restore
  > .Lscope20:
  > 	.size	_ZNK4base3getEv, .-_ZNK4base3getEv
  > 	.stabs	"",36,0,0,.Lscope20-_ZNK4base3getEv
  > 	.align	4
  > 	.global	_ZN6square4areaEv
  > 	.type	_ZN6square4areaEv, #function
  > _ZN6square4areaEv:
  > 	.stabs	"_ZN6square4areaEv:F1",36,0,5,_ZN6square4areaEv
  > 	.stabs	"this:p10",160,0,5,68
  > 	.stabn	68,0,5,.LM22-_ZN6square4areaEv
  > .LM22:
  > 	save	%sp, -104, %sp
  > 	st	%i0, [%fp+68]
  > 	.stabn	68,0,5,.LM23-_ZN6square4areaEv
  > .LM23:
  > 	ld	[%fp+68], %g1
  > 	ld	[%g1+4], %g1
  > 	smul	%g1, %g1, %i0
  > 	ret
  > 	 restore
  > .Lscope21:
  > 	.size	_ZN6square4areaEv, .-_ZN6square4areaEv
  > 	.stabs	"",36,0,0,.Lscope21-_ZN6square4areaEv
  > 	.global	sq
  > 	.section	".data"
  > 	.align	4
  > 	.type	sq, #object
  > 	.size	sq, 8
  > sq:
  > 	.word	2, 3
  > 	.stabs	"sq:G4",32,0,7,0
  > 	.text
  > 	.stabs	"",100,0,0,.Letext1
  > .Letext1:
  > END

The program on the board, linked with the board's start files (which carry DWARF of their own).

  $ sparc-qel-elf-pelk -specs=leon3.specs prog.s shapes.s -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog "$@" 2>&1; }
  $ vesk -ex 'info functions ^\(add\|apply\|main\)$' -ex 'info functions ::' \
  >   -ex 'info variables ^\(counter\|hidden\|origin\|table\|paint\|w\|sq\)$'
  All functions matching regular expression "^\(add\|apply\|main\)$":
  
  File prog.c:
  int add(int, int);
  int apply(binop, int);
  int main(void);
  All functions matching regular expression "::":
  
  File shapes.cc:
  int base::get() const;
  int square::area();
  All variables matching regular expression "^\(counter\|hidden\|origin\|table\|paint\|w\|sq\)$":
  
  File prog.c:
  int counter;
  struct point origin;
  enum color paint;
  int table[4];
  union word w;
  static int hidden;
  
  File shapes.cc:
  square sq;
  $ vesk -ex 'ptype struct point' -ex 'ptype union word' -ex 'ptype enum color' -ex 'ptype binop' -ex 'whatis table' \
  >   -ex 'ptype table' -ex 'whatis apply' -ex 'ptype square' -ex 'ptype base' -ex 'whatis sq' -ex 'ptype unsigned int'
  type = struct point {
      int x;
      int y;
  }
  type = union word {
      int i;
      char c[4];
  }
  type = enum color {red, green = 5, blue}
  type = int (*)()
  type = int [4]
  type = int [4]
  type = int (binop, int)
  type = struct square : public base {
    public:
      int side;
  
      int area();
  }
  type = struct base {
    public:
      int id;
  
      int get() const;
  }
  type = square
  type = unsigned int
  $ vesk -ex 'info line add' -ex 'info line prog.c:26' -ex 'list apply' -ex 'info scope apply' -ex 'info scope main'
  Line 14 of "prog.c" starts at address 0x40002274 <add> and ends at 0x40002280 <add+12>.
  Line 26 of "prog.c" starts at address 0x400022b4 <apply+20> and ends at 0x400022d4 <apply+52>.
  17\t  sum = a + b; (esc)
  18\t  return sum; (esc)
  19\t} (esc)
  20\t (esc)
  21\tint apply(binop f, int n) (esc)
  22\t{ (esc)
  23\t  struct point p; (esc)
  24\t (esc)
  25\t  p.x = n; (esc)
  26\t  p.y = f(n, counter); (esc)
  Scope for apply:
  Symbol f is an argument at stack/frame offset 68, length 4.
  Symbol n is an argument at stack/frame offset 72, length 4.
  Symbol n is a local variable in register $i1, length 4.
  Symbol p is a local variable at frame offset -24, length 8.
  Scope for main:
  Symbol r is a local variable at frame offset -20, length 4.
  $ vesk -ex 'print counter' -ex 'print hidden' -ex 'print origin' -ex 'print table' -ex 'print paint' -ex 'print sq'
  $1 = 3
  $2 = 7
  $3 = {x = 1, y = 2}
  $4 = {10, 20, 30, 40}
  $5 = green
  $6 = {<base> = {id = 2}, side = 3}

Running it: a breakpoint at a function and one at a line, the stack, the arguments and locals, and the value a
function returns. The parameter n also lives in a register, as a second stab of it says, so it is a local too, read
from %i1.

  $ vesk -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'break add' -ex 'break prog.c:27' -ex 'continue' \
  >   -ex 'bt' -ex 'info args' -ex 'finish' -ex 'continue' -ex 'info args' -ex 'info locals' -ex 'print p' \
  >   -ex 'print p.y * table[1]' -ex 'continue' | grep -v '^0x00000000 in ?? ()$'
  Breakpoint 1 at 0x40002280: file prog.c, line 17.
  Breakpoint 2 at 0x400022d4: file prog.c, line 27.
  
  Breakpoint 1, add (a=4, b=3) at prog.c:17
  17\t  sum = a + b; (esc)
  #0  add (a=4, b=3) at prog.c:17
  #1  0x400022d0 in apply (f=0x40002274 <add>, n=4) at prog.c:26
  #2  0x4000230c in main () at prog.c:34
  a = 4
  b = 3
  0x400022d0 in apply (f=0x40002274 <add>, n=4) at prog.c:26
  26\t  p.y = f(n, counter); (esc)
  Value returned is $1 = 7
  
  Breakpoint 2, apply (f=0x40002274 <add>, n=4) at prog.c:27
  27\t  return p.x + p.y + hidden; (esc)
  f = 0x40002274 <add>
  n = 4
  n = 4
  p = {x = 4, y = 7}
  $2 = {x = 4, y = 7}
  $3 = 140
  [Inferior 1 (process 1) exited normally]

The same program as SunOS a.out, which keeps its stabs in its symbol table. Our copier writes no stabs into a.out,
so the program is converted without them and its stabs are moved into the symbol table here, their lines and blocks
made addresses, as a.out has them.

  $ cat > stabs_to_aout.py <<'END'
  > # Moves the stabs of an ELF program's .stab and .stabstr into the symbol table of its a.out copy, with the
  > # function-relative values of lines and blocks made addresses, as a.out keeps them.
  > import struct, sys
  > 
  > stab = open(sys.argv[1], "rb").read()
  > stabstr = open(sys.argv[2], "rb").read()
  > aout = open(sys.argv[3], "rb").read()
  > magic = struct.unpack(">H", aout[2:4])[0]
  > a_text, a_data, a_bss, a_syms, a_entry, a_trsize, a_drsize = struct.unpack(">7I", aout[4:32])
  > symbols_at = a_text + a_data + a_trsize + a_drsize + (32 if magic != 0o413 else 0)
  > symbols = aout[symbols_at:symbols_at + a_syms]
  > strings_at = symbols_at + a_syms
  > strings = bytearray(aout[strings_at:strings_at + struct.unpack(">I", aout[strings_at:strings_at + 4])[0]])
  > 
  > N_UNDF, N_FUN, N_SLINE, N_LBRAC, N_RBRAC = 0, 0x24, 0x44, 0xC0, 0xE0
  > entries, unit, next_unit, function = bytearray(), 0, 0, 0
  > for at in range(0, len(stab), 12):
  >     strx, kind, other, desc, value = struct.unpack(">IBBHI", stab[at:at + 12])
  >     if kind == N_UNDF:
  >         unit, next_unit = next_unit, next_unit + value
  >         continue
  >     text = stabstr[unit + strx:stabstr.index(b"\0", unit + strx)] if strx else b""
  >     if kind == N_FUN and text:
  >         function = value
  >     elif kind in (N_SLINE, N_LBRAC, N_RBRAC):
  >         value = (value + function) & 0xFFFFFFFF
  >     if text:
  >         strx = len(strings)
  >         strings += text + b"\0"
  >     entries += struct.pack(">IBBHI", strx, kind, other, desc, value)
  > strings[0:4] = struct.pack(">I", len(strings))
  > header = aout[:16] + struct.pack(">I", len(entries) + len(symbols)) + aout[20:32]
  > open(sys.argv[4], "wb").write(header + aout[32:symbols_at] + entries + symbols + strings)
  > END
  $ sparc-qel-elf-as prog.s -o prog.o && sparc-qel-elf-as shapes.s -o shapes.o
  $ sparc-qel-elf-ld -Ttext 0x2020 -Tdata 0x4000 -e main -o linked prog.o shapes.o
  $ sparc-qel-elf-trasker -R .stab -R .stabstr -R .gnu.attributes -O a.out-sunos-big linked plain.aout
  $ sparc-qel-elf-trasker --dump-section .stab=linked.stab --dump-section .stabstr=linked.stabstr linked unused
  $ python3 stabs_to_aout.py linked.stab linked.stabstr plain.aout prog.aout
  $ sparc-qel-elf-vesk -nx -q -batch prog.aout -ex 'info functions' -ex 'info line add' -ex 'info line prog.c:26' \
  >   -ex 'list apply' -ex 'ptype struct point' -ex 'print table'
  All defined functions:
  
  File prog.c:
  int add(int, int);
  int apply(binop, int);
  int main(void);
  
  File shapes.cc:
  int base::get() const;
  int square::area();
  Line 14 of "prog.c" starts at address 0x2020 <add> and ends at 0x202c <add+12>.
  Line 26 of "prog.c" starts at address 0x2060 <apply+20> and ends at 0x2080 <apply+52>.
  17\t  sum = a + b; (esc)
  18\t  return sum; (esc)
  19\t} (esc)
  20\t (esc)
  21\tint apply(binop f, int n) (esc)
  22\t{ (esc)
  23\t  struct point p; (esc)
  24\t (esc)
  25\t  p.x = n; (esc)
  26\t  p.y = f(n, counter); (esc)
  type = struct point {
      int x;
      int y;
  }
  $1 = {10, 20, 30, 40}

Damaged tables are read as far as they make sense. An entry whose text lies beyond the strings gets a complaint and
no name; a string table whose size word leaves no room for strings is refused.

  $ python3 - <<'END'
  > import struct
  > data = bytearray(open("prog.aout", "rb").read())
  > a_text, a_data, a_bss, a_syms = struct.unpack(">4I", data[4:20])
  > symbols = a_text + a_data
  > # The text of the third entry, a type, far beyond the strings.
  > data[symbols + 24:symbols + 28] = struct.pack(">I", 0x7fffffff)
  > open("far.aout", "wb").write(data)
  > data[symbols + a_syms:symbols + a_syms + 4] = struct.pack(">I", 4)
  > open("short.aout", "wb").write(data)
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex 'file far.aout' -ex 'info functions add' 2>&1
  During symbol reading, bad string table offset in symbol 2.
  All functions matching regular expression "add":
  
  File prog.c:
  int add(int, int);
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file short.aout' 2>&1
  ridiculous string table size (4 bytes).

Entries the first pass cannot place are complaints, and the rest of the table is read: a function before any source
file, a symbol descriptor and a stab type that no compiler writes, and a header said to be repeated that was never
included.

  $ cat > odd.s <<'END'
  > 	.stabs	"lonely:F1",36,0,1,0
  > 	.stabs	"odd.c",100,0,0,.Lodd
  > 	.text
  > .Lodd:
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"weird:Q1",128,0,0,0
  > 	.stabs	"never.h",194,0,0,5
  > 	.stabs	"strange:1",62,0,0,0
  > 	.global	start
  > 	.type	start, #function
  > start:
  > 	.stabs	"start:F1",36,0,1,start
  > 	.stabn	68,0,2,.L1-start
  > .L1:	retl
  > 	 nop
  > .L2:	.size	start, .-start
  > 	.stabs	"",36,0,0,.L2-start
  > 	.stabs	"",100,0,0,.Lend
  > .Lend:
  > END
  $ sparc-qel-elf-as odd.s -o odd.o && sparc-qel-elf-ld -Ttext 0x40000000 -e start -o odd odd.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex 'file odd' -ex 'info functions ^start' 2>&1
  During symbol reading...function `lonely' appears to be defined outside of all compilation units...unknown symbol descriptor `Q'..."repeated" header file never.h not previously seen, at symtab pos 5...unknown symbol type 0x3e...
  During symbol reading, "repeated" header file never.h not previously seen, at symtab pos 5.
  During symbol reading, unknown symbol type 0x3e.
  All functions matching regular expression "^start":
  
  File odd.c:
  int start(void);

A prototyped function type whose parameters do not end with `#' is complained of, quoting its text from the `g' on;
a register number beyond the architecture's is complained of when the symbol is described, and that complaint,
which comes in the middle of a line, starts on a line of its own.

  $ cat > proto.s <<'END'
  > 	.stabs	"proto.c",100,0,0,.Lproto
  > 	.text
  > .Lproto:
  > 	.stabs	"int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs	"binop:t3=g1(0,1)",128,0,0,0
  > 	.global	start
  > 	.type	start, #function
  > start:
  > 	.stabs	"start:F1",36,0,1,start
  > 	.stabs	"big:r1",64,0,0,200
  > 	.stabn	68,0,2,.L1-start
  > .L1:	retl
  > 	 nop
  > .L2:	.size	start, .-start
  > 	.stabs	"",36,0,0,.L2-start
  > 	.stabs	"",100,0,0,.Lend
  > .Lend:
  > END
  $ sparc-qel-elf-as proto.s -o proto.o && sparc-qel-elf-ld -Ttext 0x40000000 -e start -o proto proto.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex 'file proto' -ex 'info scope start' 2>&1
  During symbol reading, Prototyped function type didn't end arguments with `#':
  g1(0,1).
  Scope for start:
  Symbol big is 
  During symbol reading, register number 200 too large (max 87) in symbol big.
  a local variable in register $sp, length 4.
