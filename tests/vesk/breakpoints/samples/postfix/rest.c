/* The rest of the machine, as little as one run of the interpreter needs: a heap that never collects, a memo that
   remembers nothing, and a program of a few operations. */
#include "fk.h"

static cell cells[64];
static int used;
cell *fk_alloc(machine *m) { (void)m; return &cells[used++ % 64]; }
void fk_collect(machine *m) { (void)m; }
long dict_get(dict *d, long long key, int *found) { (void)d; (void)key; *found = 0; return 0; }
void dict_put(dict *d, long long key, long value) { (void)d; (void)key; (void)value; }
long real_to_small(const val *v) { return (long)v->as.re; }

static machine vm;

int main(void) {
  static const unsigned char ops[] = {OP_PUSH, OP_PUSH, OP_ADD, OP_PUSH, OP_MUL, OP_PRINT, OP_HALT};
  static const long args[] = {1, 2, 0, 3};
  code c;
  for (int i = 0; i < 7; i++) {
    c.op[i] = ops[i];
    c.arg[i] = i < 4 ? args[i] : 0;
  }
  c.n = 7;
  fk_run(&vm, &c);
  return vm.out == 9 ? 0 : 1;
}
