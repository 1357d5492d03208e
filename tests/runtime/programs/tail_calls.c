/* Calls in tail position, which the compiler may make as jumps: each callee must come back to its caller's caller,
   from a function with a register window of its own or without one, through a pointer or to a name. */
#include <stdio.h>

#define OWN_CALL __attribute__((noinline))

struct pair {
  int first, second;
};

OWN_CALL int twice(int x) { return x * 2; }

/* Needs no register window: the call is its last instruction. */
OWN_CALL int f(int x) { return twice(x + 1); }

/* Has one, for the value it keeps across its first call. */
OWN_CALL int after_a_call(int x) {
  const int y = twice(x);
  return twice(y + 1);
}

OWN_CALL int through(int (*function)(int), int x) { return function(x - 1); }

OWN_CALL double halve(double x) { return x / 2; }
OWN_CALL double quarter(double x) { return halve(x / 2); }

OWN_CALL struct pair make_pair(int x) { return (struct pair){x, x * 10}; }
OWN_CALL struct pair next_pair(int x) { return make_pair(x + 1); }

OWN_CALL long long widen(int x) { return (long long)x << 32 | 7; }
OWN_CALL long long widen_next(int x) { return widen(x + 1); }

/* Through an address a constant past a pointer, as a call into a table of routines at known places makes it: the
   jump reads its target from this function's window, before the window is given back. */
typedef int routine(const char *table, int x);
OWN_CALL int entry(const char *table, int x) { return x * 3 + (table != 0); }
OWN_CALL int past_table(const char *table, int x) {
  const int y = twice(x);
  __attribute__((musttail)) return ((routine *)(table + 16))(table, y);
}

OWN_CALL int is_odd(unsigned n);
OWN_CALL int is_even(unsigned n) { return n == 0 ? 1 : is_odd(n - 1); }
OWN_CALL int is_odd(unsigned n) { return n == 0 ? 0 : is_even(n - 1); }

OWN_CALL int count_down(int n, int total) {
  if (n == 0) return total;
  __attribute__((musttail)) return count_down(n - 1, total + n);
}

/* A cycle of calls that must be jumps, from a function without a register window and from ones with a window, to a
   name and through a pointer: were they ordinary calls, three million of them would run the board's stack out. */
typedef unsigned long long sum_step(unsigned n, unsigned long long total);
OWN_CALL unsigned long long sum_down(unsigned n, unsigned long long total);
OWN_CALL unsigned long long sum_down_again(unsigned n, unsigned long long total);
OWN_CALL unsigned long long sum_down_through(unsigned n, unsigned long long total);
static sum_step *volatile next_sum = sum_down;

OWN_CALL unsigned long long sum_down(unsigned n, unsigned long long total) {
  if (n == 0) return total;
  __attribute__((musttail)) return sum_down_again(n - 1, total + n);
}

OWN_CALL unsigned long long sum_down_again(unsigned n, unsigned long long total) {
  if (n == 0) return total;
  const int step = twice((int)n) / 2;
  __attribute__((musttail)) return sum_down_through(n - 1, total + step);
}

OWN_CALL unsigned long long sum_down_through(unsigned n, unsigned long long total) {
  if (n == 0) return total;
  const int step = twice((int)n) / 2;
  __attribute__((musttail)) return next_sum(n - 1, total + step);
}

int main(void) {
  printf("f(3) = %d\n", f(3));
  printf("after_a_call(5) = %d\n", after_a_call(5));
  printf("through(twice, 8) = %d\n", through(twice, 8));
  printf("through(f, 8) = %d\n", through(f, 8));
  printf("quarter(10) = %g\n", quarter(10));
  const struct pair pair = next_pair(4);
  printf("next_pair(4) = {%d, %d}\n", pair.first, pair.second);
  printf("widen_next(2) = %#llx\n", widen_next(2));
  printf("past_table(7) = %d\n", past_table((const char *)entry - 16, 7));
  printf("is_even(1001) = %d, is_odd(1001) = %d\n", is_even(1001), is_odd(1001));
  printf("count_down(100, 0) = %d\n", count_down(100, 0));
  printf("sum_down(3000000, 0) = %llu\n", sum_down(3000000, 0));
  return 0;
}
