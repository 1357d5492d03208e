Run control's settings and their show texts. Without a target that can lock the scheduler or run backwards, those
settings refuse and keep their values; displaced stepping at auto follows non-stop mode.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show displaced-stepping' -ex 'set non-stop on' \
  >   -ex 'show displaced-stepping' -ex 'set displaced-stepping off' -ex 'show displaced-stepping' \
  >   -ex 'set exec-direction reverse' -ex 'show exec-direction' -ex 'set scheduler-locking step' \
  >   -ex 'show scheduler-locking' -ex 'set disable-randomization off' -ex 'show disable-randomization'
  Debugger's willingness to use displaced stepping to step over breakpoints is auto (currently off).
  Debugger's willingness to use displaced stepping to step over breakpoints is auto (currently on).
  Debugger's willingness to use displaced stepping to step over breakpoints is off.
  Target does not support this operation.
  Forward.
  Target 'None' cannot support this command.
  Mode for locking scheduler during execution is "off".
  Disabling randomization of debuggee's virtual address space is unsupported on
  this platform.
  Disabling randomization of debuggee's virtual address space is unsupported on
  this platform.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set follow-fork-mode child' -ex 'show follow-fork-mode' \
  >   -ex 'set follow-exec-mode new' -ex 'show follow-exec-mode' -ex 'show detach-on-fork' -ex 'show step-mode' \
  >   -ex 'show schedule-multiple' -ex 'set stop-on-solib-events 1' -ex 'show stop-on-solib-events' \
  >   -ex 'set debug infrun 2' -ex 'show debug infrun' -ex 'show debug displaced' -ex 'set follow-fork-mode sideways'
  Debugger response to a program call of fork or vfork is "child".
  Follow exec mode is "new".
  Whether vesk will detach the child of a fork is on.
  Mode of the step operation is off.
  Resuming the execution of threads of all processes is off.
  Stopping for shared library events is 1.
  Inferior debugging is 2.
  Displace stepping debugging is off.
  Undefined item: "sideways".

Observer mode takes away the permissions to change the program and turns non-stop mode on; giving a permission back
by hand ends it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set observer on' -ex 'show observer' -ex 'show non-stop' \
  >   -ex 'show may-insert-breakpoints' -ex 'show may-write-memory' -ex 'set may-insert-breakpoints on' \
  >   -ex 'show observer'
  Observer mode is on.
  Controlling the inferior in non-stop mode is on.
  Permission to insert breakpoints in the target is off.
  Permission to write into target memory is off.
  Observer mode is now off.
  Observer mode is off.

The board's stub resumes only the threads it is told to, so there the scheduler can be locked.

  $ printf 'int main(void) { return 0; }\n' > prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'target remote | leon3-monitor prog' -ex 'set scheduler-locking step' \
  >   -ex 'show scheduler-locking' -ex 'set scheduler-locking on' -ex 'show scheduler-locking' prog 2>&1 | sed 1d
  Mode for locking scheduler during execution is "step".
  Mode for locking scheduler during execution is "on".

There is no stop command, only its help: it is a place for a hook.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'stop' -ex 'help stop'
  There is no `stop' command, but you can set a hook on `stop'.
  This allows you to set a list of commands to be run each time execution
  of the program stops.

At a terminal, observer mode says when it changes.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send set observer on\n
  > expect (vesk) 
  > send set observer off\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q < steps
  (vesk) 
  set observer on
  Observer mode is now on.
  (vesk) 
  set observer off
  Observer mode is now off.
  (vesk) 
  exit 0
