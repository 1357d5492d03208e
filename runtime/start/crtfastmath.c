/* Linked in by -ffast-math: lets the floating-point unit treat subnormal numbers as zero. */

#ifndef _SOFT_FLOAT
__attribute__((constructor)) static void allow_nonstandard_arithmetic(void) {
  const unsigned nonstandard = 1u << 22;
  unsigned status;
  __asm__ volatile("st %%fsr, %0" : "=m"(status));
  status |= nonstandard;
  __asm__ volatile("ld %0, %%fsr" : : "m"(status));
}
#endif
