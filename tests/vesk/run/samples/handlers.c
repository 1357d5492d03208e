/* Runs a byte program by jumping from handler to handler through a table of label addresses, a GNU
   C extension. */
volatile int sink;
__attribute__((noinline)) int run(const unsigned char *code, const int *k)
{
  static void *lab[] = {&&op_add, &&op_mask, &&op_end};
  int acc = 0;
#define NEXT goto *lab[*code++]
  NEXT;
op_add:
  acc += 1;
  NEXT;
op_mask:
  /* k moves on even when the test fails: with 5, 1, 7, 2 acc goes 1, 3, 3, 4, 7, 7. */
  if (*k++ > 2) acc |= 3;
  NEXT;
op_end:
  return acc;
}
const int ks[4] = {5, 1, 7, 2};
const unsigned char prog[] = {0, 1, 1, 0, 1, 1, 2};
int main(void)
{
  sink = run(prog, ks);
  return 0;
}
