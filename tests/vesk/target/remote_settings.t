Whether the program under a remote stub may run commands through the host's shell: not unless the user allows it.

  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk -ex 'show remote system-call-allowed' -ex 'set remote system-call-allowed 1' \
  >   -ex 'show remote system-call-allowed' -ex 'set remote system-call-allowed 0' \
  >   -ex 'show remote system-call-allowed'
  Calling host system(3) call from target is not allowed
  Calling host system(3) call from target is allowed
  Calling host system(3) call from target is not allowed

The setting takes a decimal number and nothing else; showing it takes no argument.

  $ vesk -ex 'set remote system-call-allowed 1x'
  Illegal argument for "set remote system-call-allowed" command
  $ vesk -ex 'set remote system-call-allowed'
  Illegal argument for "set remote system-call-allowed" command
  $ vesk -ex 'show remote system-call-allowed now'
  Garbage after "show remote system-call-allowed" command: `now'
  $ vesk -ex 'help set remote system-call-allowed' -ex 'help show remote system-call-allowed'
  Set if the host system(3) call is allowed for the target.
  Show if the host system(3) call is allowed for the target.

Before any connection no layer can give the OS tables or start a program; the session goes on.

  $ vesk -ex 'info os' -ex 'run' -ex 'echo still here\n'
  Don't know how to get OS data.  Try "help target".
  Don't know how to run.  Try "help target".
  still here

Comparing the program's sections with the target's memory needs a program; without a stub that keeps checksums
there is nothing to ask.

  $ vesk -ex 'help compare-sections' -ex 'compare-sections'
  Compare section data on target to the exec file.
  Argument is a single section name (default: all loaded sections).
  command cannot be used without an exec file
  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs prog.c -o prog
  $ vesk prog -ex 'compare-sections .text'
  You can't do that when your target is `exec'
