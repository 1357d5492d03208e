  $ . "$TESTDIR/../layouts.sh"
  $ object lib "$(returns foo 1)" "$(returns food 2)" "$(returns _Z3bari 3)" "$(returns _Znwj 4)" "$(returns other 5)"
  $ exported() { nm -D --defined-only out | awk '$2 == "T" { print $3 }' | LC_ALL=C sort | xargs; }
  $ versioned() { echo "$1" > v.map; ld -shared --version-script v.map lib.o -o out && exported; }

A literal name beats a wildcard, and the names of a C++ block are demangled ones.

  $ versioned '{ global: fo*; local: food; *; };'
  foo
  $ versioned 'V1 { global: extern "C++" { "bar(int)"; oper* }; "bar(int)"; }; V2 { global: fo\o; local: *; } V1;'
  _Z3bari _Znwj foo
  $ versioned '{ global: "bar(int)"; "fo*"; global; local: *; };'
  
  $ versioned 'V1 { foo }'
  ld:v.map:1: syntax error in VERSION script
  [1]

The names can also come from a section, whose last one need not be terminated.

  $ object list '.section .exports; .ascii "foo\0oth*"'
  $ ld -shared --version-exports-section V1 lib.o list.o -o out; exported; describe .exports out
  foo other

A dynamic list exports symbols from a program.

  $ echo '{ foo; }; { extern "C++" { bar*; }; };' > list
  $ ld -pie -e other lib.o --dynamic-list list --dynamic-list-cpp-new -o out; exported
  _Z3bari _Znwj foo
  $ echo '{ };' > list; ld --dynamic-list list
  ld:list:1: syntax error in dynamic list
  [1]

A script whose versions cannot all stand is refused, and so is a language that it does not know.

  $ for script in 'V1 { extern "Pascal" { foo; }; };' '{ foo; }; V1 { other; };' 'V1 { foo; }; { other; };' \
  >   'V1 { foo; }; V1 { other; };' 'V1 { global: foo; }; V2 { local: foo; };' 'V1 { fo*; }; V2 { local: fo*; };' \
  >   'V1 { foo; } V9;'; do
  >   rm -f out; versioned "$script" || test ! -e out
  > done
  ld: unknown language `Pascal' in version information
  ld: anonymous version tag cannot be combined with other version tags
  ld: anonymous version tag cannot be combined with other version tags
  ld: duplicate version tag `V1'
  ld: duplicate expression `foo' in version information
  ld: duplicate expression `fo*' in version information
  ld: unable to find version dependency `V9'

The same name twice in one list is kept once, and versions are numbered in their order.

  $ echo 'V2 { foo; foo; }; V1 { food; };' > v.map; ld -shared --version-script v.map lib.o -o out
  $ feyl -T out | awk '$NF ~ /^foo/ { print $NF, $(NF - 1) }' | sort
  foo V2
  food V1
