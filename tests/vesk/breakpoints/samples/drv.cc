// A temperature sensor driver over an abstract register bus; two bus
// implementations, picked at start-up, so calls go through the interface.
#include <stdint.h>

struct Bus {
  virtual uint8_t read(uint8_t reg) = 0;
  virtual void write(uint8_t reg, uint8_t v) = 0;
};

struct SimBus : Bus {
  uint8_t regs[4] = {0, 0, 0, 0};
  unsigned reads = 0;
  uint8_t read(uint8_t reg) override
  {
    // Status and data reads share this counter, so polling alters later readings. In main, reads 1
    // and 2 give ready and 22, and read 3 gives not ready.
    reads++;
    if (reg == 0)
      regs[0] = (reads % 3) ? 1 : 0;
    if (reg == 1)
      regs[1] = (uint8_t)(20 + reads % 7);
    // The mask keeps any register number inside the four slots.
    return regs[reg & 3];
  }
  void write(uint8_t reg, uint8_t v) override { regs[reg & 3] = v; }
};

struct NullBus : Bus {
  uint8_t read(uint8_t) override { return 0; }
  void write(uint8_t, uint8_t) override {}
};

class Sensor {
public:
  enum { STATUS = 0, DATA = 1, CTRL = 2 };
  explicit Sensor(Bus &b) : bus_(b) {}
  // This can be const although the read may change the bus, because bus_ is only a reference.
  uint8_t status() const { return bus_.read(STATUS); }
  bool ready() const { return (status() & 1) != 0; }
  int value() const { return last_; }
  unsigned errors() const { return errors_; }
  void start() { bus_.write(CTRL, 1); }
  void sample()
  {
    int raw = bus_.read(DATA);
    if (raw > 25)
      errors_++;
    // Multiplying before dividing keeps the fraction until last; with scale_ at 4 the result
    // equals raw.
    last_ = raw * scale_ / 4;
  }

private:
  // Not owned: the bus must outlive the Sensor.
  Bus &bus_;
  int last_ = 0;
  int scale_ = 4;
  unsigned errors_ = 0;
};

volatile int which = 0;
volatile int total;

int main()
{
  SimBus sim;
  NullBus none;
  // The cast gives both arms a common type, since pointers to two sibling classes do not convert
  // to each other.
  Bus *bus = which ? static_cast<Bus *>(&none) : &sim;
  Sensor s(*bus);
  s.start();
  int sum = 0;
  for (int i = 0; i < 12; i++) {
    if (s.ready()) {
      s.sample();
      sum += s.value();
    }
  }
  total = sum + (int)s.errors();
  return 0;
}
