/* The C library, the start files and the window handlers, as an ordinary program meets them. */
#include "check.h"

#include <complex.h>
#include <errno.h>
#include <math.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <wctype.h>

/* Multiplying by this volatile hides the operands from the compiler, so the results are worked out
   at run time instead of being folded. */
static volatile int one = 1;
static int zeroed[100];

/* Holds a value across the call, so that each of the windows is stored and loaded again. */
__attribute__((noinline)) static unsigned nested_sum(unsigned depth) {
  volatile unsigned mine = depth;
  /* The addition comes after the call, so every frame stays open. Depth 10000 gives 10000 * 10001
     / 2 = 50005000. */
  return depth == 0 ? 0 : nested_sum(depth - 1) * one + mine;
}

static jmp_buf way_out;

__attribute__((noinline)) static int leave_from(int depth) {
  if (depth == 0) longjmp(way_out, 42);
  /* The addition is never reached, since the innermost call jumps away, but it rules out a tail
     call and so leaves depth + 1 frames for longjmp to drop. */
  return leave_from(depth - 1) + one;
}

__attribute__((noinline)) static int jump_over(int depth) {
  /* setjmp first returns 0, which starts the descent, then 42 when longjmp comes back here. */
  const int value = setjmp(way_out);
  return value != 0 ? value : leave_from(depth);
}

static void check_windows(void) {
  CHECK(nested_sum(10000) == 50005000);
  for (int depth = 0; depth < 20; ++depth) CHECK(jump_over(depth) == 42);
}

static void check_formats(void) {
  char text[100];
  snprintf(text, sizeof text, "%.3f %e %g %a", 2.0 / 3, 1e100, 0.0001, 0.75);
  CHECK(strcmp(text, "0.667 1.000000e+100 0.0001 0x1.8p-1") == 0);
  snprintf(text, sizeof text, "%lld %llx %zu %hhd", -9223372036854775807LL - 1, 0x123456789abcdefULL, sizeof text, 257);
  CHECK(strcmp(text, "-9223372036854775808 123456789abcdef 100 1") == 0);

  long long number = 0;
  double fraction = 0;
  CHECK(sscanf("12345678901234 0.1", "%lld %lf", &number, &fraction) == 2);
  CHECK(number == 12345678901234 && fraction == 0.1);
}

static void check_wide_characters(void) {
  CHECK(towctrans(L'a', wctrans("toupper")) == L'A' && towctrans(L'B', wctrans("tolower")) == L'b');
  CHECK(towupper(L'z') == L'Z' && towctrans(L'1', wctrans("toupper")) == L'1' && iswalpha(L'q') && !iswdigit(L'q'));
}

/* The difference can't overflow for the values sorted here, 0 to 1008. */
static int ascending(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }

static void check_heap_and_sorting(void) {
  enum { count = 1009 };
  int *numbers = malloc(count * sizeof *numbers);
  /* 37 and 1009 share no factor, so the remainders are 0 to 1008, once each and out of order;
     after sorting, numbers[i] must be i. */
  for (int i = 0; i < count; ++i) numbers[i] = i * 37 * one % count;
  numbers = realloc(numbers, 100 * count * sizeof *numbers);
  qsort(numbers, count, sizeof *numbers, ascending);
  for (int i = 0; i < count; ++i) CHECK(numbers[i] == i);
  free(numbers);

  /* The volatile pointer and the volatile read of errno make the compiler perform the call and
     look at its outcome; 1 GiB is expected to be refused. */
  void *volatile too_large = malloc(1 << 30);
  CHECK(too_large == NULL && *(volatile int *)&errno == ENOMEM);
}

static int near(double value, double expected) { return fabs(value - expected) < 1e-15; }

static void check_mathematics(void) {
  CHECK(sqrt(2.0 * one) == M_SQRT2);
  CHECK(near(sin(M_PI / 6 * one), 0.5));
  CHECK(near(exp(one), M_E));
  CHECK(pow(2.0 * one, 62) == 0x1p62);
  CHECK(floorf(-2.5f * one) == -3);
  volatile double complex a = 1 + 2 * I, b = 3 - 4 * I;
  CHECK(a * b == 11 + 2 * I && (11 + 2 * I) / b == a);
}

static void check_integer_helpers(void) {
  volatile int a = -1000000007, b = 12345;
  CHECK(a / b == -81004 && a % b == -5627 && (unsigned)a / b == 266907 && (unsigned)a % b == 374);
  CHECK((long long)a * b == -12345000086415 && (unsigned long long)(unsigned)a * (unsigned)a == 10856809435580009521u);
  volatile long long c = -0x123456789abcdef, d = 0x10000001;
  CHECK(c / d == -305419895 && c % d == -125269880 && c * d == -0x789abcdef0000000 + c);
  /* Right shifts of negative numbers round down: 0x123456789abcdef >> 36 is 0x123456 with bits
     lost, so c gives -0x123457. */
  CHECK(c >> (36 * one) == -0x123457 && (unsigned long long)c >> (60 * one) == 15 && d << (35 * one) == 0x8000000800000000);
}

/* Lower priorities run earlier, so 101 prints before 102 though it is defined after it. */
__attribute__((constructor(102))) static void second(void) { puts("second constructor"); }
__attribute__((constructor(101))) static void first(void) { puts("first constructor"); }
__attribute__((destructor)) static void last(void) { printf("destructor, without a newline until the end"); }
static void at_exit(void) { puts("at exit"); }

int main(void) {
  atexit(at_exit);
  CHECK(zeroed[99 * one] == 0);
  check_windows();
  check_formats();
  check_wide_characters();
  check_heap_and_sorting();
  check_mathematics();
  check_integer_helpers();
  puts("main");
  /* Success is 40 rather than 0, so the status also shows that main's value reached the exit. */
  return 40 + failures;
}
