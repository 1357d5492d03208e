/* A list walk whose loop body the compiler put in the delay slot of the branch back, which runs on the way out too. */
volatile int sink;

struct node {
  int val;
  struct node *next;
};
static struct node pool[6] = {{5, &pool[1]}, {0, &pool[2]}, {7, &pool[3]}, {-2, &pool[4]}, {3, &pool[5]}, {1, 0}};

static inline int ok(const struct node *p)
{
  if (!p)
    return 0;
  return p->val != 0;
}

__attribute__((noinline)) int walk_for(struct node *p)
{
  int n = 0;
  for (; ok(p); p = p->next)
    n += p->val;
  return n;
}

__attribute__((noinline)) int walk_do(struct node *p)
{
  int n = 0;
  do {
    n++;
    p = p->next;
  } while (ok(p));
  return n;
}

int main(void)
{
  int a = walk_for(&pool[0]) + walk_for(&pool[2]) + walk_for(0);
  int b = walk_do(&pool[0]) + walk_do(&pool[2]);
  sink = a + b;
  return 0;
}
