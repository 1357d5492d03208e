At start nothing was auto-loaded, and the safe path is the debug-file directory and the data directory's auto-load
folder.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'info auto-load' -ex 'show auto-load safe-path' -ex 'show auto-load' \
  >   -ex 'show debug auto-load'
  local-veskinit:  Local .veskinit file was not found.
  python-scripts:  No auto-load scripts.
  vesk-scripts:  No auto-load scripts.
  List of directories from which it is safe to auto-load files is $debugdir:$datadir/auto-load.
  local-veskinit:  Auto-loading of .veskinit script from current directory is on.
  python-scripts:  Auto-loading of Python scripts is on.
  safe-path:  List of directories from which it is safe to auto-load files is $debugdir:$datadir/auto-load.
  scripts-directory:  List of directories from which to load auto-loaded scripts is $debugdir:$datadir/auto-load.
  vesk-scripts:  Auto-loading of canned sequences of commands scripts is on.
  Debugging output for files of 'set auto-load ...' is off.

The init file of the current directory lies outside the safe path: it is refused, with the advice how to allow it,
and info auto-load says that it was not loaded.

  $ mkdir home work
  $ printf 'echo local ran\\n\n' > work/.veskinit
  $ cd work
  $ HOME=$PWD/../home sparc-qel-elf-vesk -q -batch -ex 'info auto-load local-veskinit' 2>&1 | sed "s|$PWD|DIR|g"
  warning: File "DIR/.veskinit" auto-loading has been declined by your `auto-load safe-path' set to "$debugdir:$datadir/auto-load".
  To enable execution of this file add
  \tadd-auto-load-safe-path DIR/.veskinit (esc)
  line to your configuration file "DIR/../home/.veskinit".
  To completely disable this security protection add
  \tset auto-load safe-path / (esc)
  line to your configuration file "DIR/../home/.veskinit".
  For more information about this security protection see the
  "Auto-loading safe path" section in the VESK manual.  E.g., run from the shell:
  \tinfo "(vesk)Auto-loading safe path" (esc)
  Local .veskinit file "DIR/.veskinit" has not been loaded.
  $ cd ..

A command script named after a program is run when the program's symbols are read, but only from the safe path;
the advice comes only once, and info auto-load lists what was found.

  $ printf '\t.text\n\t.global start\nstart:\tnop\n' > prog.s
  $ sparc-qel-elf-as prog.s -o prog.o
  $ sparc-qel-elf-ld -Ttext 0x40000000 -e start -o prog prog.o
  $ cp prog other
  $ printf 'echo prog script ran\\n\n' > prog-vesk.vesk
  $ printf 'echo other script ran\\n\n' > other-vesk.vesk
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/prog" -ex "file $PWD/other" -ex 'info auto-load vesk-scripts' \
  >   -ex "add-auto-load-safe-path $PWD" -ex "file $PWD/prog" -ex 'info auto-load' 2>&1 | sed "s|$PWD|DIR|g;s| *$||"
  warning: File "DIR/prog-vesk.vesk" auto-loading has been declined by your `auto-load safe-path' set to "$debugdir:$datadir/auto-load".
  To enable execution of this file add
  \tadd-auto-load-safe-path DIR/prog-vesk.vesk (esc)
  line to your configuration file "*/.veskinit". (glob)
  To completely disable this security protection add
  \tset auto-load safe-path / (esc)
  line to your configuration file "*/.veskinit". (glob)
  For more information about this security protection see the
  "Auto-loading safe path" section in the VESK manual.  E.g., run from the shell:
  \tinfo "(vesk)Auto-loading safe path" (esc)
  warning: File "DIR/other-vesk.vesk" auto-loading has been declined by your `auto-load safe-path' set to "$debugdir:$datadir/auto-load".
  Loaded  Script
  No      DIR/other-vesk.vesk
  prog script ran
  local-veskinit:  Local .veskinit file was not found.
  python-scripts:  No auto-load scripts.
  vesk-scripts:
  Loaded  Script
  Yes     DIR/prog-vesk.vesk

A program named on the command line gets its scripts once the init files have run, so that they can allow them.

  $ sparc-qel-elf-vesk -nx -q -batch -iex "add-auto-load-safe-path $PWD" prog
  prog script ran

A safe path of only "/" and ":" is shown as allowing every directory; an empty one restores the default. Any
beginning of "off", "no", "0" or "disable" turns every auto-load switch off at once, and nothing else is taken.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set auto-load safe-path /:/' -ex 'show auto-load safe-path' \
  >   -ex 'set auto-load safe-path' -ex 'show auto-load safe-path' -ex 'set auto-load maybe' -ex 'set auto-load of' \
  >   -ex 'show auto-load vesk-scripts' -ex 'show auto-load local-veskinit' -ex 'add-auto-load-safe-path' \
  >   -ex 'info auto-load vesk-scripts [' -ex 'info auto-load vesk-scripts x'
  Auto-load files are safe to load from any directory.
  List of directories from which it is safe to auto-load files is $debugdir:$datadir/auto-load.
  Valid is only global 'set auto-load no'; otherwise check the auto-load sub-commands.
  Auto-loading of canned sequences of commands scripts is off.
  Auto-loading of .veskinit script from current directory is off.
  Directory argument required.
  Use 'set auto-load safe-path /' for disabling the auto-load safe-path security.
  Invalid regexp: Invalid regular expression
  No auto-load scripts matching x.

The section ".debug_vesk_scripts" lists Python scripts, each a byte 1 and a name ending in a NUL. Scripts it lists
that cannot be found are warned about once, a bad entry is warned about, and an empty name too.

  $ printf '\t.text\n\t.global start\nstart:\tnop\n\t.section .debug_vesk_scripts\n' > head.s
  $ { cat head.s; printf '\t.byte 1\n\t.asciz ""\n\t.byte 1\n\t.asciz "s.py"\n\t.byte 2\n\t.asciz "t.py"\n'; } > listed.s
  $ { cat head.s; printf '\t.byte 1\n\t.ascii "u.py"\n'; } > unterminated.s
  $ for p in listed unterminated; do
  >   sparc-qel-elf-as $p.s -o $p.o && sparc-qel-elf-ld -Ttext 0x40000000 -e start -o $p $p.o
  > done
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/listed" -ex "file $PWD/unterminated"
  warning: Empty path in .debug_vesk_scripts
  warning: Missing auto-load scripts referenced in section .debug_vesk_scripts
  of file */listed (glob)
  Use `info auto-load python-scripts [REGEXP]' to list them.
  warning: Invalid entry in .debug_vesk_scripts section
  warning: Non-null-terminated path in .debug_vesk_scripts: u.py
