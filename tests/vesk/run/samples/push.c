/* A producer inlined into a loop; the caller's code for its last argument, a call of the library's remainder, is
   laid out between the copy's pieces. */
struct msg { unsigned char id, len; unsigned short val; };
struct ring { struct msg slot[8]; unsigned head, tail, drops; };
static inline int push(struct ring *q, unsigned char id, unsigned n)
{
  unsigned next = (q->tail + 1) & 7;
  if (next == q->head) {
    q->drops++;
    return 0;
  }
  q->slot[q->tail].id = id;
  q->slot[q->tail].len = (unsigned char)n;
  q->tail = next;
  return 1;
}
static const unsigned char script[] = { 0, 1, 1, 2, 3, 1, 0, 2 };
__attribute__((noinline)) int pump(struct ring *q, unsigned from, unsigned count)
{
  int queued = 0;
  for (unsigned i = from; i < from + count; i++)
    queued += push(q, script[i], (i % 5) + 1);
  return queued;
}
int main(void)
{
  static struct ring q;
  int sent = pump(&q, 0, 4);
  q.head = q.tail;
  sent += pump(&q, 4, 4);
  return sent != 8;
}
