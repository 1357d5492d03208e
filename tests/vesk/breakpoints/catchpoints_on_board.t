Catchpoints on the board. The board's stub reports no forks, execs or system calls, and the SPARC architecture has
no system-call numbering: a fork catchpoint is made, and disabled with a warning once the target refuses it; a
system-call catchpoint is refused at once. Exception catchpoints are code breakpoints on the run time's throw and
catch functions, pending while the program has none; signal catchpoints stop at the signals they name.

  $ cat > prog.c <<'END'
  > /* Stands in for the C++ run time's throw, which this program calls as a C++ throw would. */
  > void __cxa_throw(void *object, void *type_info, void (*destructor)(void *)) {
  >   (void)object; (void)type_info; (void)destructor;
  > }
  > int thrown;
  > int main(void) {
  >   __cxa_throw(&thrown, 0, 0);
  >   __asm__ volatile(".word 0");
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }
  $ cat > session.vesk <<'END'
  > file prog
  > catch fork
  > catch signal SIGILL
  > catch throw
  > tcatch catch
  > info breakpoints
  > target remote | leon3-monitor prog
  > continue
  > continue
  > info breakpoints
  > END
  $ vesk -ex 'catch syscall' -ex 'catch syscall 4' -x session.vesk
  The feature 'catch syscall' is not supported on this architecture yet.
  The feature 'catch syscall' is not supported on this architecture yet.
  Catchpoint 1 (fork)
  Catchpoint 2 (signal SIGILL)
  Catchpoint 3 (throw)
  Temporary catchpoint 4 (catch)
  Num     Type           Disp Enb Address    What
  1       catchpoint     keep y              fork
  2       catchpoint     keep y              signal "SIGILL" 
  3       breakpoint     keep y   0x4000.... exception throw
  4       breakpoint     del  y   <PENDING>  exception catch
  0x00000000 in ?? ()
  warning: Error inserting catchpoint 1: Your system does not support this type
  of catchpoint.
  Catchpoint 3 (exception thrown), __cxa_throw (object=0x4000.... <thrown>, type_info=0x0, destructor=0x0) at prog.c:4
  4\t} (esc)
  
  Catchpoint 2 (signal SIGILL), 0x4000.... in main () at prog.c:7
  7\t  __cxa_throw(&thrown, 0, 0); (esc)
  Num     Type           Disp Enb Address    What
  1       catchpoint     keep n              fork
  2       catchpoint     keep y              signal "SIGILL" 
  \tcatchpoint already hit 1 time (esc)
  3       breakpoint     keep y   0x4000.... exception throw
  \tbreakpoint already hit 1 time (esc)
  4       breakpoint     del  y   <PENDING>  exception catch

A condition that does not read at the run time's throw function is refused, and no catchpoint is made.

  $ vesk -ex 'file prog' -ex 'catch throw if nosuch' -ex 'catch throw if object != 0' -ex 'info breakpoints'
  No symbol "nosuch" in current context.
  Catchpoint 1 (throw)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... exception throw
  \tstop only if object != 0 (esc)

They are saved as commands that make them again; a temporary fork catchpoint comes back permanent, a temporary
library catchpoint stays temporary, and an exception catchpoint's type pattern is not written.

  $ vesk -ex 'tcatch fork' -ex 'catch vfork if 1' -ex 'tcatch load libm' -ex 'catch unload' \
  >   -ex 'catch signal SIGSEGV 14' -ex 'catch signal all' -ex 'tcatch throw std::.*' -ex 'save breakpoints saved' \
  >   > /dev/null
  $ cat saved
  catch fork
  catch vfork
    condition $bpnum 1
  tcatch load libm
  catch unload
  catch signal SIGSEGV SIGALRM
  catch signal all
  tcatch throw
