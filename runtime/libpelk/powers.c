/* Whole powers, by repeated squaring: what compiled code asks for of __builtin_powi is speed, not exact rounding. */

double __powidf2(double base, int exponent) {
  double power = 1;
  for (unsigned rest = exponent < 0 ? -(unsigned)exponent : exponent; rest != 0; rest >>= 1, base *= base)
    if (rest & 1) power *= base;
  return exponent < 0 ? 1 / power : power;
}

float __powisf2(float base, int exponent) { return __powidf2(base, exponent); }
