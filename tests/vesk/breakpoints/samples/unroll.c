/* Keeps entries in order of first use: lookup returns the match or claims the next slot, whose key
   set then writes. Four distinct keys leave n at 4. */
struct entry { int key, value; };
struct table { struct entry e[8]; int n; };
__attribute__((noinline)) struct entry *lookup(struct table *t, int key)
{
  for (int i = 0; i < t->n; i++)
    if (t->e[i].key == key) return &t->e[i];
  return &t->e[t->n++];
}
static inline void set(struct table *t, int key, int value)
{
  struct entry *e = lookup(t, key);
  e->key = key;
  e->value = value;
}
struct table tab;
volatile int keys[6] = {1, 2, 1, 3, 2, 4};
int main(void)
{
  for (int i = 0; i < 6; i++)
    set(&tab, keys[i], i);
  return tab.n != 4;
}
