/* The interpreter's table on its own, with a caller that looks up a key that is there and one that is not. */
#include "vmloop/tab.c"

static Table tab;
volatile int sink;
int main(void)
{
  struct Entry *e = find_slot(&tab, 2);
  e->key = 2;
  e->used = 1;
  e->v.tt = 3;
  e->v.u.i = 7;
  sink = tab_getint(&tab, 2) + tab_getint(&tab, 3);
  sink = tab_get(&tab, 2) != 0;
  return 0;
}
