maintenance cplus first_component prints the first class or namespace of a name: a "::" inside template arguments
or a parameter list is no boundary, and an operator's characters open no list.

  $ for name in 'A<B::C>::d' 'ns::f(int)' 'operator<<' 'foo(std::string)::x' 'A>B'; do
  >   sparc-qel-elf-vesk -nx -q -batch -ex "maintenance cplus first_component $name"
  > done
  A<B::C>
  ns
  operator<<
  foo(std::string)
  A>B
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maint cp first_component' -ex 'maintenance cplus namespace'
  Warning: command 'maintenance cplus namespace' is deprecated.
  No alternative known.
  
  The `maint namespace' command was removed.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'maintenance cplus'
  "maintenance cplus" must be followed by the name of a command.
  List of maintenance cplus subcommands:
  
  maintenance cplus first_component -- Print the first class/namespace component of NAME
  maintenance cplus namespace -- Deprecated placeholder for removed functionality
  
  Type "help maintenance cplus" followed by maintenance cplus subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
