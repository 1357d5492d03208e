/* A checksum over an array of records, as a boot loader checks its image table. */
struct rec {
  unsigned short id;
  unsigned short len;
  unsigned addr;
};

struct rec table[] = {
  {1, 16, 0x1000}, {2, 32, 0x2000}, {3, 8, 0x3000}, {4, 64, 0x4000}, {5, 4, 0x5000},
};
volatile unsigned sink;
volatile int count = 5;

static unsigned rotl(unsigned v, int n)
{
  return (v << n) | (v >> (32 - n));
}

static unsigned check(const struct rec *t, int n)
{
  unsigned sum = 0;
  for (int i = 0; i < n; i++) {
    sum = rotl(sum, 3);
    sum ^= t[i].id;
    sum += t[i].len * 7u;
    sum ^= t[i].addr;
  }
  return sum;
}

int main(void)
{
  unsigned s = check(table, count);
  s ^= check(table + 1, count - 2);
  sink = s;
  return 0;
}
