/* A small stack machine: a compiler of words to operations, a dictionary, a heap of pairs and an interpreter that
   dispatches by a switch or, built with THREADED, by computed jumps through a table of labels. */
#include <stdio.h>
#include "fk.h"

static machine vm;

long real_to_small(const val *v) { return (long)v->as.re; }

int main(void) {
  static const char *progs[] = {
    "1 2 + 3 * . 0 0 cons 1 swap cons 2 swap cons dup sum . len .",
    "5 dup 1 - dup jnz 9 9 9 9 drop drop drop drop drop 7 rec . 7 rec . 12 get .",
    "3 4 cons 5 swap cons 6 swap cons sum 2 * . 40 rec 41 rec + . 40 get .",
  };
  vm.h.threshold = 6;
  long total = 0;
  code c;
  for (int round = 0; round < 3; round++)
    for (unsigned i = 0; i < sizeof progs / sizeof progs[0]; i++) {
      if (fk_compile(progs[i], &c) < 0)
        return 2;
      vm.top = 0;
      total += fk_run(&vm, &c);
    }
  fk_collect(&vm);
  printf("total %ld out %ld cycles %d freed %d probes %d steps %u\n", total, vm.out, vm.h.cycles,
         vm.h.freed, vm.memo.probes, vm.steps);
  return 0;
}
