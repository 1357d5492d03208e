// Virtual calls that reach the final overrider through a thunk, which adjusts `this` and then calls or jumps to it:
// through a second base, whose part of the object lies past the first one's, and through a virtual base, whose place
// the object's table of virtual functions gives. Each must come back to its caller.
#include <stdarg.h>
#include <stdio.h>

struct first {
  virtual ~first() = default;
  virtual int value() { return 1; }
  int f = 10;
};

struct tagged {
  virtual ~tagged() { puts("tagged gone"); }
  virtual int tag() { return 2; }
  virtual int sum(int count, ...) { return 0; }
  int t = 20;
};

struct multi : first, tagged {
  ~multi() override { printf("multi gone, f %d t %d m %d\n", f, t, m); }
  int tag() override { return t + m; }
  int sum(int count, ...) override {
    va_list arguments;
    va_start(arguments, count);
    int total = m;
    while (count-- > 0) total += va_arg(arguments, int);
    va_end(arguments);
    return total;
  }
  int m = 3;
};

struct shared {
  virtual int depth() { return 0; }
  int s = 100;
};

struct left : virtual shared {
  int depth() override { return s + l; }
  int l = 1;
};

struct right : virtual shared {
  int r = 2;
};

struct diamond : left, right {
  int depth() override { return s + l + r + d; }
  int d = 4;
};

__attribute__((noinline)) int twice(int x) { return x * 2; }
// The call is this function's last instruction.
__attribute__((noinline)) int forward(tagged *object) { return twice(object->tag()); }

int main() {
  multi both;
  tagged *second = &both;
  printf("tag %d\n", second->tag());
  printf("sum %d\n", second->sum(3, 4, 5, 6));
  printf("forward %d\n", forward(second));

  diamond shape;
  shared *base = &shape;
  right *other = &shape;
  left *primary = &shape;
  printf("depth %d %d %d\n", base->depth(), other->depth(), primary->depth());

  tagged *made = new multi;
  made->t = 30;
  delete made;
  return 0;
}
