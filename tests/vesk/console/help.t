The commands of one class, and the closing lines of every listing.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help files'
  Specifying and examining files.
  
  List of commands:
  
  add-symbol-file -- Load symbols from FILE
  cd -- Set working directory to DIR for debugger and program being debugged
  edit -- Edit specified file or function
  exec-file -- Use FILE as program for getting contents of pure memory
  file -- Use FILE as program to be debugged
  list -- List specified function or line
  pwd -- Print working directory
  remove-symbol-file -- Remove a symbol file added via the add-symbol-file command
  symbol-file -- Load symbol table from executable file FILE
  
  Type "help" followed by command name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.

A prefix command lists its sub-commands; an abbreviation is allowed when it is unambiguous, and help counts the
classes among the candidates.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help show debug' | head -3
  Generic command for showing vesk debugging flags
  
  List of show debug subcommands:

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help s'
  Ambiguous command "s": set, shell, show, skip, source, stack, status, support, symbol-file.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info nosuch'
  Undefined info command: "nosuch".  Try "help info".
  $ sparc-qel-elf-vesk -nx -q -batch -ex xyzzy
  Undefined command: "xyzzy".  Try "help".

apropos searches names and documentation, ignoring case, and refuses a bad pattern.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'apropos WORKING DIR'
  cd -- Set working directory to DIR for debugger and program being debugged
  pwd -- Print working directory
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'apropos a\{1' 2>&1 | cut -c1-29
  Error in regular expression: 

A setting without a sentence of its own shows the default one; an alias of an existing command cannot be made twice.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show trace-commands' -ex 'set trace-commands' -ex 'show trace-commands'
  State of VESK CLI command tracing is off.
  +show trace-commands
  State of VESK CLI command tracing is on.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'alias sp = show prompt' -ex 'sp' -ex 'alias sp = pwd'
  Vesk's prompt is "(vesk) ".
  Alias already exists: sp
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'alias set sh = show version'
  ALIAS and COMMAND prefixes do not match.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'alias -a set sh = show'
  Mismatched command length between ALIAS and COMMAND.

The version, and the shell.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show version' | head -1
  Ostrel vesk (VESK) 7.7
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'shell echo hi' -ex '!echo there' -ex 'echo done\n'
  hi
  there
  done
  $ SHELL=/nonexistent sparc-qel-elf-vesk -nx -q -batch -ex 'shell true' -ex 'echo still here\n' 2>&1
  Cannot execute /nonexistent: No such file or directory
  still here

cd simplifies the directory it remembers.

  $ mkdir -p a/b && sparc-qel-elf-vesk -nx -q -batch -ex 'cd a/b/../b/./..' -ex pwd | sed "s|$PWD|PWD|"
  Working directory PWD/a.
