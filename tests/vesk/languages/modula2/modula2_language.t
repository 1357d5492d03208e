Modula-2 expressions without a program: numbers with a trailing H, B or C, literals under a unary minus signed
(INTEGER) and all others CARDINAL, capitals for the reserved words, and the set syntax refused.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'set language modula-2' "$@" 2>&1; }
  $ vesk -ex 'whatis 10' -ex 'whatis -10' -ex 'print 0FFH' -ex 'print 17B' -ex 'print 101C' -ex 'print 19B' \
  >   -ex 'print 0ffh' -ex 'print 1.5E3' -ex 'print 1E3' -ex 'print 1.5H' -ex 'print 1.2.3' -ex "print 'a'" \
  >   -ex "print 'abc" -ex 'print 7 DIV 2' -ex 'print 7 MOD 2' -ex 'print 3 # 4' -ex 'print 1 < 2 OR 3' \
  >   -ex 'print 3 := 4 := 5' -ex 'print TRUE' -ex 'print SIZE(INTEGER)' -ex 'print TSIZE(CHAR)' \
  >   -ex 'print {1, 2}' -ex 'print 1 IN {1}' -ex 'print INCL(1, 2)' -ex 'print 99999999999' -ex 'print 5 if 1' \
  >   -ex 'print q' -ex 'print (1)[1]' -ex 'print div'
  type = CARDINAL
  type = INTEGER
  $1 = 255
  $2 = 15
  $3 = 65 'A'
  Invalid digit '9' in octal number.
  A syntax error in expression, near `ffh'.
  $4 = 1500
  Invalid digit 'E' in number.
  Floating point numbers must be base 10.
  Invalid character '.' in expression.
  $5 = 97 'a'
  Unterminated string or character constant.
  $6 = 3
  $7 = 1
  $8 = TRUE
  $9 = FALSE
  A syntax error in expression, near `:= 5'.
  $10 = TRUE
  $11 = 4
  $12 = 1
  Sets are not implemented.
  Sets are not implemented.
  Sets are not implemented.
  Overflow on numeric constant.
  Junk after end of expression.
  No symbol table is loaded.  Use the "symbol-file" command.
  cannot subscript something of type `CARDINAL'
  No symbol table is loaded.  Use the "symbol-file" command.

A program whose unit says it is Modula-2: open arrays (a record of "_m2_contents" and "_m2_high") print their
contents and HIGH, subscripts reach the contents, HIGH reads the bound, a const pointer shows what it points to,
and a HIGH that the program's memory makes enormous reads no more than the elements shown.

  $ cat > prog.c <<'END'
  > struct open_chars { char *_m2_contents; unsigned _m2_high; };
  > struct open_ints { int *_m2_contents; unsigned _m2_high; };
  > struct point { int x; int y; unsigned flags : 3; };
  > enum colour { red, green, blue = 5, violet };
  > char word[5] = "abc";
  > int numbers[3] = { 1, 2, 3 };
  > int seven = 7;
  > int *const fixed = &seven;
  > int *plain = &seven;
  > _Bool flag = 1;
  > struct point pt = { 1, 2, 5 };
  > enum colour hue = blue;
  > char letters[4] = "abc";
  > int values[3] = { 1, 2, 3 };
  > struct open_chars chars = { letters, 2 };
  > struct open_ints ints = { values, 2 };
  > struct open_ints huge = { values, 4000000000u };
  > int (*handler)(int, char);
  > int add(int a, char b) { return a + b; }
  > int main(void) { return add(pt.x, word[0]) + *fixed + flag + hue + chars._m2_high + ints._m2_high + huge._m2_high; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S prog.c -o prog.s
  $ sed -E 's/^(\s*\.half\s+)29(\s+! DW_AT_language)/\110\2/' prog.s > modula2.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g modula2.s -o modula2
  $ mvesk() { sparc-qel-elf-vesk -nx -q -batch -ex 'file modula2' "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }
  $ mvesk -ex 'show language' -ex 'print word' -ex 'set print null-stop on' -ex 'print word' -ex 'print numbers' \
  >   -ex 'print fixed' -ex 'ptype fixed' -ex 'print plain' -ex 'print plain^' -ex 'print flag' -ex 'print hue' \
  >   -ex 'print chars' -ex 'print ints' -ex 'print HIGH(ints)' -ex 'print ints[1]' -ex 'print HIGH(numbers)' \
  >   -ex 'print seven[1]' -ex 'set print elements 3' -ex 'print huge' -ex 'print {INTEGER} plain'
  The current source language is "auto; currently modula-2".
  $1 = "abc\000\000"
  $2 = "abc"
  $3 = {1, 2, 3}
  $4 = ([...] : int) [ADDR] : 7
  type = [...] : int
  $5 = (POINTER TO int) ADDR
  $6 = 7
  $7 = TRUE
  $8 = blue
  $9 = {"abc", HIGH = 2}
  $10 = {{1, 2, 3}, HIGH = 2}
  $11 = 2
  $12 = 2
  $13 = {1, 2, 3}
  cannot subscript something of type `int'
  $14 = {{1, 2, 3...}, HIGH = 4000000000}
  $15 = 7

Types in Modula-2 notation.

  $ mvesk -ex 'ptype pt' -ex 'ptype hue' -ex 'ptype chars' -ex 'ptype numbers' -ex 'ptype handler' \
  >   -ex 'ptype add' -ex 'print add::q' -ex 'print nofunc::x' -ex 'print numbers[1] + numbers[3]' -ex 'print pt.y'
  type = point = RECORD
      x : int;
      y : int;
      flags : unsigned int : 3;
  END 
  type = (red, green, blue = 5, violet)
  type = ARRAY OF char
  type = ARRAY [1..3] OF int
  type = POINTER TO PROCEDURE  (int, char) : int
  type = PROCEDURE  (int, char) : int
  No symbol "q" in specified context.
  No symbol "nofunc" in current context.
  $1 = 4
  $2 = 2

Type declarations as Modula-2 writes them: a type named as its symbol is shown as built in.

  $ cat > types.c <<'END'
  > typedef int Count;
  > Count total = 3;
  > int main(void) { return total; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S types.c -o types.s
  $ sed -E 's/^(\s*\.half\s+)29(\s+! DW_AT_language)/\110\2/' types.s > types2.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g types2.s -o types
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'file types' -ex 'info types Count' -ex 'whatis total' -ex 'print total'
  All types matching regular expression "Count":
  
  File types.c:
  TYPE <builtin> = int;
  type = int
  $1 = 3

The standard procedures that compute (CAP, CHR, ORD, ABS, FLOAT, MIN, MAX, ODD, TRUNC, VAL) and string literals
parse but are not evaluated; a literal that does not fit 32 bits is refused whichever digit takes it past them.

  $ vesk -ex "print CAP('a')" -ex 'print VAL(INTEGER, 3)' -ex 'print MAX(CARDINAL)' -ex "print 'abc'" \
  >   -ex 'print 4294967295' -ex 'print 40000000000'
  VESK does not (yet) know how to evaluate that kind of expression
  VESK does not (yet) know how to evaluate that kind of expression
  VESK does not (yet) know how to evaluate that kind of expression
  VESK does not (yet) know how to evaluate that kind of expression
  $1 = 4294967295
  Overflow on numeric constant.

A literal is a whole number of both INTEGER and CARDINAL, so arithmetic between a negative number and a literal stays
signed; two CARDINALs stay unsigned.

  $ vesk -ex 'print -3 * 4' -ex 'print 3 * -4' -ex 'print -3 + 1' -ex 'print -3 - 4' \
  >   -ex 'print -3 < 1' -ex 'whatis -3 * 4' -ex 'print 4294967295 + 0' -ex 'whatis 3 * 4'
  $1 = -12
  $2 = -12
  $3 = -2
  $4 = -7
  $5 = TRUE
  type = long
  $6 = 4294967295
  type = unsigned long
