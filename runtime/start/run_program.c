/* From _start to main and back: constructors before, destructors after. It is linked into crt0.o.
   The C library is optional here, so that a program which needs none links without it. */

typedef void (*routine)(void);

#define OPTIONAL extern __attribute__((weak))
OPTIONAL routine __preinit_array_start[], __preinit_array_end[];
OPTIONAL routine __init_array_start[], __init_array_end[];
OPTIONAL routine __fini_array_start[], __fini_array_end[];
OPTIONAL void _init(void), _fini(void);
OPTIONAL int atexit(routine);
OPTIONAL void exit(int);

int main(int argc, char **argv, char **environment);

/* Names this program in the records of destructors that C++ code registers. */
__attribute__((visibility("hidden"))) void *__dso_handle;

static void run_constructors(void) {
  for (routine *next = __preinit_array_start; next != __preinit_array_end; ++next) (*next)();
  if (_init) _init();
  for (routine *next = __init_array_start; next != __init_array_end; ++next) (*next)();
}

static void run_destructors(void) {
  for (routine *next = __fini_array_end; next != __fini_array_start;) (*--next)();
  if (_fini) _fini();
}

int __run_program(void) {
  static char *nothing[1];
  const int has_library = atexit && exit;

  if (has_library) atexit(run_destructors);
  run_constructors();
  const int status = main(0, nothing, nothing);
  if (!has_library) run_destructors();
  if (exit) exit(status);
  return status;
}
