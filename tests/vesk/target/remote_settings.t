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

A stub of several processes may stop in a process the debugger has not seen: it gets a program record of its own,
the thread list shows a thread of each process, and quitting detaches each process in turn.

  $ stub="target extended-remote | python3 $TESTDIR/second_process_stub.py"
  $ vesk -ex "$stub" -ex continue -ex 'info threads' -ex 'info inferiors' -ex quit | grep -v '^$'
  0x00000000 in ?? ()
  [New Thread 2457.1]
  [Switching to Thread 2457.1]
  0x00000000 in ?? ()
  Program received signal SIGTRAP, Trace/breakpoint trap.
  0x00000000 in ?? ()
    Id   Target Id         Frame 
  * 2    Thread 2457.1     0x00000000 in ?? ()
    1    Thread 1.1        0x00000000 in ?? ()
    Num  Description       Executable        
  * 2    process 2457                        
    1    process 1                           
  A debugging session is active.
  \tInferior 2 [process 2457] will be detached. (esc)
  \tInferior 1 [process 1] will be detached. (esc)
  Quit anyway? (y or n) [answered Y; input not from terminal]
  stub: process 999 detached
  stub: process 1 detached
