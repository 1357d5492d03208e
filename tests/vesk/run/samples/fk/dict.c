/*
 * Stores memoised results in a 32-slot table with linear probing, where lookup and insertion share
 * find. A null result means the table is full and lacks the key: dict_get reports a miss and
 * dict_put stores nothing.
 */
#include "fk.h"

static inline unsigned spread(long long key) {
  unsigned long long k = (unsigned long long)key;
  k ^= k >> 29;
  k *= 0x9e3779b97f4a7c15ULL;
  return (unsigned)(k >> 40) & 31;
}

static inline slot *find(dict *d, long long key) {
  unsigned i = spread(key);
  for (int n = 0; n < 32; n++) {
    slot *s = &d->s[(i + n) & 31];
    d->probes++;
    if (!s->live || s->key == key)
      return s;
  }
  return 0;
}

long dict_get(dict *d, long long key, int *found) {
  slot *s = find(d, key);
  *found = s && s->live;
  return *found ? s->value : 0;
}

void dict_put(dict *d, long long key, long value) {
  slot *s = find(d, key);
  if (!s)
    return;
  if (!s->live) {
    s->live = 1;
    s->key = key;
    d->used++;
  }
  s->value = value;
}
