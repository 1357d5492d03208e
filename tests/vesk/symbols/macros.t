Macros that the user defines are listed back as commands that define them again, and expanded in every scope.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define MIN(x,y) ((x) < (y) ? (x) : (y))' -ex 'macro define A' \
  >   -ex 'macro define PI (3.1415926)' -ex 'macro define F (x) y' -ex 'macro list' -ex 'macro expand MIN(PI, 2)'
  macro define A 
  macro define F (x) y
  macro define MIN(x, y) ((x) < (y) ? (x) : (y))
  macro define PI (3.1415926)
  expands to: (((3.1415926)) < (2) ? ((3.1415926)) : (2))

info macro shows where a definition was made: every user definition is at line -1 of "<user-defined>". A second
definition replaces the first, and undef removes it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define N 1' -ex 'macro define N 2' -ex 'info macro N' \
  >   -ex 'info macro -a N' -ex 'macro undef N' -ex 'info macro N' -ex 'macro undef N' -ex 'macro list'
  Defined at <user-defined>:-1
  #define N 2
  Defined at <user-defined>:-1
  #define N 2
  The symbol `N' has no definition as a C/C++ preprocessor macro
  at <user-defined>:-1

The options of info macro are words that begin with "-": any beginning of -a or -all shows every definition, and --
ends them.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define V(a...) a' -ex 'info macro -al V' -ex 'info macro -- -x' \
  >   -ex 'info macro -z X' -ex 'info macro' -ex 'info macro -a'
  Defined at <user-defined>:-1
  #define V(a...) a
  The symbol `-x' has no definition as a C/C++ preprocessor macro
  at <user-defined>:-1
  Unrecognized option '-z' to info macro command.  Try "help info macro".
  You must follow the `info macro' command with the name of the macro
  whose definition you want to see.
  You must follow the `info macro' command with the name of the macro
  whose definition you want to see.

Expansion follows the preprocessor: a macro does not expand inside itself, a function-like macro needs its
parenthesis and takes its arguments only from the text it is in, # makes a string and ## pastes, a comma before
empty variable arguments goes, and tokens that would join are kept apart.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define F(x) x+1' -ex 'macro define G F' -ex 'macro define X X+1' \
  >   -ex 'macro define S(x) #x' -ex 'macro define CAT(a,b) a##b' -ex 'macro define E(fmt,...) f(fmt, ## __VA_ARGS__)' \
  >   -ex 'macro define W(...) [__VA_ARGS__]' -ex 'macro define Z() 0' -ex 'macro define P +' \
  >   -ex 'macro expand F(2) F G(2) X' -ex 'macro expand S( a  "b\\"  )' -ex 'macro expand CAT(x,1) CAT(F,(3))' \
  >   -ex 'macro expand E(a) E(a,b,c) W() W(1, 2)' -ex 'macro expand Z() P+P -P' \
  >   -ex "macro expand a/*F(1)*/+b // F(2)" -ex "macro expand L'x' u\"P\" X1 .5e+P"
  expands to: 2+1 F F(2) X+1
  expands to: "a \"b\\\\\""
  expands to: x1 3+1
  expands to: f(a) f(a,b,c) [] [1, 2]
  expands to: 0 + + + -+
  expands to: a/*F(1)*/+b // F(2)
  expands to: L'x' u"P" X1 .5e+P

Malformed invocations and replacements are errors, and so is expand-once, which is not implemented.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define F(x) x' -ex 'macro define Z() 0' -ex 'macro define R(a) ## a' \
  >   -ex 'macro define H(a) # b' -ex 'macro define T(a) a ##' -ex 'macro expand F(' -ex 'macro expand Z(1)' \
  >   -ex 'macro expand F(1,2)' -ex 'macro expand R(1)' -ex 'macro expand H(1)' -ex 'macro expand T(1)' \
  >   -ex 'macro expand /* open' -ex "macro expand ''" -ex 'macro expand "open' -ex 'macro expand' \
  >   -ex 'macro expand-once X' -ex 'macro expand-once'
  Malformed argument list for macro `F'.
  Wrong number of arguments to macro `Z' (expected 0, got 1).
  Wrong number of arguments to macro `F' (expected 1, got 2).
  Stray splicing operator
  Argument to stringification operator must name a macro parameter.
  Splicing operator at end of macro
  Unterminated comment in macro expansion.
  A character constant must contain at least one character.
  Unterminated string in expression.
  You must follow the `macro expand' command with the expression you
  want to expand.
  Expand-once not implemented yet.
  You must follow the `macro expand-once' command with the expression
  you want to expand.

Expansions nest at most 200 deep, so that a long line of nested invocations is refused rather than exhausting the
stack.

  $ deep=$(printf 'F(%.0s' $(seq 300))$(printf ')%.0s' $(seq 300))
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define F(x) [x]' -ex "macro expand $deep" -ex 'macro expand F(F(1))'
  Macro expansion nested more than 200 deep.
  expands to: [[1]]

Definitions that cannot be read change nothing.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define F(x,x) x' -ex 'macro define F(x y) x' -ex 'macro define 1X' \
  >   -ex 'macro define F(,) x' -ex 'macro define' -ex 'macro undef' -ex 'macro undef 2' -ex 'macro list'
  Two macro arguments with identical names.
  ',' or ')' expected at end of macro arguments.
  Invalid macro name.
  Macro is missing an argument.
  usage: macro define NAME[(ARGUMENT-LIST)] [REPLACEMENT-LIST]
  usage: macro undef NAME
  Invalid macro name.

Without a program, the position for info macros is the user's own table, where every definition starts at the
same place and so none is listed as made before it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define A 1' -ex 'info macros'
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro' | head -2
  "macro" must be followed by the name of a macro command.
  List of macro subcommands:

A closing parenthesis that nothing opened ends an expression, even inside a macro's expansion; what the expansion
has left after it is junk, since it is in no text that the command could go on with.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'macro define M 1) + 5' -ex 'print M' -ex 'print (M' -ex 'print 2 + M' \
  >   -ex 'macro define K (1)' -ex 'print K'
  Junk after end of expression.
  $1 = 6
  Junk after end of expression.
  $2 = 1
