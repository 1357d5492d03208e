/*
 * Queues small messages in a ring, then pops each one and runs the handler that the low two bits
 * of its id select. Each round pumps up to eight messages and then drains the ring completely, so
 * every pump starts with an empty ring.
 */
#include <stdint.h>
#define QLEN 8
struct msg { uint8_t id; uint8_t len; uint16_t val; };
struct mq { struct msg slot[QLEN]; unsigned head, tail, drops; };
typedef void (*handler_fn)(const struct msg *m);
volatile uint32_t out_reg;
static unsigned totals[4];
static inline uint16_t csum(const uint8_t *p, unsigned n)
{
  /* Each step doubles the sum before the xor, so byte order matters: 1, 2, 3 takes s through 1, 0,
     3. */
  uint16_t s = 0;
  while (n--)
    s = (uint16_t)((s << 1) ^ *p++);
  return s;
}
static inline int mq_push(struct mq *q, uint8_t id, const uint8_t *data, unsigned n)
{
  /* One slot stays free so that head == tail can only mean empty. The ring thus holds seven
     messages, and in the round that pumps eight the last one goes to drops. */
  unsigned next = (q->tail + 1) & (QLEN - 1);
  if (next == q->head) {
    q->drops++;
    return 0;
  }
  q->slot[q->tail].id = id;
  q->slot[q->tail].len = (uint8_t)n;
  q->slot[q->tail].val = csum(data, n);
  q->tail = next;
  return 1;
}
static inline int mq_pop(struct mq *q, struct msg *m)
{
  if (q->head == q->tail)
    return 0;
  *m = q->slot[q->head];
  q->head = (q->head + 1) & (QLEN - 1);
  return 1;
}
__attribute__((noinline)) static void on_ping(const struct msg *m) { totals[0] += m->len; out_reg = 1; }
__attribute__((noinline)) static void on_data(const struct msg *m) { totals[1] += m->val; out_reg = m->val; }
__attribute__((noinline)) static void on_ack(const struct msg *m) { totals[2]++; out_reg = 3; }
__attribute__((noinline)) static void on_err(const struct msg *m)
{
  totals[3] += m->id;
  out_reg = 0xdead;
}
static const handler_fn table[4] = { on_ping, on_data, on_ack, on_err };
static inline void dispatch(const struct msg *m)
{
  handler_fn h = table[m->id & 3];
  if (h)
    h(m);
}
static const uint8_t payload[6] = { 1, 2, 3, 4, 5, 6 };
static const uint8_t script[] = { 0, 1, 1, 2, 3, 1, 0, 2, 1, 1, 1, 1, 1, 1, 1, 3 };
__attribute__((noinline)) int pump(struct mq *q, unsigned from, unsigned count)
{
  int queued = 0;
  /* The length runs from 1 to 5, which stays inside the six-byte payload. */
  for (unsigned i = from; i < from + count; i++)
    queued += mq_push(q, script[i], payload, (i % 5) + 1);
  return queued;
}
int main(void)
{
  static struct mq q;
  struct msg m;
  int sent = 0;
  for (unsigned round = 0; round < 4; round++) {
    sent += pump(&q, round * 4, round == 2 ? 8 : 4);
    while (mq_pop(&q, &m))
      dispatch(&m);
  }
  out_reg = totals[0] + totals[1] + totals[2] + totals[3] + q.drops;
  return sent == 0;
}
