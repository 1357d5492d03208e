A variable and its value are parted by "=" or, without one, by the first blank; a blank before a later "=" parts
them too.

  $ vesk=$(command -v sparc-qel-elf-vesk)
  $ env -i PATH=/bin "$vesk" -nx -q -batch -ex 'set environment FOO BAR=1' -ex 'show environment FOO' \
  >   -ex 'set environment FOO = BAR' -ex 'show environment FOO' -ex 'set environment EMPTY' \
  >   -ex 'show environment EMPTY' -ex 'unset environment FOO' -ex 'show environment FOO' \
  >   -ex 'set environment' -ex 'set environment =x' -ex 'path /usr' -ex 'show paths' -ex 'show environment'
  FOO = BAR=1
  FOO = BAR
  Setting environment variable "EMPTY" to null value.
  EMPTY = 
  Environment variable "FOO" not defined.
  Argument required (environment variable and value).
  Argument required (environment variable to set).
  Executable and object file path: /usr:/bin
  PATH=/usr:/bin
  EMPTY=
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'unset environment' -ex 'show environment' -ex 'unset'
  "unset" must be followed by the name of an unset subcommand.
  List of unset subcommands:
  
  unset environment -- Cancel environment variable VAR for the program
  unset substitute-path -- Usage: unset substitute-path [FROM]
  unset tdesc -- Unset target description specific variables
  
  Type "help unset" followed by unset subcommand name for full documentation.
  Type "apropos word" to search for commands related to "word".
  Command name abbreviations are allowed if unambiguous.
