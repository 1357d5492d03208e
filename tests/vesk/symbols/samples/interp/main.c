/* Runs a fixed program and keeps what it computed where a debugger can read it. */
#include "interp.h"

static const char program[] =
  "3 [ nil 1 cons 2.0 cons 3 cons 4.5 cons dup sum or len 7 add 2.0 mul or\n"
  "    5 [ nil 6 cons 7 cons sum 1.5 add dup or 2 sub 3 mul drop loop\n"
  "    nil 5 cons 6.0 cons nil 7 cons cons gc sum or loop\n"
  "8 [ nil 1 cons 2 cons 5 swap len add 9 or or loop 1 2 add 4.0 or\n";

volatile long result;
volatile int collections;

int main(void)
{
  static struct gs g;
  static struct vm vm;
  static struct code code[CODE];
  long acc = 0;
  int round;
  if (compile(program, code, CODE) < 0)
    return 2;
  gc_init(&g);
  vm.g = &g;
  for (round = 0; round < 2; round++) {
    vm.top = 0;
    if (run(&vm, code, &acc) < 0)
      return 1;
  }
  result = acc;
  collections = g.collections;
  return 0;
}
