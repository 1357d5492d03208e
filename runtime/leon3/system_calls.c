/* What the C library asks of an operating system, on a board that has a console and memory and nothing else.
   All are weak, so that a program can bring its own. */
#include "console.h"

#include <errno.h>
#include <stddef.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/times.h>

#define REPLACEABLE __attribute__((weak))

extern char _end[], __heap_end[];
enum { only_process = 1 };

static int fail(int error) {
  errno = error;
  return -1;
}

static int is_console(int descriptor) { return descriptor >= 0 && descriptor <= 2; }

REPLACEABLE void _exit(int status) {
  register int result __asm__("o0") = status;
  for (;;) __asm__ volatile("ta 0" : : "r"(result));
}

REPLACEABLE void *_sbrk(ptrdiff_t increment) {
  static size_t used;
  const size_t wanted = used + increment;
  if (wanted > (size_t)(__heap_end - _end)) return (void *)fail(ENOMEM);
  char *const block = _end + used;
  used = wanted;
  return block;
}

REPLACEABLE int _write(int descriptor, const void *data, size_t size) {
  if (!is_console(descriptor)) return fail(EBADF);
  for (size_t i = 0; i < size; ++i) __console_put(((const char *)data)[i]);
  return size;
}

REPLACEABLE int _read(int descriptor, void *data, size_t size) {
  if (!is_console(descriptor)) return fail(EBADF);
  if (size == 0) return 0;
  *(char *)data = __console_get();
  return 1;
}

REPLACEABLE int _fstat(int descriptor, struct stat *status) {
  if (!is_console(descriptor)) return fail(EBADF);
  *status = (struct stat){.st_mode = S_IFCHR};
  return 0;
}

REPLACEABLE int _isatty(int descriptor) {
  if (!is_console(descriptor)) errno = EBADF;
  return is_console(descriptor);
}

REPLACEABLE int _close(int descriptor) { return is_console(descriptor) ? 0 : fail(EBADF); }
REPLACEABLE off_t _lseek(int descriptor, off_t offset, int from) {
  return fail(is_console(descriptor) ? ESPIPE : EBADF);
}

REPLACEABLE int _getpid(void) { return only_process; }

/* A signal that nothing catches ends the program with the status that a shell would show. */
REPLACEABLE int _kill(int process, int signal) {
  if (process != only_process) return fail(ESRCH);
  if (signal != 0) _exit(128 + signal);
  return 0;
}

/* There are no files, no clock and no other processes. */
REPLACEABLE int _open(const char *name, int flags, int mode) { return fail(ENOENT); }
REPLACEABLE int _stat(const char *name, struct stat *status) { return fail(ENOENT); }
REPLACEABLE int _link(const char *from, const char *to) { return fail(ENOENT); }
REPLACEABLE int _unlink(const char *name) { return fail(ENOENT); }
REPLACEABLE int _mkdir(const char *name, int mode) { return fail(ENOSYS); }
REPLACEABLE int _fcntl(int descriptor, int command, int argument) { return fail(ENOSYS); }
REPLACEABLE int _gettimeofday(struct timeval *time, void *zone) { return fail(ENOSYS); }
REPLACEABLE clock_t _times(struct tms *times) { return fail(ENOSYS); }
REPLACEABLE int _fork(void) { return fail(ENOSYS); }
REPLACEABLE int _execve(const char *name, char *const *arguments, char *const *environment) { return fail(ENOSYS); }
REPLACEABLE int _wait(int *status) { return fail(ECHILD); }
