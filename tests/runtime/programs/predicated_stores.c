/* Loops whose stores happen only on some iterations: the vectoriser turns them into stores under a mask of lanes. */
#include "check.h"

struct tagged_value {
  double value;
  unsigned char tag;
};

/* The vectoriser folds the tail of this loop into masked stores when the code must be small. */
__attribute__((noinline)) void clear_tags(struct tagged_value *values, int from, int to) {
  for (; from < to; from++) values[from].tag = 0;
}

/* This one it vectorises with masked stores at any level. */
__attribute__((noinline)) void clear_where_large(const unsigned char *keys, unsigned char *values, int count) {
  for (int i = 0; i < count; i++)
    if (keys[i] > 3) values[i] = 0;
}

int main(void) {
  struct tagged_value values[8];
  for (int i = 0; i < 8; i++) values[i] = (struct tagged_value){.value = i, .tag = 7};
  clear_tags(values, 1, 6);
  for (int i = 0; i < 8; i++) CHECK(values[i].tag == (i >= 1 && i < 6 ? 0 : 7));

  unsigned char keys[11] = {5, 1, 4, 3, 9, 0, 4, 4, 2, 8, 6}, cleared[11];
  for (int i = 0; i < 11; i++) cleared[i] = 1;
  clear_where_large(keys, cleared, 11);
  for (int i = 0; i < 11; i++) CHECK(cleared[i] == (keys[i] > 3 ? 0 : 1));
  return failures;
}
