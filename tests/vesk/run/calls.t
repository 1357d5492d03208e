Calls into the program need a program that runs; their settings say how a call that goes wrong ends.

  $ printf 'int twice(int x) { return 2 * x; }\nint main(void) { return twice(3); }\n' > calls.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 calls.c -o calls
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'print twice(2)' -ex 'call twice(2)' -ex 'show unwindonsignal' \
  >   -ex 'show coerce-float-to-double' -ex 'show unwind-on-terminating-exception' -ex 'set unwindonsignal on' \
  >   -ex 'show unwindonsignal' calls
  You can't do that without a process to debug.
  You can't do that without a process to debug.
  Unwinding of stack if a signal is received while in a call dummy is off.
  Coercion of floats to doubles when calling functions is on.
  Unwind stack if a C++ exception is unhandled while in a call dummy is on.
  Unwinding of stack if a signal is received while in a call dummy is on.
