/* Counts lower-case vowels through an iterator that stays on the terminator once it gets there, so
   an empty word gives 0. The three words give 3 + 1 + 0. */
volatile int sink;
struct it { const char *s; int pos; };
static inline int is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
static inline int next(struct it *t, char *out)
{
  if (!t->s[t->pos])
    return 0;
  *out = t->s[t->pos++];
  return 1;
}
__attribute__((noinline)) int count(const char *w)
{
  struct it t = {w, 0};
  char c;
  int v = 0;
  while (next(&t, &c))
    if (is_vowel(c))
      v++;
  return v;
}
int main(void)
{
  sink = count("banana") + count("ab") + count("");
  return 0;
}
