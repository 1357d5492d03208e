interpreter-exec runs each of its words as a command of the interpreter named first, and stops at the first that
fails. The words are split as a shell would, except that a backslash escapes the next character even in quotes.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "interpreter-exec console 'echo one\\\\n' xyzzy 'echo never\\\\n'" -ex 'echo after\n'
  one
  Undefined command: "xyzzy".  Try "help".
  error in command: "xyzzy".
  after

It needs an interpreter that exists and a command; its first argument completes to the interpreters' names.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'interpreter-exec' -ex 'interpreter-exec console' -ex 'interpreter-exec nosuch x' \
  >   -ex 'complete interpreter-exec co'
  Argument required (interpreter-exec command).
  usage: interpreter-exec <interpreter> [ <command> ... ]
  Could not find interpreter "nosuch".
  interpreter-exec console

The machine interface answers a command of its own with its records, and the console takes over again after it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'interpreter-exec mi -info-vesk-mi-command\ exec-run -foo' -ex 'echo after\n'
  ^done,command={exists="true"}
  ^error,msg="Undefined MI command: foo",code="undefined-command"
  after
