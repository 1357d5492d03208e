/* Thread-local variables of several sizes and alignments, initialised and zeroed, read and written, here and in
   another file. The board's one thread has the block that the linker laid out; the status counts the failures. */
#include <stdint.h>
#include <string.h>

#include "check.h"

__thread int counter = 5;
__thread char letter = 'q';
__thread char zero_letter;
__thread int zero_counter;
_Alignas(8) __thread long long wide = 0x0123456789abcdefLL;
__thread double ratio = 2.5;
_Alignas(16) __thread unsigned char pattern[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
_Alignas(16) __thread unsigned short zero_block[5];
__thread char last_letter = 'z';

extern _Thread_local short elsewhere;
extern _Thread_local long long zero_elsewhere;
short *address_of_elsewhere(void);
int *address_of_counter(void);
int add_elsewhere(int amount);

/* Ordinary data beside the block, which the block must not overlap. */
int ordinary = 77;
unsigned ordinary_zeros[8];

/* Kept out of line, so that at -O2 the addresses come from the thread pointer and not from what was just stored. */
__attribute__((noinline)) static void *launder(void *pointer) {
  __asm__("" : "+r"(pointer));
  return pointer;
}

static int is_aligned(const void *pointer, uintptr_t alignment) { return (uintptr_t)pointer % alignment == 0; }

static void check_initial_values(void) {
  CHECK(counter == 5);
  CHECK(letter == 'q');
  CHECK(last_letter == 'z');
  CHECK(wide == 0x0123456789abcdefLL);
  CHECK(ratio == 2.5);
  for (int i = 0; i < 16; ++i) CHECK(pattern[i] == i + 1);
  CHECK(zero_letter == 0);
  CHECK(zero_counter == 0);
  for (int i = 0; i < 5; ++i) CHECK(zero_block[i] == 0);
  CHECK(elsewhere == -1234);
  CHECK(zero_elsewhere == 0);
}

static void check_addresses(void) {
  /* Weak, so that with a linker script that does not define them the program still links, and fails here. */
  extern char __tdata_start[] __attribute__((weak)), __thread_pointer[] __attribute__((weak));
  void *const variables[] = {&counter, &letter, &zero_letter, &zero_counter, &wide,        &ratio,
                             pattern,  zero_block, &last_letter, &elsewhere, &zero_elsewhere};
  const uintptr_t start = (uintptr_t)__tdata_start, end = (uintptr_t)__thread_pointer;
  for (size_t i = 0; i < sizeof variables / sizeof *variables; ++i)
    CHECK((uintptr_t)variables[i] >= start && (uintptr_t)variables[i] < end);
  char *thread_pointer;
  __asm__("mov %%g7, %0" : "=r"(thread_pointer));
  CHECK(thread_pointer == __thread_pointer);
  CHECK(is_aligned(&wide, 8));
  CHECK(is_aligned(&ratio, 8));
  CHECK(is_aligned(pattern, 16));
  CHECK(is_aligned(zero_block, 16));
  /* Each file reaches the other's variables at the same address as the other file itself does. */
  CHECK(address_of_elsewhere() == &elsewhere);
  CHECK(address_of_counter() == &counter);
}

static void check_writes(void) {
  *(int *)launder(&counter) += 10;
  CHECK(counter == 15);
  letter = 'r';
  zero_letter = 'x';
  zero_counter = -7;
  wide = -wide;
  ratio *= -4;
  for (int i = 0; i < 16; ++i) pattern[i] = (unsigned char)(0xf0 | i);
  for (int i = 0; i < 5; ++i) zero_block[i] = (unsigned short)(0xa000 + i);
  last_letter = 'y';
  zero_elsewhere = 0x1122334455667788LL;
  CHECK(add_elsewhere(1000) == -234);

  CHECK(*(int *)launder(&counter) == 15);
  CHECK(*(char *)launder(&letter) == 'r');
  CHECK(*(char *)launder(&zero_letter) == 'x');
  CHECK(*(int *)launder(&zero_counter) == -7);
  CHECK(*(long long *)launder(&wide) == -0x0123456789abcdefLL);
  CHECK(*(double *)launder(&ratio) == -10.0);
  for (int i = 0; i < 16; ++i) CHECK(((unsigned char *)launder(pattern))[i] == (0xf0 | i));
  for (int i = 0; i < 5; ++i) CHECK(((unsigned short *)launder(zero_block))[i] == 0xa000 + i);
  CHECK(*(char *)launder(&last_letter) == 'y');
  CHECK(*(short *)launder(&elsewhere) == -234);
  CHECK(*(long long *)launder(&zero_elsewhere) == 0x1122334455667788LL);
}

static void check_neighbours(void) {
  CHECK(ordinary == 77);
  for (int i = 0; i < 8; ++i) CHECK(ordinary_zeros[i] == 0);
  memset(launder(ordinary_zeros), 0xff, sizeof ordinary_zeros);
  CHECK(counter == 15 && last_letter == 'y' && zero_block[4] == 0xa004);
}

int main(void) {
  check_initial_values();
  check_addresses();
  check_writes();
  check_neighbours();
  printf("%d failures\n", failures);
  return failures;
}
