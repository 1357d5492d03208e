interpreter-exec runs each of its words as a command of the interpreter named first, and stops at the first that
fails. The words are split as a shell would, except that a backslash escapes the next character even in quotes.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "interpreter-exec console 'echo one\\\\n' xyzzy 'echo never\\\\n'" -ex 'echo after\n'
  one
  Undefined command: "xyzzy".  Try "help".
  error in command: "xyzzy".
  after

It needs an interpreter that exists and a command; its first argument completes to the interpreters' names.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'interpreter-exec' -ex 'interpreter-exec console' -ex 'interpreter-exec mi x' \
  >   -ex 'complete interpreter-exec co'
  Argument required (interpreter-exec command).
  usage: interpreter-exec <interpreter> [ <command> ... ]
  Could not find interpreter "mi".
  interpreter-exec console
