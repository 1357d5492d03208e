/* Skips leading delimiters; the string's terminator matches no entry of delim, so the scan stops
   there at the latest. */
volatile int sink;
__attribute__((noinline)) const char *skip_delims(const char *s, const char *delim)
{
  const char *sp;
  int c, sc;
cont:
  c = *s++;
  for (sp = delim; (sc = *sp++) != 0;) {
    if (c == sc)
      goto cont;
  }
  return s - 1;
}
int main(void)
{
  sink = *skip_delims(",;a", ";,") + *skip_delims("b", ";,");
  return 0;
}
