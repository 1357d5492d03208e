// A sample of what makes names hard: templates, lambdas, operators and virtual bases.
namespace board {

struct device {
  virtual int poll();
  virtual device *self();
  int id;
};
struct timer : virtual device {
  timer();
  int poll() override;
  timer *self() override;
};
struct watchdog : timer {
  watchdog();
};
int device::poll() { return 0; }
device *device::self() { return this; }
timer::timer() {}
int timer::poll() { return 1; }
timer *timer::self() { return this; }
watchdog::watchdog() {}

template <class T, int N> struct ring {
  T &operator[](unsigned) &;
  bool operator<(const ring &) const;
  template <class U> operator U *() const;
  static void *operator new[](decltype(sizeof 0));
};

struct [[gnu::abi_tag("v2")]] port {
  port();
};

template <class... T> void log(const char *, T &&...);
template <class T> auto sum(T a, T b) -> decltype(a + b);
template <template <class, int> class C, class T> void drain(C<T, -1> &);
template <class T> requires(sizeof(T) > 1) void wide(T);
int (*handler(int (device::*)(), char (&)[4]))(long);
int next();
struct frame {
  struct {
  } header;
  using word = short;
};
template <class F, class T> void visit(F, T *, T *);
template <class T, class U> void store(T, typename decltype(T())::word, U *, U *);
inline void scan(frame &f, char *text) {
  visit([] {}, text, text);
  visit(f.header, text, text);
  store(f, 0, text, text);
}
inline int twice(int value) {
  return [](auto... factors) { return (factors * ...); }(value, 2) + [](char) { return 0; }('x');
}

inline void tick() {}
template <void (*Hook)()> void every() { Hook(); }

} // namespace board

long double operator""_ms(long double);

void use(board::ring<board::ring<char, 2>, 8> &outer, board::ring<int, -1> &odd, char (&text)[4]) {
  static int once = board::next();
  outer[0] < outer[1];
  short *view = outer;
  new board::ring<char, 2>[1];
  board::port port;
  board::log("", once, 1.5_ms);
  board::log("");
  board::sum(1, 2);
  [](int value) { return board::twice(value); }(1);
  board::drain(odd);
  board::wide(1);
  board::frame frame;
  board::scan(frame, text);
  board::handler(nullptr, text);
  board::every<&board::tick>();
  [](auto value) { return value; }(1);
}
