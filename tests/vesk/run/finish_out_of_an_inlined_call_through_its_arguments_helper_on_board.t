An inlined producer, `mq_push`, whose call's arguments the compiler computes between the copy's ranges at -Os:
`(i % 5) + 1` calls the division helper, a routine without lines, and runs straight on into the copy's later range,
which does the push. A `finish` or `advance` out of the copy goes through that code and the helper, and ends where
the push is done (`q->tail` counts it), as at -O0; it stopped before the helper, with `q->tail` still 0.

  $ cat > msgq.c <<'END'
  > #include <stdint.h>
  > #define QLEN 8
  > struct msg { uint8_t id; uint8_t len; uint16_t val; };
  > struct mq { struct msg slot[QLEN]; unsigned head, tail, drops; };
  > typedef void (*handler_fn)(const struct msg *m);
  > volatile uint32_t out_reg;
  > static unsigned totals[4];
  > static inline uint16_t csum(const uint8_t *p, unsigned n)
  > {
  >   uint16_t s = 0;
  >   while (n--)
  >     s = (uint16_t)((s << 1) ^ *p++);
  >   return s;
  > }
  > static inline int mq_push(struct mq *q, uint8_t id, const uint8_t *data, unsigned n)
  > {
  >   unsigned next = (q->tail + 1) & (QLEN - 1);
  >   if (next == q->head) {
  >     q->drops++;
  >     return 0;
  >   }
  >   q->slot[q->tail].id = id;
  >   q->slot[q->tail].len = (uint8_t)n;
  >   q->slot[q->tail].val = csum(data, n);
  >   q->tail = next;
  >   return 1;
  > }
  > static inline int mq_pop(struct mq *q, struct msg *m)
  > {
  >   if (q->head == q->tail)
  >     return 0;
  >   *m = q->slot[q->head];
  >   q->head = (q->head + 1) & (QLEN - 1);
  >   return 1;
  > }
  > __attribute__((noinline)) static void on_ping(const struct msg *m) { totals[0] += m->len; out_reg = 1; }
  > __attribute__((noinline)) static void on_data(const struct msg *m) { totals[1] += m->val; out_reg = m->val; }
  > __attribute__((noinline)) static void on_ack(const struct msg *m) { totals[2]++; out_reg = 3; }
  > __attribute__((noinline)) static void on_err(const struct msg *m)
  > {
  >   totals[3] += m->id;
  >   out_reg = 0xdead;
  > }
  > static const handler_fn table[4] = { on_ping, on_data, on_ack, on_err };
  > static inline void dispatch(const struct msg *m)
  > {
  >   handler_fn h = table[m->id & 3];
  >   if (h)
  >     h(m);
  > }
  > static const uint8_t payload[6] = { 1, 2, 3, 4, 5, 6 };
  > static const uint8_t script[] = { 0, 1, 1, 2, 3, 1, 0, 2, 1, 1, 1, 1, 1, 1, 1, 3 };
  > __attribute__((noinline)) int pump(struct mq *q, unsigned from, unsigned count)
  > {
  >   int queued = 0;
  >   for (unsigned i = from; i < from + count; i++)
  >     queued += mq_push(q, script[i], payload, (i % 5) + 1);
  >   return queued;
  > }
  > int main(void)
  > {
  >   static struct mq q;
  >   struct msg m;
  >   int sent = 0;
  >   for (unsigned round = 0; round < 4; round++) {
  >     sent += pump(&q, round * 4, round == 2 ? 8 : 4);
  >     while (mq_pop(&q, &m))
  >       dispatch(&m);
  >   }
  >   out_reg = totals[0] + totals[1] + totals[2] + totals[3] + q.drops;
  >   return sent == 0;
  > }
  > END
  $ for level in -O0 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level msgq.c -o msgq
  >   for command in finish 'advance 57'; do
  >     echo "$level $command: $(sparc-qel-elf-vesk -nx -q -batch msgq -ex 'target remote | leon3-monitor msgq' \
  >       -ex 'break 17' -ex continue -ex delete -ex "$command" -ex 'print q->tail' 2>&1 | tail -n +6 |
  >       grep -v '^Run till\|^Value returned' | sed -E 's/^(0x4[0-9a-f]+ in )?([a-z_]+) \(.*\) at msgq.c:([0-9]+)$/\2:\3/; s/^\$[0-9]+ = /tail /' |
  >       sed -n '1p;$p' | paste -sd' ')"
  >   done
  > done
  -O0 finish: pump:57 tail 1
  -O0 advance 57: pump:57 tail 1
  -Os finish: pump:56 tail 1
  -Os advance 57: pump:56 tail 1

At -Os the push's last code is the loop's increment on line 56, where the stop is. The machine interface's finish
stops there too.

  $ printf '%s\n' '-target-select remote | leon3-monitor msgq' '-break-insert msgq.c:17' -exec-continue -break-delete \
  >   -exec-finish '-data-evaluate-expression q->tail' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi msgq 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p; s/^\^done,value=/tail /p'
  breakpoint-hit mq_push 17
  end-stepping-range pump 56
  tail "1"
