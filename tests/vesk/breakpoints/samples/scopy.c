/*
 * Copies a string into a fixed-width field as strncpy does, with no terminator when the source
 * fills the field.
 */
#include <stddef.h>
volatile long sink;
char out[16];
const char *volatile in[] = {"abcdefgh", "ab", ""};

__attribute__((noinline)) char *
copy (char *dst0, const char *src0, size_t count)
{
  char *dscan;
  const char *sscan;

  dscan = dst0;
  sscan = src0;
  while (count > 0)
    {
      --count;
      if ((*dscan++ = *sscan++) == '\0')
	break;
    }
  /* For "ab" and count 5, two places remain after the terminator and are zeroed. */
  while (count-- > 0)
    *dscan++ = '\0';

  return dst0;
}

int main(void)
{
  sink = (long)copy(out, in[0], 5) + (long)copy(out, in[1], 5) + (long)copy(out, in[2], 3);
  return 0;
}
