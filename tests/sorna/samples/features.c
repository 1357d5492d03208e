/* A little of everything that makes a C compiler write different assembly. */
#include <stdarg.h>

struct record { int fields[5]; };

__thread int own_counter;
extern __thread int foreign_counter;
static __thread int hidden_counter = 3;

int table[10] = {1, 2, 3};
int tentative;
static int calls;
const char *greeting = "hello\n";
double scale = 1.5;
long long wide = -5;

int report(int, ...);

float scaled(float x) { return x * 2.5f + scale; }

int dispatch(int x) {
  switch (x) {
  case 0: return report(1);
  case 1: return report(5, greeting);
  case 2: return calls++;
  case 3: return table[x] * x;
  case 4: return own_counter + foreign_counter + hidden_counter++;
  case 5: return report(8, &"abc"[1]);
  default: return x / tentative;
  }
}

int first_argument(int count, ...) {
  va_list arguments;
  va_start(arguments, count);
  int first = va_arg(arguments, int);
  va_end(arguments);
  return first;
}

/* Labels as values, and inline assembly with its own comments, labels and sections. */
static int count_down(int x) {
  static const int steps[] = {0, &&done - &&again};
again:
  __asm__ volatile("1: subcc %0, 1, %0 ! one less\n bg,a 1b; nop\n"
                   ".pushsection .fixups, \"a\"; .word 1b; .popsection"
                   : "+r"(x) : : "cc");
  goto *(&&again + steps[x <= 0]);
done:
  return x;
}

struct record make_record(int x) { return (struct record){{count_down(x)}}; }
int second_field(void) { return make_record(3).fields[1]; }

int other_name(int) __attribute__((alias("dispatch")));
__attribute__((weak)) int replaceable(void) { return 1; }
__attribute__((constructor)) static void start(void) { calls = 1; }
