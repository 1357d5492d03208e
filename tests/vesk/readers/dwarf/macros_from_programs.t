A program compiled with -g3 carries its macros; the debugger reads them with the unit, and without a running
program the place the listing has reached says which definitions are in force.

  $ cat > prog.c <<'END'
  > #define WIDTH 80
  > #define AREA(w, h) ((w) * (h))
  > #define SQUARE(x) AREA(x, x)
  > int main(void) {
  >   return SQUARE(WIDTH);
  > }
  > #undef WIDTH
  > int after;
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g3 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex 'list 4,5' -ex 'info source' -ex 'info macro AREA' \
  >   -ex 'macro expand SQUARE(WIDTH)' -ex 'info macro WIDTH' -ex 'list 8,8' -ex 'info macro WIDTH' \
  >   -ex 'macro expand WIDTH' 2>&1 | sed "s#$PWD#/WORK#g" | grep -v '^Source language\|^Contains'
  4\tint main(void) { (esc)
  5\t  return SQUARE(WIDTH); (esc)
  Current source file is prog.c
  Compilation directory is /WORK
  Located in /WORK/prog.c
  Compiled with DWARF 2 debugging format.
  Includes preprocessor macro info.
  Defined at /WORK/prog.c:2
  #define AREA(w, h) ((w) * (h))
  expands to: ((80) * (80))
  Defined at /WORK/prog.c:1
  #define WIDTH 80
  8\tint after; (esc)
  The symbol `WIDTH' has no definition as a C/C++ preprocessor macro
  at /WORK/prog.c:9
  expands to: WIDTH

A program compiled with -g has none.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g prog.c -o plain
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/plain" -ex 'list 4,5' -ex 'info source' -ex 'info macro AREA' \
  >   2>&1 | grep ' macro'
  Does not include preprocessor macro info.
  The symbol `AREA' has no definition as a C/C++ preprocessor macro

The compiler writes the built-in and command-line definitions after the main file's end, at line 0: they hold
throughout the main file.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g3 -DLIMIT=7 prog.c -o limited
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/limited" -ex 'list 4,5' -ex 'info macro LIMIT' \
  >   -ex 'macro expand LIMIT + WIDTH' -ex 'info macro __STDC__' 2>&1 | sed "s#$PWD#/WORK#g"
  4	int main(void) {
  5	  return SQUARE(WIDTH);
  Defined at /WORK/prog.c:0
  -DLIMIT=7
  expands to: 7 + 80
  Defined at /WORK/prog.c:0
  -D__STDC__=1
