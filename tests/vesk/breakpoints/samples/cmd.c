/* A console command parser: a table of handlers, inlined validators. */
volatile int sink;
volatile const char *inputs[] = {"set 12", "get", "clr 7", "set 250", "bad", "get", "set x", "clr 3"};
volatile int ninputs = 8;
int value, errors;

static inline int is_digit(char c)
{
  return c >= '0' && c <= '9';
}
static inline int in_range(int v, int lo, int hi)
{
  return v >= lo && v <= hi;
}
/* Needs at least one digit and stops at the first other character. On failure *out is left
   unwritten. */
static inline int parse_num(const char *s, int *out)
{
  int v = 0;
  if (!is_digit(*s))
    return 0;
  while (is_digit(*s))
    v = v * 10 + (*s++ - '0');
  *out = v;
  return 1;
}
__attribute__((noinline)) int do_set(const char *arg)
{
  int v;
  /* The order matters: v has a value only once parse_num has succeeded. */
  if (!parse_num(arg, &v) || !in_range(v, 0, 99))
    return -1;
  value = v;
  return 0;
}
__attribute__((noinline)) int do_get(const char *arg)
{
  sink = value;
  return arg[0] != 0;
}
__attribute__((noinline)) int do_clr(const char *arg)
{
  int v;
  if (!parse_num(arg, &v))
    return -1;
  /* Clears the bits that are set in v: 12 with 7 cleared leaves 8. */
  value &= ~v;
  return 0;
}
struct cmd {
  const char *name;
  int (*fn)(const char *);
};
static const struct cmd table[] = {{"set", do_set}, {"get", do_get}, {"clr", do_clr}};
static inline int word_is(const char *s, const char *w)
{
  while (*w && *s == *w) {
    s++;
    w++;
  }
  /* The word must end where the name does, so "settle" does not match "set". */
  return *w == 0 && (*s == ' ' || *s == 0);
}
static inline const struct cmd *lookup(const char *line)
{
  for (unsigned i = 0; i < sizeof table / sizeof table[0]; i++)
    if (word_is(line, table[i].name))
      return &table[i];
  return 0;
}
int dispatch(const char *line)
{
  const struct cmd *c = lookup(line);
  if (!c) {
    errors++;
    return -2;
  }
  /* Relies on each name in the table being three characters long. */
  const char *arg = line + 3;
  if (*arg == ' ')
    arg++;
  return c->fn(arg);
}
int main(void)
{
  int bad = 0;
  for (int i = 0; i < ninputs; i++) {
    int r = dispatch((const char *)inputs[i]);
    if (r < 0)
      bad++;
  }
  /* Three commands fail ("set 250", "bad", "set x"), value ends at 8 and one name was unknown: 3 +
     8 + 1 = 12. */
  sink = bad + value + errors;
  return 0;
}
