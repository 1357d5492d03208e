/* A bit-banged two-wire bus master talking to a simulated sensor, driven from
   a task loop that takes events from a message queue and runs callbacks from a
   soft-timer list. */
#include <stdint.h>

struct pins {
  volatile uint8_t scl, sda;
  uint8_t drive_sda;
};

struct sensor {
  uint8_t addr;
  uint8_t reg[8];
  uint8_t ptr;
  int bit, byte, reading, acked;
  uint8_t shift;
};

static struct pins bus;
static struct sensor dev = { 0x48, { 0x12, 0x34, 0x56, 0x78, 9, 10, 11, 12 } };
unsigned edges, naks, samples_taken;
int readings[16];
int nreadings;

/* The sensor's side: sees each rising clock edge. */
static void sensor_edge(struct sensor *s, struct pins *p)
{
  /* Clocks 1 to 8 of a byte move one bit, high bit first; the ninth is the acknowledge clock,
     which resets bit and acts on the finished byte. */
  edges++;
  if (s->bit < 8) {
    if (s->reading)
      p->sda = (s->shift >> (7 - s->bit)) & 1;
    else
      s->shift = (uint8_t)((s->shift << 1) | p->sda);
    s->bit++;
    return;
  }
  s->bit = 0;
  if (!s->reading) {
    /* The first byte after a reset is the address with a spare low bit, so 0x90 matches address
       0x48. Later bytes set the register pointer, and acked keeps the answer to the address. */
    if (s->byte == 0)
      s->acked = (s->shift >> 1) == s->addr;
    else
      s->ptr = s->shift & 7;
    p->sda = s->acked ? 0 : 1;
    s->byte++;
  } else {
    s->shift = s->reg[s->ptr++ & 7];
  }
}

/* The sensor reacts to the rising edge alone, so sda must be set before scl(1) and read after it. */
static inline void scl(int v)
{
  bus.scl = (uint8_t)v;
  if (v)
    sensor_edge(&dev, &bus);
}

static inline void sda(int v)
{
  bus.drive_sda = (uint8_t)v;
  bus.sda = (uint8_t)v;
}

static inline void bit_out(int b)
{
  sda(b);
  scl(1);
  scl(0);
}

static inline int bit_in(void)
{
  int b;
  scl(1);
  b = bus.sda;
  scl(0);
  return b;
}

static int byte_out(uint8_t v)
{
  for (int i = 7; i >= 0; i--)
    bit_out((v >> i) & 1);
  /* The line goes high before the ninth clock, and the sensor pulls it to 0 to acknowledge. */
  sda(1);
  int nak = bit_in();
  if (nak)
    naks++;
  return nak;
}

static uint8_t byte_in(void)
{
  uint8_t v = 0;
  int i = 0;
  do {
    v = (uint8_t)((v << 1) | bit_in());
  } while (++i < 8);
  return v;
}

/* A full read takes 26 rising edges: two bytes out at nine clocks each, then eight clocks in. On
   failure out is left unwritten. */
static int read_reg(uint8_t addr, uint8_t reg, uint8_t *out)
{
  /* Takes the place of a start condition. The previous read left bit at 8, so without this the
     first address bit would be taken for an acknowledge clock. */
  dev.bit = dev.byte = dev.reading = 0;
  if (byte_out((uint8_t)(addr << 1)))
    return -1;
  if (byte_out(reg))
    return -2;
  dev.reading = 1;
  /* The sensor loads its next byte on a ninth clock, and byte_in gives just eight, so the byte to
     read is loaded here. */
  dev.shift = dev.reg[dev.ptr++ & 7];
  dev.bit = 0;
  *out = byte_in();
  return 0;
}

/* Events and the queue the task loop waits on. */
enum ev_kind { EV_TICK, EV_SAMPLE, EV_STOP };

struct event {
  enum ev_kind kind;
  int arg;
};

#define QLEN 8
static struct event queue[QLEN];
static unsigned qhead, qtail;

static inline int q_send(enum ev_kind k, int arg)
{
  /* One slot stays empty to tell a full queue from an empty one, so eight slots hold seven events.
     When full, the event is dropped and 0 returned. */
  unsigned next = (qtail + 1) % QLEN;
  if (next == qhead)
    return 0;
  queue[qtail].kind = k;
  queue[qtail].arg = arg;
  qtail = next;
  return 1;
}

static inline int q_receive(struct event *e)
{
  if (qhead == qtail)
    return 0;
  *e = queue[qhead];
  qhead = (qhead + 1) % QLEN;
  return 1;
}

/* Soft timers: each fires its callback when its count runs out. */
typedef void (*timer_fn)(int);

struct timer {
  int left, period;
  timer_fn fn;
  int arg;
};

static struct timer timers[3];
static int ntimers;

static void add_timer(int period, timer_fn fn, int arg)
{
  struct timer *t = &timers[ntimers++];
  t->left = t->period = period;
  t->fn = fn;
  t->arg = arg;
}

static inline void run_timers(void)
{
  for (int i = 0; i < ntimers; i++) {
    struct timer *t = &timers[i];
    /* Counts down to exactly zero, so a period must be at least 1; a period of 3 fires on ticks 3,
       6 and 9. */
    if (--t->left == 0) {
      t->left = t->period;
      t->fn(t->arg);
    }
  }
}

static void want_sample(int reg)
{
  q_send(EV_SAMPLE, reg);
}

static void want_stop(int unused)
{
  (void)unused;
  q_send(EV_STOP, 0);
}

static int take_sample(int reg)
{
  uint8_t v;
  int rc = read_reg(dev.addr, (uint8_t)reg, &v);
  if (rc < 0)
    return rc;
  samples_taken++;
  /* Past 16 readings the value is still counted and returned, just not stored. */
  if (nreadings < 16)
    readings[nreadings++] = v;
  return v;
}

int main(void)
{
  struct event e;
  int ticks = 0, sum = 0;
  add_timer(3, want_sample, 1);
  add_timer(5, want_sample, 2);
  add_timer(20, want_stop, 0);
  for (;;) {
    q_send(EV_TICK, ticks++);
    /* Also drains events that the callbacks queue during this tick. On tick 20 the sample timer
       runs before the stop timer, so that last sample is still taken: six of register 1 and four
       of register 2. */
    while (q_receive(&e)) {
      switch (e.kind) {
      case EV_TICK:
        run_timers();
        break;
      case EV_SAMPLE:
        sum += take_sample(e.arg);
        break;
      case EV_STOP:
        return sum == 0;
      }
    }
  }
}
