/* Polled serial output: a spin-wait on a ready flag, inlined put and puts. */
volatile unsigned polls;
volatile char tx;
int sent;

static inline int tx_ready(void)
{
  return (++polls & 3) == 0;
}
static inline void put(char c)
{
  while (!tx_ready())
    ;
  tx = c;
  sent++;
}
static inline void put_str(const char *s)
{
  while (*s)
    put(*s++);
}
int main(void)
{
  put_str("ok\n");
  put_str("boot");
  put('!');
  return sent;
}
