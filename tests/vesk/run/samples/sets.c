/* Keeps keys and values in an array searched from the front; six sets over keys 0 to 3 leave four
   entries. */
struct ent { int key, value; };
struct tab { struct ent e[16]; int n; };
volatile int sink;
__attribute__((noinline)) struct ent *lookup(struct tab *t, int key)
{
  for (int i = 0; i < t->n; i++)
    if (t->e[i].key == key) return &t->e[i];
  /* A miss claims the next slot with its key not yet written, so the caller must fill it in. */
  return &t->e[t->n++];
}
static inline void set(struct tab *t, int key, int value)
{
  struct ent *e = lookup(t, key);
  e->key = key;
  e->value = value;
}
struct tab T;
int main(void)
{
  for (int i = 0; i < 6; i++)
    set(&T, i % 4, i);
  sink = T.n;
  return 0;
}
