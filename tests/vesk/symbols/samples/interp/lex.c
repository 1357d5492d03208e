/* Turns the program's text into code for the machine. */
#include "interp.h"

static int word_is(const char *s, int n, const char *w)
{
  int i;
  for (i = 0; i < n; i++)
    if (s[i] != w[i])
      return 0;
  /* The whole of w must be used up, so "su" does not match "sub". */
  return w[n] == 0;
}

static const struct { const char *name; unsigned char op; } words[] = {
  {"add", OP_ADD}, {"sub", OP_SUB}, {"mul", OP_MUL}, {"or", OP_BOR}, {"dup", OP_DUP},
  {"drop", OP_DROP}, {"swap", OP_SWAP}, {"nil", OP_NIL}, {"cons", OP_CONS}, {"sum", OP_SUM},
  {"len", OP_LEN}, {"gc", OP_GC}, {"loop", OP_LOOP},
};

static unsigned char lookup(const char *s, int n)
{
  unsigned i;
  for (i = 0; i < sizeof words / sizeof words[0]; i++)
    if (word_is(s, n, words[i].name))
      return words[i].op;
  return OP_ERROR;
}

int compile(const char *text, struct code *out, int room)
{
  /* Eight open loops is also the size of the machine's count array. */
  int n = 0, loops[8], depth = 0;
  const char *s = text;
  while (*s) {
    const char *start;
    if (is_space(*s)) {
      s++;
      continue;
    }
    /* Keeps the last slot for OP_HALT: with room 128, at most 127 instructions precede it. */
    if (n == room - 1)
      return -1;
    start = s;
    if (is_digit(*s)) {
      int whole = 0;
      while (is_digit(*s))
        whole = whole * 10 + (*s++ - '0');
      if (*s == '.') {
        /* For "4.5", whole is 4 and the digit 5 adds 5 * 0.1; scale shrinks tenfold for each
           further digit. */
        double num = whole, scale = 0.1;
        for (s++; is_digit(*s); s++, scale /= 10)
          num += (*s - '0') * scale;
        out[n].op = OP_FLT;
        out[n++].num = num;
      } else {
        out[n].op = OP_INT;
        out[n++].arg = whole;
      }
      continue;
    }
    while (*s && !is_space(*s))
      s++;
    if (*start == '[') {
      if (depth == 8)
        return -1;
      out[n].op = OP_REPEAT;
      /* Remembers where OP_REPEAT stands so that the matching OP_LOOP can find it. */
      loops[depth++] = n++;
      continue;
    }
    out[n].op = lookup(start, s - start);
    if (out[n].op == OP_ERROR)
      return -1;
    if (out[n].op == OP_LOOP) {
      if (depth == 0)
        return -1;
      /* One past OP_REPEAT, so that going round does not pop a new count from the stack. */
      out[n].arg = loops[--depth] + 1;
    }
    n++;
  }
  out[n].op = OP_HALT;
  /* A loop left open is an error; otherwise the result counts the instructions before OP_HALT. */
  return depth == 0 ? n : -1;
}
