  $ . "$TESTDIR/setup.sh"
  $ link() { ld start.o "$@" -o program; }
  $ needed() { feyl -p program | awk '/NEEDED/ { print $2 }' | xargs; }
  $ object main "$(forwards main f)"
  $ object f "$(returns f 1)"; library f

A regular definition, even a weak one, wins over a shared object's in either order. A hidden one is not exported.

  $ object weak "$(returns f 2)" '.weak f'
  $ object hidden "$(returns f 2)" '.hidden f'
  $ for inputs in 'f.so' 'weak.o f.so' 'f.so weak.o' 'f.so hidden.o' 'hidden.o f.so'; do
  >   link main.o $inputs; echo "$inputs:" $(nm -D program | awk '$NF == "f" { print $(NF - 1) }')
  > done
  f.so: U
  weak.o f.so: W
  f.so weak.o: W
  f.so hidden.o:
  hidden.o f.so:

A common symbol takes the size of a shared object's uninitialised data.

  $ object data '.section .bss; .align 8; .global v; .type v, #object; .size v, 16; v: .skip 16'; library data
  $ object common '.common v, 4, 4' "$(returns main 0)"
  $ for inputs in 'common.o data.so' 'data.so common.o'; do link $inputs; nm -S program | grep ' v$' | cut -c10-; done
  00000010 B v
  00000010 B v

When data is copied into the program, its weak and its strong name move together.

  $ object names '.data; .global real; .weak alias; real: alias: .word 1' \
  >   '.type real, #object; .type alias, #object; .size real, 4; .size alias, 4'; library names
  $ object copier '.global main; main: sethi %hi(alias), %o0'
  $ link copier.o names.so; nm -D program | awk '/real|alias/ { print $1 }' | uniq -c | awk '{ print $1 }'
  2

A library is needed once however often it is named. An as-needed one that satisfies no strong reference leaves no trace.

  $ link main.o f.so f.so data.so; needed
  f.so data.so
  $ object maybe '.weak v; .data; .word v'
  $ link main.o maybe.o --as-needed data.so f.so names.so; needed; mv program with
  f.so
  $ link main.o maybe.o f.so; cmp program with

A script may name libraries that are needed only if used.

  $ object other "$(returns other 1)"; library other
  $ echo 'INPUT(AS_NEEDED(f.so other.so))' > maybe.ld; link main.o maybe.ld; needed
  f.so

A library that only another library names may not satisfy the program's references.

  $ object outer "$(returns g 0)"; library outer f.so
  $ link main.o outer.so -rpath-link .
  ld: main.o: undefined reference to symbol 'f'
  ./f.so: error adding symbols: DSO missing from command line
  [1]

What a library needs must be there, and within its reach.

  $ object user '.data; .word f'; library user
  $ link common.o user.so
  user.so: undefined reference to `f'
  [1]
  $ link common.o hidden.o user.so
  ld: program: hidden symbol `f' in hidden.o is referenced by DSO
  ld: final link failed: Bad value
  [1]

A plain reference binds to the default version, and a versioned one to its own.

  $ object versions "$(returns old 1)" "$(returns new 2)" '.symver old, f@V1' '.symver new, f@@V2'
  $ echo 'V1 { global: f; local: *; }; V2 { } V1;' > map; library versions --version-script map
  $ "$TESTDIR/../describe" versions versions.so | grep ' f '
  symbol f hidden V1
  symbol f V2
  $ object early '.symver early, f@V1' "$(forwards main early)"
  $ for user in main.o early.o; do link $user versions.so; feyl -T program | awk '$NF == "f" { print $(NF - 1) }'; done
  V2
  V1

A shared object cannot be part of a partial link.

  $ ld -r main.o f.so -o part.o 2> /dev/null
  [1]

A reference that a hidden declaration keeps from a library's default version is an ordinary error.

  $ object shy '.weak f; .hidden f; .data; .word f'
  $ object far "$(returns g 0)"; library far user.so
  $ link --gc-sections shy.o common.o versions.so far.so -rpath-link .
  ld: versions.so: the definition of `f' has a version that cannot be bound to
  ld: final link failed: Bad value
  [1]

In a library, a weak reference left undefined waits for the loader, unless it is hidden and so can only be zero.

  $ object visible '.weak w; .data; .word w'; library visible; dynamic_relocations visible.so
  32 w
  $ object unseen '.weak w; .hidden w; .data; .word w'; library unseen
  $ dynamic_relocations unseen.so; words .data unseen.so
  00000000

A program's writable data may hold a library's address itself, so only a reference from code makes a copy.

  $ object pointer "$(returns main 0)" '.data; .word v'; link pointer.o data.so; dynamic_relocations program
  32 v
  $ object code "$(returns main 0)" 'sethi %hi(v), %o0'; link code.o data.so; dynamic_relocations program
  COPY v

A function that a program calls in a library takes the address of its PLT entry, the first after a header of 48
bytes, so that pointers to it compare equal; unless the program only refers to it weakly.

  $ object caller "$(forwards main f)"; object wary '.weak f' "$(forwards main f)"
  $ for user in caller.o wary.o; do
  >   link $user f.so; "$TESTDIR/../describe" sections program | grep '^.plt'; feyl -T program | grep ' f$'
  > done
  .plt 20254 40
  00020284      DF *UND*\t00000000 f (esc)
  .plt 20254 40
  00000000  w   DF *UND*\t00000000 f (esc)

Data that a library does not describe cannot be copied, and a program that addresses it is warned.

  $ object bare '.data; .global v; v: .word 3'; library bare
  $ link code.o bare.so; dynamic_relocations program
  ld: warning: type and size of dynamic symbol `v' are not defined

A script's assignment takes the place of a library's definition, even one that it only provides, and is exported in
its stead.

  $ object address '.data; .word f'
  $ for assignment in 'f = 0x1234;' 'PROVIDE(f = 0x1234);'; do
  >   echo "$assignment" > assign.ld; link address.o f.so assign.ld --defsym main=0
  >   nm -D program | grep ' f$'; dynamic_relocations program; words .data program
  > done
  00001234 A f
  00001234
  00001234 A f
  00001234

A library may warn those who use one of its symbols, unless they have their own.

  $ object old "$(returns f 1)" '.section .gnu.warning.f; .ascii "f is deprecated"'; library old
  $ link main.o old.so
  main.o: In function `main':
  (.text+0x4): warning: f is deprecated
  $ link weak.o main.o old.so
