/* A sorted list of software timers: inlined insert, expiry calls handlers. */
#include <stddef.h>
struct timer {
  unsigned due;
  void (*fire)(struct timer *);
  struct timer *next;
  int count;
};
volatile unsigned now_src;
volatile int sink;
static struct timer *head;
static unsigned now;
static struct timer pool[5];

static inline void timer_insert(struct timer *t, unsigned due)
{
  struct timer **pp = &head;
  t->due = due;
  /* Passing equal due times keeps timers that expire together in the order they were inserted. */
  while (*pp && (*pp)->due <= due)
    pp = &(*pp)->next;
  t->next = *pp;
  *pp = t;
}
static inline struct timer *timer_pop_due(void)
{
  struct timer *t = head;
  if (!t || t->due > now)
    return NULL;
  /* The node is unlinked before its handler runs, because on_fire may insert the same node again. */
  head = t->next;
  return t;
}
__attribute__((noinline)) void on_fire(struct timer *t)
{
  t->count++;
  sink = t->count;
  /* The new due time is at least five ticks ahead, so main's inner loop cannot pop this timer
     again in the same tick. */
  if (t->count < 3)
    timer_insert(t, now + 5 + (unsigned)(t - pool));
}
int main(void)
{
  for (int i = 0; i < 5; i++) {
    pool[i].fire = on_fire;
    timer_insert(&pool[i], now_src + 10 - 2 * i);
  }
  for (int tick = 0; tick < 30; tick++) {
    struct timer *t;
    now++;
    while ((t = timer_pop_due()) != NULL)
      t->fire(t);
  }
  /* Each timer fires three times by tick 20, so the result is 6. */
  return pool[0].count + pool[4].count;
}
