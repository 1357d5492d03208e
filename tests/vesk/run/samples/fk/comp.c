/*
 * Translates space-separated words into parallel op and arg arrays, looking up whatever is not a
 * number in a table and ending with OP_HALT. "2 3 +" becomes two pushes, an add and a halt, so
 * fk_compile returns 4.
 */
#include <ctype.h>
#include <string.h>
#include "fk.h"

static const struct { const char *w; enum op op; } words[] = {
  {"+", OP_ADD}, {"*", OP_MUL}, {"-", OP_SUB}, {"dup", OP_DUP}, {"swap", OP_SWAP},
  {"cons", OP_CONS}, {"sum", OP_SUM}, {"len", OP_LEN}, {"rec", OP_REC}, {"get", OP_GET},
  {"jnz", OP_JNZ}, {"drop", OP_DROP}, {".", OP_PRINT},
};

static inline int lookup_word(const char *s, int n) {
  for (unsigned i = 0; i < sizeof words / sizeof words[0]; i++)
    if ((int)strlen(words[i].w) == n && !strncmp(words[i].w, s, n))
      return words[i].op;
  return -1;
}

int fk_compile(const char *src, code *c) {
  c->n = 0;
  while (*src) {
    while (*src == ' ')
      src++;
    if (!*src)
      break;
    const char *b = src;
    while (*src && *src != ' ')
      src++;
    int n = src - b;
    /* A tilde marks a negative number, "~5" pushing -5, which leaves "-" free for subtraction. */
    if (isdigit((unsigned char)*b) || (*b == '~' && n > 1)) {
      long v = 0;
      for (const char *p = b + (*b == '~'); p < src; p++)
        v = v * 10 + (*p - '0');
      c->op[c->n] = OP_PUSH;
      c->arg[c->n++] = *b == '~' ? -v : v;
    } else {
      int op = lookup_word(b, n);
      if (op < 0)
        return -1;
      c->op[c->n] = op;
      c->arg[c->n++] = 0;
    }
  }
  c->op[c->n++] = OP_HALT;
  return c->n;
}
