// A PID-style controller in C++: a template clamp, a small class with inline members, a callback table.
volatile int sensor[12] = {10, 40, 80, 120, 160, 150, 130, 110, 100, 95, 100, 102};
volatile int target = 100;
int actuator;

template <typename T> static inline T clamp(T v, T lo, T hi)
{
  if (v < lo)
    return lo;
  if (v > hi)
    return hi;
  return v;
}

class Pid {
public:
  Pid(int kp, int ki) : kp_(kp), ki_(ki) {}
  int step(int err)
  {
    // Bounding the integral keeps a lasting error from winding it up; with ki_ = 1 its share of
    // the output stays within 62.
    integ_ = clamp(integ_ + err, -500, 500);
    int out = kp_ * err + ki_ * integ_ / 8;
    return clamp(out, -1000, 1000);
  }
  int integral() const { return integ_; }

private:
  int kp_, ki_;
  int integ_ = 0;
};

struct Stage {
  const char *name;
  int (*apply)(int);
};
static int scale(int v) { return v / 4; }
static int offset(int v) { return v + 3; }
static const Stage stages[] = {{"scale", scale}, {"offset", offset}};

int main()
{
  Pid pid(2, 1);
  int sum = 0;
  for (int i = 0; i < 12; i++) {
    int u = pid.step(target - sensor[i]);
    // The stages run in table order, each fed the previous result. The first error, 90, gives 180
    // + 11 = 191 from step, then 47 after scale and 50 after offset.
    for (const Stage &s : stages)
      u = s.apply(u);
    actuator = u;
    sum += u;
  }
  return sum + pid.integral();
}
