SystemTap probes that <sys/sdt.h> writes into a program: "info probes" lists them, breakpoints and tracepoints take
them as locations, and on the board the program stops there. This architecture does not say how a probe's
arguments are written, so every probe has none, as the debugger warns once.

  $ mkdir -p inc/sys && for header in $(find /usr/include -path '*/sys/sdt*.h'); do ln -s $header inc/sys/; done
  $ cat > prog.c <<'END'
  > #define _SDT_HAS_SEMAPHORES 1
  > #include <sys/sdt.h>
  > unsigned short demo_tick_semaphore __attribute__((section(".probes")));
  > unsigned short demo_done_semaphore __attribute__((section(".probes")));
  > int watched;
  > int main(void) {
  >   int i;
  >   for (i = 0; i < 2; i++) {
  >     if (demo_tick_semaphore)
  >       watched++;
  >     STAP_PROBE1(demo, tick, i);
  >   }
  >   STAP_PROBE(demo, done);
  >   return watched;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -Iinc -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog "$@" 2>&1 | sed -E "s|$PWD/||; s/0x4000[0-9a-f]{4}/0x4000..../g; s/ +$//"; }

The listing, whole or chosen by provider, name and object; a probe with a semaphore shows its address.

  $ vesk -ex 'info probes' -ex 'info probes stap demo ti' -ex 'info probes all demo tick nosuch' \
  >   -ex 'info probes stap [' -ex 'info probes nosuch' -ex 'set debug stap-expression 2' -ex 'show debug stap-expression'
  Provider Name Where      Semaphore  Object
  demo     done 0x4000.... 0x4000.... prog
  demo     tick 0x4000.... 0x4000.... prog
  Provider Name Where      Semaphore  Object
  demo     tick 0x4000.... 0x4000.... prog
  No probes matched.
  Invalid provider regexp: Invalid regular expression
  Undefined info probes command: "nosuch".  Try "help info probes".
  SystemTap Probe expression debugging is 2.

Probe locations, and what they refuse. A probe that the program lacks may wait for a library that has it; a
keyword with nothing after it is no probe location at all.

  $ vesk -ex 'break -probe-stap demo:tick' -ex 'tbreak -p done' -ex 'break -probe prog:demo:tick' \
  >   -ex 'trace -pstap tick' -ex 'info breakpoints' -ex 'break -p :tick' -ex 'break -probe-stap demo::' \
  >   -ex 'break -p lib.so:demo:tick' -ex 'break -p' -ex 'print $_probe_argc'
  Breakpoint 1 at 0x4000....
  Temporary breakpoint 2 at 0x4000....
  Breakpoint 3 at 0x4000....
  Tracepoint 4 at 0x4000....
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... -probe-stap demo:tick
  2       breakpoint     del  y   0x4000.... -p done
  3       breakpoint     keep y   0x4000.... -probe prog:demo:tick
  4       tracepoint     keep y   0x4000.... -pstap tick
  \tnot installed on target (esc)
  invalid provider name
  no probe name specified
  No probe matching objfile=`lib.so', provider=`demo', name=`tick'
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  Function "-p" not defined.
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  No frame selected

On the board the program stops at the probe. While the breakpoint is in, the probe's semaphore is raised, so the
program sees that someone watches it.

  $ vesk -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'break -probe-stap demo:tick' -ex 'continue' \
  >   -ex 'print $_probe_argc' -ex 'print $_probe_argc' -ex 'print $_probe_arg0' -ex 'print $_probe_arg12' \
  >   -ex 'continue' -ex 'print watched' -ex 'delete' -ex 'break -p done' -ex 'continue' -ex 'print $_probe_arg11' \
  >   -ex 'delete' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000....
  
  Breakpoint 1, 0x4000.... in main () at prog.c:11
  11\t    STAP_PROBE1(demo, tick, i); (esc)
  warning: The SystemTap SDT probe support is not fully implemented on this target;
  you will not be able to inspect the arguments of the probes.
  Please report a bug against VESK requesting a port to this target.
  $1 = 0
  $2 = 0
  Invalid probe argument 0 -- probe has 0 arguments available
  $3 = void
  
  Breakpoint 1, 0x4000.... in main () at prog.c:11
  11\t    STAP_PROBE1(demo, tick, i); (esc)
  $4 = 2
  Breakpoint 2 at 0x4000....
  
  Breakpoint 2, 0x4000.... in main () at prog.c:13
  13\t  STAP_PROBE(demo, done); (esc)
  Invalid probe argument 11 -- probe has 0 arguments available
  [Inferior 1 (process 1) exited with code 02]

Tracepoint conditions and actions compile the variables to agent bytecode at the probe they are placed at.

  $ vesk -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'break -probe-stap demo:tick' -ex 'continue' \
  >   -ex 'maint agent -at *$pc, $_probe_argc' -ex 'maint agent -at *$pc, $_probe_arg0' \
  >   -ex 'maint agent -at main, $_probe_argc' | tail -n 6 | sed -E 's/4000[0-9a-f]{4}$/4000..../'
  Reg mask: 00
    0  const8 0
    2  pop
    3  end
  Invalid probe argument 0 -- probe has 0 arguments available
  No SystemTap probe at PC 0x000000004000....

Away from a probe the variables say so.

  $ vesk -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'break main' -ex 'continue' -ex 'print $_probe_argc' \
  >   | tail -n 1 | sed -E 's/4000[0-9a-f]{4}$/4000..../'
  No SystemTap probe at PC 0x000000004000....

C++ exception catchpoints stop at the run time's probes, "libtesselxx" named "throw", "rethrow" and "catch", where it
has them. The exception's type and "$_exception" come from the probe's arguments, which this architecture cannot
read: a type pattern then cannot be tested, and the stop stands.

  $ cat > throw.c <<'END'
  > #include <sys/sdt.h>
  > struct type_info { const char *name; };
  > struct type_info int_info = {"i"};
  > int thrown;
  > void raise_it(int *object, struct type_info *info) {
  >   STAP_PROBE2(libtesselxx, throw, object, info);
  > }
  > int main(void) {
  >   thrown = 7;
  >   raise_it(&thrown, &int_info);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -Iinc -g -O0 throw.c -o throw
  $ sparc-qel-elf-vesk -nx -q -batch throw -ex 'catch throw int' -ex 'info breakpoints' -ex 'print $_exception' \
  >   -ex 'target remote | leon3-monitor throw 2>/dev/null' -ex 'continue' -ex 'print $_exception' -ex 'continue' 2>&1 \
  >   | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Catchpoint 1 (throw)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... exception throw
  \tmatching: int (esc)
  No frame selected
  0x00000000 in ?? ()
  warning: The SystemTap SDT probe support is not fully implemented on this target;
  you will not be able to inspect the arguments of the probes.
  Please report a bug against VESK requesting a port to this target.
  C++ exception catchpoint has too few arguments
  Catchpoint 1 (exception thrown), 0x4000.... in raise_it (object=0x4000.... <thrown>, info=0x4000.... <int_info>) at throw.c:6
  6\t  STAP_PROBE2(libtesselxx, throw, object, info); (esc)
  C++ exception catchpoint has too few arguments
  [Inferior 1 (process 1) exited normally]
