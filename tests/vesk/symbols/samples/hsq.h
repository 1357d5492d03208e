/* Squares its argument and adds one, so 4 gives 17. */
static inline int hsq(int x)
{
  int y = x * x;
  return y + 1;
}
