/* An error branch in braces whose statements keep no row: the compiler set the error in code of no line where the
   test goes on into the body, and gave the jump to the label the test's row. */
volatile int vin[8] = {3, 0, 5, -1, 8, 2, 0, 4};
volatile int sink;
static int buf[4];

static inline int check(int v)
{
  return v >= 0 && v < 6;
}

__attribute__((noinline)) int setup(int i)
{
  int err = 0;
  if (!check(vin[i])) {
    err = -1;
    goto out;
  }
  buf[i & 3] = vin[i];
  if (vin[i + 1] == 0) {
    err = -2;
    goto undo;
  }
  sink = buf[i & 3];
  return 0;
undo:
  buf[i & 3] = 0;
out:
  sink = err;
  return err;
}

int main(void)
{
  int bad = 0;
  for (int i = 0; i < 7; i++)
    if (setup(i) < 0)
      bad++;
  sink = bad;
  return 0;
}
