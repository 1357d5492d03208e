/* Runs the older .ctors and .dtors lists, from _init and _fini. This file marks their starts and crtend.S their ends.
 */

typedef void (*routine)(void);

__attribute__((used, section(".ctors"))) static routine constructors_start = (routine)-1;
__attribute__((used, section(".dtors"))) static routine destructors_start = (routine)-1;

/* The compiler must not know that the walk leaves the one word that it can see. */
static routine *after(routine *start) {
  __asm__("" : "+r"(start));
  return start + 1;
}

__attribute__((used)) static void run_constructors(void) {
  routine *first = after(&constructors_start), *end = first;
  while (*end) ++end;
  while (end != first) (*--end)();
}

__attribute__((used)) static void run_destructors(void) {
  for (routine *next = after(&destructors_start); *next; ++next) (*next)();
}

__asm__(".pushsection .init, \"ax\", @progbits\n call run_constructors\n nop\n .popsection\n"
        ".pushsection .fini, \"ax\", @progbits\n call run_destructors\n nop\n .popsection\n");
