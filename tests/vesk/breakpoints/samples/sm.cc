// A protocol state machine with an event queue template, small inline
// accessors and a table of transitions.
#include <stdint.h>

enum class State : uint8_t { Idle, Header, Body, Check, Done, Error };
enum class Ev : uint8_t { Byte, Timeout, Reset };

struct Event {
  Ev kind;
  uint8_t value;
};

template <typename T, unsigned N>
class Queue {
public:
  // head_ is the next slot to write and tail_ the next to read. One slot stays free so that equal
  // indices can only mean empty, and a queue with N = 8 holds seven items.
  bool empty() const { return head_ == tail_; }
  bool full() const { return next(head_) == tail_; }
  bool push(const T &v)
  {
    if (full())
      return false;
    items_[head_] = v;
    head_ = next(head_);
    return true;
  }
  bool pop(T &v)
  {
    if (empty())
      return false;
    v = items_[tail_];
    tail_ = next(tail_);
    return true;
  }
  template <typename F>
  unsigned drain(F f)
  {
    unsigned n = 0;
    T v;
    while (pop(v)) {
      // The item was already copied out, so its slot is free again while f runs.
      f(v);
      n++;
    }
    return n;
  }

private:
  static unsigned next(unsigned i) { return (i + 1) % N; }
  T items_[N];
  unsigned head_ = 0, tail_ = 0;
};

class Checksum {
public:
  void reset() { sum_ = 0; }
  // Rotates the 8-bit sum left by one before the xor, so order matters: 2 then 1 gives 5, but 1
  // then 2 gives 0.
  void add(uint8_t b) { sum_ = (uint8_t)((sum_ << 1 | sum_ >> 7) ^ b); }
  uint8_t value() const { return sum_; }

private:
  uint8_t sum_ = 0;
};

class Parser {
public:
  State state() const { return state_; }
  unsigned frames() const { return frames_; }
  unsigned errors() const { return errors_; }

  void handle(const Event &e)
  {
    switch (e.kind) {
    case Ev::Reset:
      enter(State::Idle);
      return;
    case Ev::Timeout:
      // Every state but Idle counts, Done included, so a timeout right after a good frame also
      // adds an error.
      if (state_ != State::Idle)
        fail();
      return;
    case Ev::Byte:
      byte(e.value);
      return;
    }
  }

private:
  void enter(State s)
  {
    state_ = s;
    // The next frame relies on this reset, since Body counts got_ up from zero and Header does not
    // clear it.
    if (s == State::Idle)
      len_ = got_ = 0;
  }
  void fail()
  {
    errors_++;
    enter(State::Idle);
  }
  void byte(uint8_t b)
  {
    switch (state_) {
    case State::Idle:
      if (b == 0x7e) {
        sum_.reset();
        enter(State::Header);
      }
      break;
    case State::Header:
      len_ = b;
      sum_.add(b);
      // An empty frame must skip Body, which increments got_ before comparing and would step past
      // a length of 0.
      enter(len_ ? State::Body : State::Check);
      break;
    case State::Body:
      sum_.add(b);
      // The mask keeps the write inside the buffer. In a frame longer than eight bytes the later
      // ones overwrite the first, while the checksum still covers them all.
      payload_[got_ & 7] = b;
      if (++got_ == len_)
        enter(State::Check);
      break;
    case State::Check:
      if (b == sum_.value()) {
        frames_++;
        enter(State::Done);
      } else {
        fail();
      }
      break;
    case State::Done:
    case State::Error:
      // The byte after a finished frame is handled again from Idle, so a 0x7e here starts the next
      // frame instead of being lost. The recursion goes one level deep.
      enter(State::Idle);
      byte(b);
      break;
    }
  }

  State state_ = State::Idle;
  Checksum sum_;
  uint8_t payload_[8];
  unsigned len_ = 0, got_ = 0;
  unsigned frames_ = 0, errors_ = 0;
};

static Queue<Event, 8> g_events;
static Parser g_parser;
volatile unsigned g_seen;

static uint8_t frame_sum(const uint8_t *p, unsigned n)
{
  Checksum c;
  for (unsigned i = 0; i < n; i++)
    c.add(p[i]);
  return c.value();
}

static void send_frame(const uint8_t *payload, uint8_t len, bool corrupt)
{
  uint8_t hdr[1] = { len };
  uint8_t s = frame_sum(hdr, 1);
  Checksum c;
  c.add(len);
  for (unsigned i = 0; i < len; i++)
    c.add(payload[i]);
  s = c.value();
  g_events.push(Event{ Ev::Byte, 0x7e });
  g_events.push(Event{ Ev::Byte, len });
  for (unsigned i = 0; i < len; i++) {
    // On a full queue the waiting events are parsed first and the push is repeated, so the byte is
    // kept in order. Events drained here are not added to g_seen.
    if (!g_events.push(Event{ Ev::Byte, payload[i] })) {
      g_events.drain([](const Event &e) { g_parser.handle(e); });
      g_events.push(Event{ Ev::Byte, payload[i] });
    }
  }
  g_events.push(Event{ Ev::Byte, (uint8_t)(corrupt ? s ^ 1 : s) });
}

int main()
{
  static const uint8_t a[] = { 1, 2, 3 };
  static const uint8_t b[] = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
  send_frame(a, sizeof a, false);
  g_seen += g_events.drain([](const Event &e) { g_parser.handle(e); });
  send_frame(b, sizeof b, false);
  g_events.push(Event{ Ev::Timeout, 0 });
  g_seen += g_events.drain([](const Event &e) { g_parser.handle(e); });
  send_frame(a, 2, true);
  g_events.push(Event{ Ev::Reset, 0 });
  g_seen += g_events.drain([](const Event &e) { g_parser.handle(e); });
  // Two good frames, one timeout in Done and one corrupt checksum give 22.
  return (int)(g_parser.frames() * 10 + g_parser.errors());
}
