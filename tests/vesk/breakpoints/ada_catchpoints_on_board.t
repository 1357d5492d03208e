Ada exception catchpoints stop in the run time's hooks, report the exception by the name the run time stores, and
show the first frame of the program's own code. The run time here is C in a file named as the run time's files are,
and every unit's debugging information says Ada.

  $ cat > a-except.adb <<'END'
  > struct exception_data { int not_handled; const char *full_name; };
  > typedef struct exception_data exception;
  > exception constraint_error = {0, "CONSTRAINT_ERROR"};
  > exception program_error = {0, "PROGRAM_ERROR"};
  > void __ombrin_debug_raise_exception(exception *e) { (void)e; }
  > void __ombrin_unhandled_exception(exception *e) { (void)e; }
  > void __ombrin_debug_raise_assert_failure(void) {}
  > END
  $ cat > main.c <<'END'
  > struct exception_data { int not_handled; const char *full_name; };
  > typedef struct exception_data exception;
  > extern exception constraint_error;
  > exception pck__my_error = {0, "PCK.MY_ERROR"};
  > void __ombrin_debug_raise_exception(exception *e);
  > void __ombrin_unhandled_exception(exception *e);
  > void __ombrin_debug_raise_assert_failure(void);
  > void adainit(void) {}
  > void raise_it(exception *e) {
  >   __ombrin_debug_raise_exception(e);
  > }
  > int main(void) {
  >   adainit();
  >   raise_it(&constraint_error);
  >   raise_it(&pck__my_error);
  >   __ombrin_debug_raise_assert_failure();
  >   __ombrin_unhandled_exception(&pck__my_error);
  >   return 0;
  > }
  > END
  $ for f in a-except.adb main.c; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -x c -S $f -o - \
  >     | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > ${f%.*}.s
  > done
  $ sparc-qel-elf-pelk -specs=leon3.specs a-except.s main.s -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch prog -ex 'target remote | leon3-monitor prog 2>/dev/null' "$@" 2>&1 \
  >   | tail -n +2 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'; }

Every exception, then only the one named; the hook's frame in a-except.adb is passed over.

  $ vesk -ex 'catch exception' -ex 'continue' -ex 'continue' -ex 'info breakpoints'
  Catchpoint 1: all Ada exceptions
  
  Catchpoint 1, CONSTRAINT_ERROR at 0x4000.... in raise_it (e=0x4000.... <constraint_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  
  Catchpoint 1, PCK.MY_ERROR at 0x4000.... in raise_it (e=0x4000.... <pck__my_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... all Ada exceptions
  \tbreakpoint already hit 2 times (esc)
  $ vesk -ex 'catch exception pck.my_error' -ex 'catch exception nosuch' -ex 'continue' -ex 'info breakpoints'
  Catchpoint 1: `pck.my_error' Ada exception
  Catchpoint 2: `nosuch' Ada exception
  warning: failed to reevaluate internal exception condition for catchpoint 2: No definition of "nosuch" in current context.
  
  Catchpoint 2, CONSTRAINT_ERROR at 0x4000.... in raise_it (e=0x4000.... <constraint_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... `pck.my_error' Ada exception
  2       breakpoint     keep y   0x4000.... `nosuch' Ada exception
  \tbreakpoint already hit 1 time (esc)

The internal condition of a named catchpoint is Ada whatever the current language, and the catchpoints work
again in a second run of the program, after the first one ended. That the language chosen is not the frame's is
said once.

  $ vesk -ex 'set language c' -ex 'catch exception pck.my_error' -ex 'catch exception unhandled' -ex 'continue' \
  >   -ex 'continue' -ex 'continue' -ex 'target remote | leon3-monitor prog 2>/dev/null' -ex 'continue' -ex 'continue'
  Catchpoint 1: `pck.my_error' Ada exception
  Catchpoint 2: unhandled Ada exceptions
  
  Catchpoint 1, PCK.MY_ERROR at 0x4000.... in raise_it (e=0x4000.... <pck__my_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  Warning: the current language does not match this frame.
  
  Catchpoint 2, unhandled PCK.MY_ERROR at 0x4000.... in main () at main.c:17
  17\t  __ombrin_unhandled_exception(&pck__my_error); (esc)
  [Inferior 1 (process 1) exited normally]
  0x00000000 in ?? ()
  
  Catchpoint 1, PCK.MY_ERROR at 0x4000.... in raise_it (e=0x4000.... <pck__my_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  
  Catchpoint 2, unhandled PCK.MY_ERROR at 0x4000.... in main () at main.c:17
  17\t  __ombrin_unhandled_exception(&pck__my_error); (esc)

A standard exception is compared with the run time's own; assertions and unhandled exceptions have their hooks.

  $ vesk -ex 'catch exception constraint_error' -ex 'tcatch assert' -ex 'catch exception unhandled' \
  >   -ex 'continue' -ex 'continue' -ex 'continue' -ex 'save breakpoints saved' -ex 'info breakpoints'
  Catchpoint 1: `constraint_error' Ada exception
  Temporary catchpoint 2: failed Ada assertions
  Catchpoint 3: unhandled Ada exceptions
  
  Catchpoint 1, CONSTRAINT_ERROR at 0x4000.... in raise_it (e=0x4000.... <constraint_error>) at main.c:10
  10\t  __ombrin_debug_raise_exception(e); (esc)
  
  Temporary catchpoint 2, failed assertion at 0x4000.... in main () at main.c:16
  16\t  __ombrin_debug_raise_assert_failure(); (esc)
  
  Catchpoint 3, unhandled PCK.MY_ERROR at 0x4000.... in main () at main.c:17
  17\t  __ombrin_unhandled_exception(&pck__my_error); (esc)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x4000.... `constraint_error' Ada exception
  \tbreakpoint already hit 1 time (esc)
  3       breakpoint     keep y   0x4000.... unhandled Ada exceptions
  \tbreakpoint already hit 1 time (esc)
  $ cat saved
  catch exception constraint_error
  catch exception unhandled

An older run time has other hooks; a program loaded in place of another has its hooks looked up afresh. There the
name of an unhandled exception is read in the frame that raised it.

  $ cat > a-exexda.adb <<'END'
  > struct exception_data { int not_handled; const char *full_name; };
  > typedef struct exception_data exception;
  > exception constraint_error = {0, "CONSTRAINT_ERROR"};
  > void __ombrin_unhandled_exception(exception *e) { (void)e; }
  > void notify(exception *e) { __ombrin_unhandled_exception(e); }
  > void propagate(exception *e) { notify(e); }
  > void __ombrin_raise_nodefer_with_msg(exception *e) {
  >   exception *id = e;
  >   propagate(id);
  > }
  > void system__assertions__raise_assert_failure(void) {}
  > END
  $ cat > old.c <<'END'
  > struct exception_data;
  > extern struct exception_data constraint_error;
  > void __ombrin_raise_nodefer_with_msg(struct exception_data *id);
  > void adainit(void) {}
  > int main(void) {
  >   adainit();
  >   __ombrin_raise_nodefer_with_msg(&constraint_error);
  >   return 0;
  > }
  > END
  $ for f in a-exexda.adb old.c; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -x c -S $f -o - \
  >     | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > ${f%.*}.s
  > done
  $ sparc-qel-elf-pelk -specs=leon3.specs a-exexda.s old.s -o old
  $ sparc-qel-elf-vesk -nx -q -batch prog -ex 'catch exception' -ex 'delete' -ex 'file old' -ex 'catch exception' \
  >   -ex 'catch exception unhandled' -ex 'target remote | leon3-monitor old 2>/dev/null' -ex 'continue' \
  >   -ex 'continue' 2>&1 | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  Catchpoint 1: all Ada exceptions
  Catchpoint 2: all Ada exceptions
  Catchpoint 3: unhandled Ada exceptions
  0x00000000 in ?? ()
  
  Catchpoint 2, CONSTRAINT_ERROR at 0x4000.... in main () at old.c:7
  7\t  __ombrin_raise_nodefer_with_msg(&constraint_error); (esc)
  
  Catchpoint 3, unhandled CONSTRAINT_ERROR at 0x4000.... in main () at old.c:7
  7\t  __ombrin_raise_nodefer_with_msg(&constraint_error); (esc)

"info exceptions" lists the standard exceptions first, then the program's own in name order.

  $ vesk -ex 'info exceptions' -ex 'info exceptions my_' -ex 'info exceptions nothing' -ex 'info exceptions ['
  All defined Ada exceptions:
  constraint_error: 0x4000....
  program_error: 0x4000....
  pck.my_error: 0x4000....
  All Ada exceptions matching regular expression "my_":
  pck.my_error: 0x4000....
  All Ada exceptions matching regular expression "nothing":
  invalid regular expression: Invalid regular expression
