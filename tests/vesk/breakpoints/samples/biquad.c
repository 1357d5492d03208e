/* A bank of Q15 biquads in C: an inlined multiply inside an inlined filter step inside an inlined bank loop. */
struct bq { short b0, b1, b2, a1, a2; int z1, z2; };

volatile int sink;

static inline int mulq15(int a, int b) { return (a * b) >> 15; }

static inline int step(struct bq *f, int x)
{
  int y = mulq15(f->b0, x) + f->z1;
  f->z1 = mulq15(f->b1, x) - mulq15(f->a1, y) + f->z2;
  f->z2 = mulq15(f->b2, x) - mulq15(f->a2, y);
  return y;
}

static inline int run(struct bq *bank, int n, int x)
{
  int acc = 0;
  for (int i = 0; i < n; i++)
    acc += step(&bank[i], x);
  return acc;
}

static struct bq bank[3] = {{16384, 8192, 4096, -8000, 2000, 0, 0},
                            {24000, -12000, 3000, 4000, -1000, 0, 0},
                            {30000, 30000, 30000, 20000, 10000, 0, 0}};
static const short in[] = {1000, 8000, -12000, 30000, -32000, 500};

__attribute__((noinline)) int process(const short *p, int n)
{
  int last = 0;
  for (int k = 0; k < n; k++)
    last = run(bank, 3, p[k]);
  return last;
}

int main(void)
{
  sink = process(in, 6);
  return 0;
}
