  $ . "$TESTDIR/setup.sh"
  $ versions() { "$TESTDIR/../describe" versions "$1" | grep -v ' _'; }
  $ object lib "$(returns a 1)" "$(returns b 2)" "$(returns c 3)"

A library defines its base version and those of its script, with their parents and flags (the base 1, weak 2 for one
without symbols), and a symbol for each. Each record's hash is that of its name, or this would say otherwise.

  $ echo 'V1 { global: a; local: *; }; V2 { b; } V1; V3 { } V2;' > map; library lib --version-script map
  $ versions lib.so | sort
  defines 1 1 lib.so
  defines 2 0 V1
  defines 3 0 V2 V1
  defines 4 2 V3 V2
  symbol V1 V1
  symbol V2 V2
  symbol V3 V3
  symbol a V1
  symbol b V2

A program needs only the versions that it uses.

  $ object main "$(forwards main b)"
  $ ld start.o main.o lib.so -o program; versions program
  needs lib.so 2 0 V2
  symbol b V2

A default version takes the library's name, and so does the symbol that stands for it.

  $ library lib --default-symver; versions lib.so | sort
  defines 1 1 lib.so
  defines 2 0 lib.so
  symbol a lib.so
  symbol b lib.so
  symbol c lib.so
  symbol lib.so lib.so

On request, a library without versions lends its name to the symbols that a program takes from it.

  $ object plain "$(returns b 2)"; ld -shared -soname plain.so plain.o -o plain.so
  $ ld start.o main.o plain.so -o program; versions program | wc -l
  0
  $ ld start.o main.o plain.so --default-imported-symver -o program; versions program
  needs plain.so 2 0 plain.so
  symbol b plain.so

A program may define a version that no script names; a library may not. Versions and symbols that do not exist are
refused.

  $ object own "$(returns real 1)" '.symver real, a@@V9' "$(returns main 0)"
  $ ld start.o own.o lib.so -E -o program; versions program | grep -e defines -e V9
  defines 1 1 program
  defines 2 0 V9
  symbol V9 V9
  symbol a V9
  $ object stray "$(returns old 1)" '.symver old, a@V9'; library stray
  ld: stray.so: version node not found for symbol a@V9
  ld: failed to set dynamic section sizes: Bad value
  [1]
  $ echo 'V1 { missing; };' > map; library lib --version-script map --no-undefined-version
  ld: missing: undefined version: V1
  ld: failed to set dynamic section sizes: Bad value
  [1]
