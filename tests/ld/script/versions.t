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
