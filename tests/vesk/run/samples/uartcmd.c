/* A ring-buffered serial driver fed by an interrupt handler, and a command
   parser that dispatches through a table of handlers. */
#include <stdint.h>

#define RB_SIZE 16

struct ring {
  volatile uint8_t buf[RB_SIZE];
  /* rb_put alone moves head and rb_get alone moves tail; equal indices mean empty. */
  volatile unsigned head, tail;
  unsigned dropped;
};

struct uart_regs {
  volatile uint32_t status;
  volatile uint32_t data;
  volatile uint32_t ctrl;
};

static struct uart_regs uart0;
static struct ring rx, tx;
static const char *feed;
unsigned irq_count, tx_bytes;
int results[8];
int nresults;

static inline int rb_empty(const struct ring *r)
{
  return r->head == r->tail;
}

static inline int rb_full(const struct ring *r)
{
  /* One slot stays unused so that full and empty differ: 16 slots hold 15 bytes. */
  return ((r->head + 1) & (RB_SIZE - 1)) == r->tail;
}

static inline int rb_put(struct ring *r, uint8_t c)
{
  if (rb_full(r)) {
    r->dropped++;
    return 0;
  }
  /* The byte is stored before head moves, so a reader that sees the new head also finds its byte. */
  r->buf[r->head] = c;
  r->head = (r->head + 1) & (RB_SIZE - 1);
  return 1;
}

static inline int rb_get(struct ring *r, uint8_t *c)
{
  if (rb_empty(r))
    return 0;
  *c = r->buf[r->tail];
  r->tail = (r->tail + 1) & (RB_SIZE - 1);
  return 1;
}

/* The device: a byte is ready while the feed has characters left. */
static void device_tick(void)
{
  if (*feed) {
    uart0.data = (uint8_t)*feed++;
    uart0.status |= 1;
  }
}

void uart_isr(void)
{
  int budget = 4;
  irq_count++;
  /* Takes at most four bytes per interrupt, leaving the rest for the next one. */
  while ((uart0.status & 1) && budget-- > 0) {
    uint8_t c = (uint8_t)uart0.data;
    /* Ready must be cleared before device_tick, which sets it again for the next byte; the other
       way round would lose that byte. */
    uart0.status &= ~1u;
    rb_put(&rx, c);
    device_tick();
  }
  /* Sends one byte per interrupt and turns the transmit request off on the first interrupt that
     finds tx empty. */
  if (uart0.ctrl & 2) {
    uint8_t c;
    if (rb_get(&tx, &c))
      tx_bytes++;
    else
      uart0.ctrl &= ~2u;
  }
}

static void (*const vectors[2])(void) = { 0, uart_isr };

static void raise_irq(int n)
{
  if (vectors[n])
    vectors[n]();
}

static void uart_write(const char *s)
{
  while (*s) {
    /* A full ring implies that earlier bytes already set the transmit bit, so each interrupt frees
       a slot and this wait ends. */
    while (!rb_put(&tx, (uint8_t)*s))
      raise_irq(1);
    s++;
    uart0.ctrl |= 2;
  }
}

/* Command parsing */
static inline int is_space(int c)
{
  return c == ' ' || c == '\t';
}

static inline int is_digit(int c)
{
  return c >= '0' && c <= '9';
}

/* Advances the caller's pointer, so cmd_add can call it twice in a row: " 2 40" gives 2, then 40.
   With no digits the result is 0. */
static int parse_num(const char **p)
{
  int v = 0, neg = 0;
  while (is_space(**p))
    (*p)++;
  if (**p == '-') {
    neg = 1;
    (*p)++;
  }
  while (is_digit(**p)) {
    v = v * 10 + (**p - '0');
    (*p)++;
  }
  return neg ? -v : v;
}

static inline int word_eq(const char *a, const char *b, int n)
{
  for (int i = 0; i < n; i++)
    if (a[i] != b[i])
      return 0;
  /* The name must end where the word does, so "ad" does not match "add". An empty word matches
     nothing. */
  return b[n] == 0;
}

typedef int (*handler)(const char *args);

static int cmd_add(const char *args)
{
  int a = parse_num(&args);
  int b = parse_num(&args);
  return a + b;
}

static int cmd_neg(const char *args)
{
  return -parse_num(&args);
}

static int cmd_echo(const char *args)
{
  uart_write(args);
  return 0;
}

struct command {
  const char *name;
  handler fn;
};

static const struct command commands[] = {
  { "add", cmd_add },
  { "neg", cmd_neg },
  { "echo", cmd_echo },
};

static int dispatch(const char *line, int len)
{
  int n = 0;
  while (n < len && line[n] != ' ')
    n++;
  for (unsigned i = 0; i < sizeof commands / sizeof commands[0]; i++)
    if (word_eq(line, commands[i].name, n))
      return commands[i].fn(line + n);
  /* An unknown word such as "bad" gives -1, the same value a command may compute. */
  return -1;
}

static char linebuf[32];
static int linelen;

static void take_char(uint8_t c)
{
  if (c == '\n') {
    linebuf[linelen] = 0;
    /* Once eight results are stored, further lines are not even run. */
    if (nresults < 8)
      results[nresults++] = dispatch(linebuf, linelen);
    /* Characters past the 31st were dropped, which kept room for the terminator. */
    linelen = 0;
  } else if (linelen < (int)sizeof linebuf - 1) {
    linebuf[linelen++] = (char)c;
  }
}

int main(void)
{
  feed = "add 2 40\nneg 7\necho hi\nbad\nadd -3 1\n";
  device_tick();
  raise_irq(1);
  uint8_t c;
  while (rb_get(&rx, &c)) {
    take_char(c);
    if (rb_empty(&rx) && *feed)
      raise_irq(1);
  }
  /* Keeps raising interrupts until the handler finds tx empty and clears the bit. */
  while (uart0.ctrl & 2)
    raise_irq(1);
  /* 42 - 7 + 5 lines = 40. */
  return results[0] + results[1] + nresults;
}
