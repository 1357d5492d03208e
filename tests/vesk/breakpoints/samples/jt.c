/* A byte-code loop whose `switch` cases call one-line inlined helpers: case 0 and the second call of case 5 are one
   code, which the first call of case 5 runs on into. */
#include <stdint.h>
volatile uint32_t acc, hits[8];
static inline void op_add(uint32_t a) { acc += a; hits[0]++; }
static inline void op_sub(uint32_t a) { acc -= a; hits[1]++; }
static inline void op_shl(uint32_t a) { acc <<= (a & 7); hits[2]++; }
static inline void op_xor(uint32_t a) { acc ^= a; hits[3]++; }
static inline void op_nop(void) { hits[4]++; }
__attribute__((noinline)) void exec(const uint8_t *code, unsigned n)
{
  for (unsigned pc = 0; pc < n; pc += 2) {
    uint8_t op = code[pc], arg = code[pc + 1];
    switch (op) {
    case 0: op_add(arg); break;
    case 1: op_sub(arg); break;
    case 2: op_shl(arg); break;
    case 3: op_xor(arg); break;
    case 4: op_nop(); break;
    case 5: op_add(arg); op_add(arg); break;
    case 6: return;
    default: hits[7]++; break;
    }
  }
}
int main(void)
{
  static const uint8_t prog[] = { 0, 5, 1, 2, 2, 3, 3, 0xff, 4, 0, 5, 1, 7, 0, 0, 9, 6, 0, 0, 1 };
  exec(prog, sizeof prog);
  exec(prog + 8, 6);
  return acc == 0;
}
