The commands of one class, and the closing lines of every listing.

  $ printf 'define greet\necho hi\\n\nend\ndocument greet\nsay hello. Then more.\nend\ndefine bye\nend\n' > user.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x user.vesk -ex 'help user-defined'
  User-defined commands.
  The commands in this class are those defined by the user.
  Use the "define" command to define a command.
  
  List of commands:
  
  bye -- User-defined
  greet -- Say hello
  
  Type "help" followed by command name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.

A prefix command lists its sub-commands; an abbreviation is allowed when it is unambiguous, and help counts the
classes among the candidates.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help show debug' | head -3
  Generic command for showing vesk debugging flags
  
  List of show debug subcommands:

  $ printf 'define useful\nend\n' > useful.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x useful.vesk -ex 'help use'
  Ambiguous command "use": useful, user-defined.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info nosuch'
  Undefined info command: "nosuch".  Try "help info".
  $ sparc-qel-elf-vesk -nx -q -batch -ex xyzzy
  Undefined command: "xyzzy".  Try "help".

apropos searches names and documentation, ignoring case, and refuses a bad pattern.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'apropos WORKING DIREC'
  cd -- Set working directory to DIR for debugger and program being debugged
  directory -- Add directory DIR to beginning of search path for source files
  info proc cwd -- List current working directory of the process
  path -- Add directory DIR(s) to beginning of search path for object files
  pwd -- Print working directory
  set directories -- Set the search path for finding source files
  show directories -- Show the search path for finding source files
  show paths -- Current search path for finding object files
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

The shell gets none of the debugger's own descriptors, such as that of the file being sourced.

  $ printf 'shell ls -l /proc/self/fd | grep -c sourced.vesk\n' > sourced.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -x sourced.vesk
  0

cd simplifies the directory it remembers.

  $ mkdir -p a/b && sparc-qel-elf-vesk -nx -q -batch -ex 'cd a/b/../b/./..' -ex pwd | sed "s|$PWD|PWD|"
  Working directory PWD/a.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'cd /../tmp/..' -ex pwd
  Working directory /..
   (canonically /).
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'cd /nonexistent-directory' -ex 'echo on\n'
  /nonexistent-directory: No such file or directory.
  on
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'pwd x'
  The "pwd" command does not take an argument: x

Every class of commands is listed, tracepoints among them, and lists its commands; "help all" shows them under it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help' | sed -n '/^aliases /,/^user-defined /p'
  aliases -- Aliases of other commands
  breakpoints -- Making program stop at certain points
  data -- Examining data
  files -- Specifying and examining files
  internals -- Maintenance commands
  obscure -- Obscure features
  running -- Running the program
  stack -- Examining the stack
  status -- Status inquiries
  support -- Support facilities
  tracepoints -- Tracing of program execution without stopping the program
  user-defined -- User-defined commands
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help tracepoints' | grep -E '^(Tracing|actions|tsave|tstart|tstatus) '
  Tracing of program execution without stopping the program.
  actions -- Specify the actions to be taken at a tracepoint
  tsave -- Save the trace data to a file
  tstart -- Start trace data collection
  tstatus -- Display the status of the current trace data collection
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help all' | sed -n '/^Command class: tracepoints/,/^Command class/p' | grep -E '^(actions|tsave|tstart|tstatus) '
  actions -- Specify the actions to be taken at a tracepoint
  tsave -- Save the trace data to a file
  tstart -- Start trace data collection
  tstatus -- Display the status of the current trace data collection

What `show` says of a setting is its help's first sentence without "Show": every setting's help begins so, and no
help of a set or show command begins with blanks. The commands below are the prefixes and the show commands that
are no settings.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help all' | grep -a -E '^(set|show|unset) ' | grep -a -c -v -E ' -- ["A-Z]'
  0
  [1]
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'help all' | grep -a -E '^show ' | grep -a -v ' -- Show ' | cut -d ' ' -f 1-3
  show -- Generic
  show ada --
  show breakpoint --
  show convenience --
  show copying --
  show debug --
  show environment --
  show history --
  show mem --
  show paths --
  show print --
  show print raw
  show print type
  show python --
  show ravenscar --
  show remote --
  show substitute-path --
  show tcp --
  show tui --
  show values --
  show warranty --
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show remote interrupt-on-connect' -ex 'help show remote interrupt-on-connect'
  Whether interrupt-sequence is sent to remote target when vesk connects to is off.
  Show whether interrupt-sequence is sent to remote target when vesk connects to.
  If set, interrupt sequence is sent to remote target.
