// Virtual tables, templates, exceptions, and objects that need guards and destructors.
struct base {
  virtual ~base();
  virtual int id() { return 1; }
};

struct derived : base {
  int id() override { return 2; }
};

template <class T> T larger(T a, T b) {
  static T last;
  last = a;
  return a < b ? b : a;
}

void may_throw(int);
thread_local derived per_thread;

int attempt(int x) {
  try {
    derived local;
    may_throw(larger(x, 3));
    return local.id() + static_cast<int>(larger(1.0, 2.0 * x)) + per_thread.id();
  } catch (int code) {
    return code;
  } catch (...) {
    throw;
  }
}

inline int &once() {
  static int value = attempt(1);
  return value;
}

int at_start = once();
