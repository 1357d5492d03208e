  $ unwick() { sparc-qel-elf-unwick "$@"; }

Names on the command line come out one on a line; what is no mangled name is echoed.

  $ unwick _Z1fv main bar__C3fooi ._Z1gi '$_Z1hc' '$main' __Z1fv
  f()
  main
  foo::bar(int) const
  .g(int)
  h(char)
  $main
  __Z1fv

The options, which may come from a response file.

  $ unwick -_ __Z1fv; unwick -_ --no-strip-underscore __Z1fv
  f()
  __Z1fv
  $ unwick -p _ZNK1A1fEi
  A::f
  $ unwick _Z1fSs; unwick -i _Z1fSs
  f(std::basic_string<char, std::char_traits<char>, std::allocator<char> >)
  f(std::string)
  $ echo '--types PKc' > options; unwick PKc; unwick @options
  PKc
  char const*
  $ unwick --format=ombrin pkg__Oadd Foo
  pkg."+"
  <Foo>

As a filter it changes only the words that it can demangle, and adds no newline.

  $ printf 'call _Z1fv, now\n\t(_Z1gi+4)\0_Z1hc' | unwick | tr '\0\t' '@>'; echo
  call f(), now
  >(g(int)+4)@h(char)

Every style can read standard input. In the hp style a word may contain source text.

  $ echo '$_Z1fv _D4test3fooFiZv' | unwick -s none
  $_Z1fv _D4test3fooFiZv
  $ echo 'at _D4test3fooFiZv.' | tr . ' ' | unwick -s dlang | tr ' ' _
  at_test.foo(int)_
  $ echo 'f__8vec<int>XTi_Fv' | unwick -s hp
  vec<int>::f(void)

An answer is written as soon as its line is in, so another program can hold a conversation with it.

  $ mkfifo questions answers
  $ unwick < questions > answers &
  $ { echo _Z1fv >&3; timeout 20 head -n 1 <&4; } 3> questions 4< answers; wait
  f()

A word too long for any name passes through whole.

  $ head -c 100000 /dev/zero | tr '\0' x > long; unwick < long | cmp - long

So do a name nested a million levels deep, and a short one whose text would double with each of its 36 parts.

  $ { printf _Z1f; head -c 1048576 /dev/zero | tr '\0' P; echo i; } > deep; unwick < deep | cmp - deep
  $ name=_Z1f1p1a; for id in 0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
  >   name+="S_IS${id}_S${id}_E"; done
  $ unwick "$name" | cmp - <(echo "$name")
  $ unwick "${name:0:28}"
  f(p, a, p<a, a>, p<p<a, a>, p<a, a> >)

Mistakes end with status 1.

  $ unwick -s OSTREL _Z1fv
  sparc-qel-elf-unwick: unknown demangling style `OSTREL'
  [1]
  $ unwick --bogus 2> error
  [1]
  $ head -n 2 error
  sparc-qel-elf-unwick: unrecognized option '--bogus'
  Usage: sparc-qel-elf-unwick [options] [mangled names]
  $ unwick --help | grep -e --format
    [-s|--format {none,auto,ostrel,lucid,arm,hp,edg,ostrel-v3,java,ombrin,dlang}]
  $ unwick _Z1fv > /dev/full 2> error
  [1]
