Ada is one of the languages that "set language" accepts, with its own settings under "set ada".

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk -ex 'set language ada' -ex 'show language'
  The current source language is "ada".
  $ vesk -ex 'set ada' | head -3
  "set ada" must be followed by the name of a setting.
  List of set ada subcommands:
  
  $ vesk -ex 'set ada trust-PAD-over-XVS off' -ex 'show ada'
  trust-PAD-over-XVS:  Whether an optimization trusting PAD types over XVS types is activated is off.

A program is Ada when it has the run time's elaboration routine "adainit", even when its main unit says nothing of
its language.

  $ cat > prog.c <<'END'
  > void adainit(void) {}
  > int main(void) { adainit(); return 0; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -O0 prog.c -o prog
  $ vesk prog -ex 'show language'
  The current source language is "auto; currently ada".

The catchpoints of Ada exceptions take an exception name (or "unhandled") and a condition; their words are checked
before anything is looked up.

  $ vesk -ex 'catch exception a b' -ex 'catch exception if' -ex 'catch exception if  ' -ex 'catch assert junk' \
  >   -ex 'catch assert if' -ex 'catch exception'
  Junk at end of expression
  Condition missing after `if' keyword
  Condition missing after `if' keyword
  Junk at end of arguments.
  condition missing after `if' keyword
  Unable to insert catchpoint.  Is this an Ada main program?

A program without the run time's hooks cannot have them.

  $ vesk prog -ex 'catch exception' -ex 'tcatch assert'
  Unable to insert catchpoint. Try to start the program first.
  Unable to insert catchpoint. Try to start the program first.
