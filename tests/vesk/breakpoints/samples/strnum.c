/* A number parser in the shape of strtol: a sign whose case falls into the next, a switch on the base. */
#include <limits.h>

volatile long lsink;

static inline int is_space(int c) { return c == ' ' || c == '\t' || c == '\n'; }
static inline int digit_value(int c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z')
    return c - 'A' + 10;
  /* 99 is above any base up to 36, so the one test d >= base in to_long ends the number both at a
     non-digit and at a digit too large for the base. */
  return 99;
}

__attribute__((noinline)) long to_long(const char *s, const char **end, int base)
{
  long long acc = 0;
  int neg = 0, any = 0;
  while (is_space(*s))
    s++;
  switch (*s) {
  case '-':
    neg = 1;
    /* fall through */
  case '+':
    s++;
    break;
  default:
    break;
  }
  if (base == 0) {
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      base = 16;
      s += 2;
    } else if (s[0] == '0') {
      /* The leading zero is left in place and read as a digit, so a lone "0" still counts as a
         number. "017" gives 1 * 8 + 7 = 15. */
      base = 8;
    } else {
      base = 10;
    }
  }
  for (;; s++) {
    int d = digit_value(*s);
    if (d >= base)
      break;
    acc = acc * base + d;
    any = 1;
    if (acc > LONG_MAX) {
      acc = LONG_MAX;
      neg = 0;
    }
  }
  /* Without a single digit the end pointer becomes null rather than the start of the string; for "
     -42z" it points at the z. */
  if (end)
    *end = any ? s : 0;
  return neg ? -(long)acc : (long)acc;
}

int main(void)
{
  const char *e;
  long a = to_long("  -42z", &e, 10);
  long b = to_long("0x1F", 0, 0);
  long c = to_long("017", 0, 0);
  long d = to_long("99999999999", 0, 10);
  lsink = a + b + c + d;
  return a != -42 || b != 31 || c != 15 || d != LONG_MAX || *e != 'z';
}
