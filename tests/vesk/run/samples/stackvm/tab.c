/*
 * A 16-entry open-addressed table with linear probing, in which nothing is ever deleted, so a free
 * slot ends a search.
 */
#include "vm.h"

static inline unsigned hashll(long long key)
{
  /* Folds both halves of the key together and keeps the top four bits of the product; key 1 starts
     at slot 9, key 2 at slot 3. */
  unsigned h = (unsigned)key ^ (unsigned)(key >> 32);
  return (h * 2654435761u) >> 28;
}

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

void tab_set(Table *t, long long key, Value v)
{
  struct Entry *e = find_slot(t, key);
  /* All 16 slots hold other keys, so the value is dropped silently. */
  if (!e)
    return;
  if (!e->used) {
    e->used = 1;
    e->key = key;
    t->count++;
  }
  e->v = v;
}

int tab_getint(Table *t, long long key)
{
  Value *v = tab_get(t, key);
  int i = 0;
  if (v && to_int(v, &i))
    return i;
  return -1;
}
