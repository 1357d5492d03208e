/* A door controller: events come from an interrupt-fed queue, a table-free
   state machine handles them with small guards and actions. */
#include <stdint.h>

enum state { IDLE, OPENING, OPEN, CLOSING, FAULT };
enum event { EV_NONE, EV_BUTTON, EV_LIMIT_OPEN, EV_LIMIT_CLOSED, EV_TIMEOUT, EV_OBSTACLE };

#define QLEN 8
/* Equal head and tail mean empty, so one slot stays unused and seven events fit. */
struct queue { uint8_t buf[QLEN]; unsigned head, tail; };

static struct queue q;
static enum state st = IDLE;
volatile unsigned motor, lamp, faults, timer;
static unsigned transitions;

static inline int q_empty(const struct queue *p) { return p->head == p->tail; }

static inline void q_put(struct queue *p, uint8_t e)
{
  unsigned n = (p->tail + 1) % QLEN;
  /* When the queue is full the new event is dropped without notice. */
  if (n == p->head)
    return;
  p->buf[p->tail] = e;
  p->tail = n;
}

/* The caller must check q_empty first, since nothing here detects an empty queue. */
static inline uint8_t q_get(struct queue *p)
{
  uint8_t e = p->buf[p->head];
  p->head = (p->head + 1) % QLEN;
  return e;
}

/* After three opening timeouts the button no longer starts the door from IDLE; no code resets
   faults. */
static inline int door_blocked(void) { return faults > 2; }

static inline void motor_on(int dir)
{
  /* motor is unsigned, so the closing direction -1 is stored as the largest unsigned value. */
  motor = dir;
  lamp = 1;
}

static inline void motor_off(void)
{
  motor = 0;
  lamp = 0;
}

static inline void enter(enum state s)
{
  st = s;
  transitions++;
  timer = 0;
}

/* Events that the current state does not list are ignored, leaving motor and state as they were. */
static void handle(enum event e)
{
  switch (st) {
  case IDLE:
    if (e == EV_BUTTON && !door_blocked()) {
      motor_on(1);
      enter(OPENING);
    }
    break;
  case OPENING:
    if (e == EV_LIMIT_OPEN) {
      motor_off();
      enter(OPEN);
    } else if (e == EV_TIMEOUT) {
      faults++;
      motor_off();
      enter(FAULT);
    }
    break;
  case OPEN:
    if (e == EV_BUTTON || e == EV_TIMEOUT) {
      motor_on(-1);
      enter(CLOSING);
    }
    break;
  case CLOSING:
    /* An obstacle reverses the motor at once and goes back to OPENING, without passing through
       OPEN. */
    if (e == EV_OBSTACLE) {
      motor_on(1);
      enter(OPENING);
    } else if (e == EV_LIMIT_CLOSED) {
      motor_off();
      enter(IDLE);
    }
    break;
  case FAULT:
    if (e == EV_BUTTON)
      enter(IDLE);
    break;
  }
}

static const uint8_t script[] = {
  EV_BUTTON, EV_LIMIT_OPEN, EV_TIMEOUT, EV_OBSTACLE, EV_LIMIT_OPEN,
  EV_BUTTON, EV_LIMIT_CLOSED, EV_BUTTON, EV_TIMEOUT, EV_BUTTON, EV_NONE,
};

int main(void)
{
  unsigned i = 0;
  while (script[i] != EV_NONE) {
    q_put(&q, script[i++]);
    /* i already points at the next event, so the second test drains the remainder before the loop
       ends. The ten events are handled in batches of 3, 3, 3 and 1, and each causes one
       transition. */
    if (i % 3 == 0 || script[i] == EV_NONE)
      while (!q_empty(&q))
        handle((enum event)q_get(&q));
  }
  return transitions;
}
