/*
 * Translates a line of one-character commands and decimal numbers into bytecode ending in OP_HALT.
 * Characters it does not know are skipped.
 */
#include "vm.h"

/* These values are the bytecode itself, so the order must stay the same as in the list in vm.c. */
enum { OP_PUSH, OP_ADD, OP_SUB, OP_MUL, OP_BAND, OP_LOAD, OP_STORE, OP_NEW, OP_JNZ, OP_DEC, OP_HALT, OP_HALF };

static inline int is_digit(int c) { return c >= '0' && c <= '9'; }

static inline int read_num(const char **ps)
{
  const char *s = *ps;
  int v = 0;
  while (is_digit(*s))
    v = v * 10 + (*s++ - '0');
  *ps = s;
  return v;
}

int compile(const char *src, unsigned char *code, int max)
{
  int n = 0;
  /* A pass writes at most two bytes, so stopping at max - 2 leaves room for them and for the
     closing OP_HALT. */
  while (*src && n < max - 2) {
    char c = *src;
    switch (c) {
    case ' ':
      src++;
      break;
    case '+': code[n++] = OP_ADD; src++; break;
    case '-': code[n++] = OP_SUB; src++; break;
    case '*': code[n++] = OP_MUL; src++; break;
    case '&': code[n++] = OP_BAND; src++; break;
    case 'h': code[n++] = OP_HALF; src++; break;
    case 'n': code[n++] = OP_NEW; src++; break;
    case 'd': code[n++] = OP_DEC; src++; break;
    case '<':
      src++;
      code[n++] = OP_JNZ;
      /* Operands are cut to one byte, so 300 would become 44. For OP_JNZ the operand is how many
         bytes to go back, counted from just after itself. */
      code[n++] = (unsigned char)read_num(&src);
      break;
    case '@':
      src++;
      code[n++] = OP_LOAD;
      code[n++] = (unsigned char)read_num(&src);
      break;
    case '=':
      src++;
      code[n++] = OP_STORE;
      code[n++] = (unsigned char)read_num(&src);
      break;
    default:
      if (is_digit(c)) {
        code[n++] = OP_PUSH;
        code[n++] = (unsigned char)read_num(&src);
      } else
        src++;
    }
  }
  code[n++] = OP_HALT;
  return n;
}
