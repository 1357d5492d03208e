// A UART driver class over a register block in memory, inline accessors, a polling loop, a line editor.
struct Regs {
  volatile unsigned data;
  volatile unsigned status;
  volatile unsigned ctrl;
};

Regs fake = {0, 0, 0};
volatile int sink;

class Uart {
public:
  explicit Uart(Regs *r) : r_(r) {}
  bool ready() const { return (r_->status & 1) != 0; }
  void put(char c) {
    int spins = 0;
    while (!ready()) {
      // The register block is ordinary memory, so the loop raises the ready bit itself and leaves
      // on its next test.
      r_->status |= 1;
      spins++;
    }
    r_->data = (unsigned char)c;
    // Dropping the ready bit makes the next put wait again.
    r_->status &= ~1u;
    sent_++;
  }
  int sent() const { return sent_; }

private:
  Regs *r_;
  int sent_ = 0;
};

class Editor {
public:
  explicit Editor(Uart &u) : u_(u) {}
  // Returns the line's length after the character, or the length negated when a newline ends the
  // line.
  int feed(char c) {
    if (c == '\b') {
      if (len_ > 0) {
        len_--;
        u_.put('\b');
      }
      return len_;
    }
    if (c == '\n') {
      int n = len_;
      len_ = 0;
      u_.put('\n');
      return -n;
    }
    // From 15 characters on, input is neither stored nor echoed.
    if (len_ < 15) {
      buf_[len_++] = c;
      u_.put(c);
    }
    return len_;
  }

private:
  Uart &u_;
  char buf_[16];
  int len_ = 0;
};

__attribute__((noinline)) int type(Editor &e, const char *s) {
  int last = 0;
  for (; *s; s++)
    last = e.feed(*s);
  return last;
}

int main() {
  Uart u(&fake);
  Editor e(u);
  int r = type(e, "ab\bcd\n");
  // The backspace removes b, so the newline returns -3; six characters were sent, and sink becomes
  // 3.
  sink = r + u.sent();
  return 0;
}
