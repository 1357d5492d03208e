/* The table without the interpreter: two lookups inlined into one sum, one key there and one not. */
typedef struct Value {
  int tt;
  union { int i; double n; } u;
} Value;
typedef struct Table {
  struct Entry { long long key; Value v; int used; } e[16];
} Table;
static inline unsigned hashll(long long key)
{
  /* Folding in the upper half lets keys that differ only above bit 31 hash apart. With a 32-bit
     unsigned, the shift leaves four bits: key 2 gives slot 3, key 3 slot 13. */
  unsigned h = (unsigned)key ^ (unsigned)(key >> 32);
  return (h * 2654435761u) >> 28;
}
/* Returns the key's slot or the first unused one, so callers must test used; null means all 16
   slots hold other keys. */
static inline struct Entry *find_slot(Table *t, long long key)
{
  unsigned i = hashll(key) & 15;
  for (int probes = 0; probes < 16; probes++) {
    struct Entry *e = &t->e[(i + probes) & 15];
    if (!e->used || e->key == key)
      return e;
  }
  return 0;
}
Value *tab_get(Table *t, long long key)
{
  struct Entry *e = find_slot(t, key);
  if (e && e->used)
    return &e->v;
  return 0;
}
int tab_getint(Table *t, long long key)
{
  Value *v = tab_get(t, key);
  if (v && v->tt == 3)
    return v->u.i;
  return -1;
}
static Table tab;
volatile int sink;
int main(void)
{
  struct Entry *e = find_slot(&tab, 2);
  e->key = 2;
  e->used = 1;
  e->v.tt = 3;
  e->v.u.i = 7;
  /* Key 2 gives 7 and the absent key 3 gives -1, so sink becomes 6. */
  sink = tab_getint(&tab, 2) + tab_getint(&tab, 3);
  sink = tab_get(&tab, 2) != 0;
  return 0;
}
