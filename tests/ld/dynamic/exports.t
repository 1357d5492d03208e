  $ . "$TESTDIR/setup.sh"
  $ exported() { nm -D --defined-only "$1" | awk '$3 !~ /^_/ { print $3 }' | xargs; }

A program linked with a library exports only what the library may need of it, all of its symbols on request, or its
data for a dynamic list of data.

  $ object prog "$(returns main 0)" "$(returns helper 0)" '.data' "$(variable table 1)"
  $ object f "$(returns f 1)"; library f
  $ for option in --no-export-dynamic -E --dynamic-list-data; do
  >   ld start.o prog.o f.so $option -o program; echo "$option: $(exported program)"
  > done
  --no-export-dynamic: 
  -E: helper main table
  --dynamic-list-data: table

A library binds its own functions, or all of its own symbols, on request; otherwise the loader may put others in their
place.

  $ pic own "$(begin user)" 'call fn; nop; set dat, %g1; ld [%l7 + %g1], %g1' "$fetch" "$(returns fn 1)" \
  >   .data "$(variable dat 2)"
  $ for option in -Bdynamic -Bsymbolic-functions -Bsymbolic; do
  >   library own $option; echo "$option:" $(dynamic_relocations own.so)
  > done
  -Bdynamic: GLOB_DAT dat JMP_SLOT fn
  -Bsymbolic-functions: GLOB_DAT dat
  -Bsymbolic: RELATIVE *ABS*

A library may leave a symbol for the loader to find, unless it is told to define everything itself.

  $ object open '.global g; g: call missing; nop'
  $ library open && library open -z defs
  open.o: In function `g':
  (.text+0x0): undefined reference to `missing'
  [1]
  $ library open --no-undefined 2>&1 | tail -1
  (.text+0x0): undefined reference to `missing'

What a library needs satisfies the program too when it is told to, and is then needed by the program itself.

  $ object base "$(returns base 2)"; library base
  $ object top "$(returns top 0)" '.data; .word base'; library top base.so
  $ object main "$(forwards main base)"
  $ ld start.o main.o top.so -rpath-link . -o program
  ld: main.o: undefined reference to symbol 'base'
  ./base.so: error adding symbols: DSO missing from command line
  [1]
  $ ld start.o main.o --copy-dt-needed-entries top.so -rpath-link . -o program; load program top.so base.so
  3
  $ feyl -p program | awk '/NEEDED/ { print $2 }' | xargs
  top.so base.so

The symbols of excluded libraries stay inside.

  $ object member "$(returns inner 5)"; ar rcs libinner.a member.o; object outer "$(forwards outer inner)"
  $ for option in '' '--exclude-libs libinner.a' '--exclude-libs ALL' '--exclude-libs other.a'; do
  >   ld -shared outer.o libinner.a $option -o outer.so; echo "$option: $(exported outer.so)"
  > done
  : inner outer
  --exclude-libs libinner.a: outer
  --exclude-libs ALL: outer
  --exclude-libs other.a: inner outer

Collecting garbage, a library keeps what it exports, and a program what its libraries refer to.

  $ part() { echo ".section .text.$1, \"ax\"; .align 4; $2 $1; .type $1, #function; $1: retl; nop"; }
  $ object parts "$(part kept .global)" "$(part inner .hidden)" "$(part own .local)"
  $ ld -shared --gc-sections --print-gc-sections parts.o -o parts.so
  ld: Removing unused section '.text.inner' in file 'parts.o'
  ld: Removing unused section '.text.own' in file 'parts.o'
  $ object caller '.data; .word back'; library caller
  $ object main "$(returns main 0)" "$(part back .global)" "$(part unused .global)"
  $ ld start.o main.o caller.so --gc-sections --print-gc-sections -o program
  ld: Removing unused section '.text.unused' in file 'main.o'
