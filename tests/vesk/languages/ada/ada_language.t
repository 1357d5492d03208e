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

The run time names the main subprogram: listing starts there, in any language, and the name the run time gives
finds it.

  $ cat > named.c <<'END'
  > void adainit(void) {}
  > const char __ombrin_ada_main_program_name[] = "_ada_hello";
  > int done;
  > void _ada_hello(void);
  > int main(void) {
  >   adainit();
  >   _ada_hello();
  >   return 0;
  > }
  > /* The main subprogram. */
  > void _ada_hello(void) {
  >   done = 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S named.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > named.s
  $ sparc-qel-elf-pelk -specs=leon3.specs named.s -o named
  $ vesk named -ex 'list' | head -1
  3\tint done; (esc)
  $ vesk named -ex 'set language c' -ex 'list' | head -1
  3\tint done; (esc)
  $ vesk named -ex 'info address _ada_hello' -ex 'whatis _ada_hello' | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../'
  Symbol "hello" is a function at address 0x4000.....
  type = void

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
