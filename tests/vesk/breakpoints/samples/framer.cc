// A protocol state machine: a class with a switch over states, inlined handlers, a ring buffer template.
volatile int sink;

template <typename T, unsigned N> class Fifo {
public:
  bool put(T v) {
    if (count_ == N)
      return false;
    // The live items are count_ slots from head_, wrapping at N, so this is the first free slot. A
    // full queue is left untouched.
    buf_[(head_ + count_) % N] = v;
    count_++;
    return true;
  }
  bool get(T &out) {
    if (count_ == 0)
      return false;
    out = buf_[head_];
    head_ = (head_ + 1) % N;
    count_--;
    return true;
  }
  unsigned size() const { return count_; }

private:
  T buf_[N];
  unsigned head_ = 0, count_ = 0;
};

enum State { Idle, Header, Body, Done };

class Parser {
public:
  int feed(unsigned char c) {
    switch (state_) {
    case Idle:
      if (c == 0x7e)
        state_ = Header;
      break;
    case Header:
      len_ = c;
      sum_ = 0;
      // A zero length skips Body, where the decrement before the test would go to -1.
      state_ = len_ ? Body : Done;
      break;
    case Body:
      sum_ += c;
      if (--len_ == 0)
        state_ = Done;
      break;
    // This state uses up one more byte, whatever its value, so a frame is reported only when a
    // byte follows its body.
    case Done:
      frames_++;
      state_ = Idle;
      return sum_;
    }
    return -1;
  }
  int frames() const { return frames_; }

private:
  State state_ = Idle;
  int len_ = 0;
  int sum_ = 0;
  int frames_ = 0;
};

__attribute__((noinline)) int pump(Fifo<unsigned char, 16> &in, Parser &p) {
  unsigned char c;
  int last = -1;
  while (in.get(c)) {
    int r = p.feed(c);
    // A sum of 0 counts as a result: the first frame gives 60, the empty one replaces it with 0,
    // and main stores 0 + 2 + 0.
    if (r >= 0)
      last = r;
  }
  return last;
}

const unsigned char wire[] = {0x7e, 3, 10, 20, 30, 0, 0x7e, 0, 0};

int main() {
  Fifo<unsigned char, 16> in;
  Parser p;
  for (unsigned i = 0; i < sizeof wire; i++)
    if (!in.put(wire[i]))
      break;
  int last = pump(in, p);
  sink = last + p.frames() + (int)in.size();
  return 0;
}
