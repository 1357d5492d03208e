A sourced file defines a command whose body loops and tests its arguments; $argc counts them, $arg0 is the first
exactly as typed.

  $ cat > count.vesk <<'END'
  > define countdown
  >   set $n = $arg0
  >   while $n > 0
  >     if $n % 2
  >       echo odd\n
  >     else
  >       echo even\n
  >     end
  >     set $n = $n - 1
  >   end
  >   echo $argc arguments\n
  > end
  > document countdown
  > Count down from the first argument.
  > end
  > countdown 3 'a b' c
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x count.vesk -ex 'help countdown'
  odd
  even
  odd
  3 arguments
  Count down from the first argument.

An argument that the command was not given is an error that names the file and the line, and batch mode still exits
with 0.

  $ printf 'define second\necho $arg1\\n\nend\nsecond one\necho not reached\n' > missing.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x missing.vesk
  missing.vesk:4: Error in sourced command file:
  Missing argument 1 in user function.

loop_break inside an if ends the loop; a hook runs before the command it hooks but not again from itself.

  $ cat > hooks.vesk <<'END'
  > define hook-echo
  > echo [
  > end
  > set $i = 0
  > while 1
  >   set $i = $i + 1
  >   if $i == 3
  >     loop_break
  >   end
  > end
  > echo $i is 3\n
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x hooks.vesk -ex 'show user hook-echo'
  [$i is 3
  User command "hook-echo":
    echo [
  

A command defined under a prefix is listed once by show user, by help on its class and by apropos, although the
prefix has aliases that share its table.

  $ printf 'define info greeting\necho hello\\n\nend\nalias ii = info\n' > prefixed.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x prefixed.vesk -ex 'info greeting' -ex 'show user' \
  >   -ex 'help user-defined' -ex 'apropos greeting' | grep greeting
  User command "info greeting":
  info greeting -- User-defined
  info greeting -- User-defined

A user command that calls itself stops at the depth limit, and the limit is a setting.

  $ printf 'define again\nagain\nend\nagain\n' > again.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set max-user-call-depth 20' -x again.vesk -ex 'show max-user-call-depth' 2>&1
  again.vesk:4: Error in sourced command file:
  Max user call depth exceeded -- command aborted.
  The max call depth for user-defined commands is 20.

Without a limit such a command, and a file that sources itself, still end in the error before the stack runs out, and
the next command runs. The stack is made small so that the files nest fewer times than descriptors can be opened.

  $ printf 'define again\nagain\nend\n' > forever.vesk
  $ (ulimit -s 1024; sparc-qel-elf-vesk -nx -q -batch -x forever.vesk -ex 'set max-user-call-depth 0' -ex again \
  >   -ex 'echo after\n' 2>&1)
  Max user call depth exceeded -- command aborted.
  after
  $ printf 'source self.vesk\n' > self.vesk
  $ (ulimit -s 1024; sparc-qel-elf-vesk -nx -q -batch -x self.vesk -ex 'echo after\n' 2>&1) | tail -n 3
  self.vesk:1: Error in sourced command file:
  Command files nest too deeply -- command aborted.
  after

Tracing shows each command with one + for each level of nesting.

  $ printf 'define twice\necho a\\n\necho b\\n\nend\ntwice\n' > trace.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source -v trace.vesk'
  +define twice
  +twice
  ++echo a\n
  a
  ++echo b\n
  b

A file that is not there is reported with the system's reason: as a warning when the command was not typed.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'source nosuch.vesk'
  warning: nosuch.vesk: No such file or directory

Quotes group an argument and stay in it; more than ten arguments are refused.

  $ printf 'define show-args\necho $arg0 $argc\\n\nend\n' > args.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x args.vesk -ex "show-args 'a b' c" -ex 'show-args 1 2 3 4 5 6 7 8 9 10 11'
  'a b' 2
  user defined function may only have 10 arguments.

A command's arguments are still its own after it has called another user command with arguments.

  $ printf 'define inner\necho in $arg0\\n\nend\ndefine outer\ninner x$arg0\necho out $arg0\\n\nend\n' > nested.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x nested.vesk -ex 'outer abc'
  in xabc
  out abc

A name in capitals is stored in lower case, and redefining a command keeps its documentation; the question whether
to redefine it is answered by itself when the input is not a terminal.

  $ printf 'define GREET\necho hello\\n\nend\ndocument greet\nSay hello.\nend\ndefine greet\necho hi\\n\nend\n' > greet.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x greet.vesk -ex greet -ex 'help greet'
  Redefine command "greet"? (y or n) [answered Y; input not from terminal]
  hi
  Say hello.
