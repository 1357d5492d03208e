A program that stands in for a Go one: C whose symbols are renamed in its assembly to the Go compiler's linkage
names, with its unit marked Go.

  $ cat > prog.c <<'END'
  > typedef unsigned char uint8;
  > struct string { uint8 *__data; int __length; };
  > uint8 hello_bytes[] = "hello";
  > struct string greeting = {hello_bytes, 5};
  > struct string broken = {hello_bytes, -1};
  > int main_counter = 7;
  > int ff = 3;
  > int main_Draw_N10_main_Point(int x) { return x + 1; }
  > int main_helper(int arg) { int local = arg * 2; return local + main_counter; }
  > int main_main(void) { return main_helper(2) + main_Draw_N10_main_Point(1); }
  > int main(void) { return main_main(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S prog.c -o prog.s
  $ sed -i -e 's/^\t\.half\t29 *! DW_AT_language/\t.half\t22 ! DW_AT_language/' \
  >   -e 's/main_Draw_N10_main_Point/go.main.Draw.N10_main.Point/g' -e 's/main_counter/go.main.counter/g' \
  >   -e 's/main_helper/go.main.helper/g' -e 's/main_main/main.main/g' prog.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.s -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog "$@" 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'; }

Symbols are known by their natural names; a method by its receiver's type. A Go string prints as its characters,
after its address when addresses are shown; raw printing shows the structure.

  $ vesk -ex 'show language' -ex "info symbol 'go.main.Draw.N10_main.Point'" -ex 'print greeting' \
  >   -ex 'print broken' -ex 'print/r greeting' -ex 'set print address off' -ex 'print greeting'
  The current source language is "auto; currently go".
  main.Point.Draw in section .text
  $1 = ADDR "hello"
  $2 = ADDR <invalid length: -1>
  $3 = {__data = ADDR <hello_bytes> "hello", __length = 5}
  $4 = "hello"

A package's name joins the name after it into one; inside a function of the package its own names need no
package. The program's main function is main.main, where a backtrace ends.

  $ vesk -ex 'print main.counter' -ex 'print main.nothing' -ex 'print main.helper' -ex 'print counter' \
  >   -ex 'break main.helper' -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'continue' \
  >   -ex 'print counter + arg' -ex 'print local@entry' -ex 'set input-radix 16' -ex 'print ff' -ex 'print fe' -ex 'bt'
  $1 = 7
  No symbol "main.nothing" in current context.
  $2 = {int (int)} ADDR <main.helper>
  No symbol "counter" in current context.
  Breakpoint 1 at ADDR: file prog.c, line 9.
  0x00000000 in ?? ()
  
  Breakpoint 1, main.helper (arg=2) at prog.c:9
  9\tint main_helper(int arg) { int local = arg * 2; return local + main_counter; } (esc)
  $3 = 9
  @entry can be used only for function parameters, not for "local"
  $4 = 3
  $5 = 254
  #0  main.helper (arg=2) at prog.c:9
  #1  ADDR in main.main () at prog.c:10

Go expressions can be read in a function of another language, which has no package.

  $ cat > c.c <<'END'
  > int calls;
  > int f1(void) { return ++calls; }
  > int main(void) { return f1(); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 c.c -o c
  $ sparc-qel-elf-vesk -nx -q -batch c -ex 'target remote | leon3-monitor c 2>/dev/null' -ex 'break f1' \
  >   -ex 'continue' -ex 'set language go' -ex 'print nothing' -ex 'print calls + 1' 2>&1 | tail -n 2
  No symbol "nothing" in current context.
  $1 = 1

A linkage name is read as the natural name it stands for, so it finds the symbol with its type.

  $ vesk -ex "print 'go.main.helper'" -ex "print 'go.main.counter'"
  $1 = {int (int)} ADDR <main.helper>
  $2 = 7
