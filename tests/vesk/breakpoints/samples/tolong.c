/* Parses digits in a given base up to 0x7fffffff and stops at the first character that is no digit
   of that base. Overflow gives -1, no digits gives 0. */
volatile long sink;
const char *volatile in[] = {"1234", "ff", "z9", "7", "99999999999"};
__attribute__((noinline)) long to_long(const char *p, int base)
{
  const unsigned char *s = (const unsigned char *)p;
  unsigned long acc, cutoff = 0x7fffffffUL / (unsigned)base;
  int c = *s++, any, cutlim = 0x7fffffffUL % (unsigned)base;
  for (acc = 0, any = 0;; c = *s++) {
    if (c >= '0' && c <= '9')
      c -= '0';
    else if (c >= 'A' && c <= 'Z')
      c -= 'A' - 10;
    else if (c >= 'a' && c <= 'z')
      c -= 'a' - 10;
    else
      break;
    if (c >= base)
      break;
    /* In base 10 cutoff is 214748364 and cutlim 7: 2147483647 passes, 2147483648 does not. Later
       digits are then read but ignored. */
    if (any < 0 || acc > cutoff || (acc == cutoff && c > cutlim)) {
      any = -1;
    } else {
      any = 1;
      acc *= base;
      acc += c;
    }
  }
  return any < 0 ? -1 : (long)acc;
}
int main(void)
{
  sink = to_long(in[0], 10) + to_long(in[1], 16) + to_long(in[2], 36) + to_long(in[3], 10) + to_long(in[4], 10);
  return 0;
}
