/* Looks up each command character in a four-entry table and calls its handler with the loop index.
   The indexes add up to 28 and the handlers' increments to 20, so sink ends at 48. */
volatile int sink;
typedef int (*fn_t)(int);
static int op_a(int x) { sink = x; return x + 1; }
static int op_b(int x) { sink = x; return x + 2; }
static int op_c(int x) { sink = x; return x + 3; }
static int op_d(int x) { sink = x; return x + 4; }
struct ent { char op; fn_t fn; };
static const struct ent tab[4] = {{'a', op_a}, {'b', op_b}, {'c', op_c}, {'d', op_d}};
volatile char cmds[9] = "abcdabcd";
/* A character that is not in the table gives -1 and calls nothing. */
static inline int dispatch(char op, int arg)
{
  int i;
  for (i = 0; i < 4; i++)
    if (tab[i].op == op)
      return tab[i].fn(arg);
  return -1;
}
int main(void)
{
  int acc = 0;
  for (int j = 0; j < 8; j++)
    acc += dispatch(cmds[j], j);
  sink = acc;
  return 0;
}
