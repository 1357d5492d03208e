/* A `switch` whose cases call an inlined helper, whose common end the compiler laid out once for them all. */

volatile int vin[6] = {150, 3, 220, 7, 99, 101};
volatile int sink;
int g = 5;

__attribute__((noinline)) void note(int v) { sink = v; }

static inline int sel(int v)
{
  if (v > 100)
    note(v);
  return v + g;
}

__attribute__((noinline)) int pick(int i)
{
  int x;
  switch (i % 3) {
  case 0:
    x = sel(vin[i]);
    break;
  case 1:
    x = sel(vin[i] * 2);
    break;
  default:
    x = sel(vin[i] + 1);
    break;
  }
  return x;
}

int main(void)
{
  int t = 0;
  for (int i = 0; i < 6; i++)
    t += pick(i);
  sink = t;
  return 0;
}
