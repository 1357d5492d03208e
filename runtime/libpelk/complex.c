/* Complex products and quotients, with the infinities that C99's annex G asks for. */

#define is_infinite __builtin_isinf
#define is_nan __builtin_isnan
#define with_sign __builtin_copysign

static const double infinity = __builtin_inf();

static double not_nan(double x) { return is_nan(x) ? with_sign(0, x) : x; }

/* One part of the direction in which an infinite number lies. */
static double direction(double x) { return with_sign(is_infinite(x) ? 1 : 0, x); }

double _Complex __muldc3(double a, double b, double c, double d) {
  const double real = a * c - b * d, imaginary = a * d + b * c;
  if (!is_nan(real) || !is_nan(imaginary)) return __builtin_complex(real, imaginary);

  const int left = is_infinite(a) || is_infinite(b), right = is_infinite(c) || is_infinite(d);
  const int overflow = is_infinite(a * c) || is_infinite(b * d) || is_infinite(a * d) || is_infinite(b * c);
  if (!left && !right && !overflow) return __builtin_complex(real, imaginary);
  a = left ? direction(a) : not_nan(a), b = left ? direction(b) : not_nan(b);
  c = right ? direction(c) : not_nan(c), d = right ? direction(d) : not_nan(d);
  return __builtin_complex(infinity * (a * c - b * d), infinity * (a * d + b * c));
}

/* A finite number as a fraction and a power of two that is kept apart, so that the steps of a quotient never leave
   the range of doubles: value = fraction * 2^exponent, with the fraction's magnitude in [1, 2), or 0, an infinity or
   a NaN with the exponent 0. */
struct scaled {
  double fraction;
  int exponent;
};

union double_bits {
  double value;
  unsigned long long bits;
};

static int exponent_of(double x) {
  const int biased = (int)((union double_bits){.value = x}.bits >> 52 & 0x7ff);
  if (biased == 0) return exponent_of(x * 0x1p54) - 54; /* a subnormal number */
  return biased - 1023;
}

/* x * 2^n, rounded once: the steps before the last are exact, or end in an infinity or a zero that the last keeps. */
static double times_power_of_two(double x, int n) {
  for (; n > 1023; n -= 1023) x *= 0x1p1023;
  for (; n < -1022; n += 969) x *= 0x1p-969;
  return x * (union double_bits){.bits = (unsigned long long)(n + 1023) << 52}.value;
}

/* fraction * 2^exponent, with the fraction brought into [1, 2) */
static struct scaled scale(double fraction, int exponent) {
  if (fraction == 0 || !__builtin_isfinite(fraction)) return (struct scaled){fraction, 0};
  const int own = exponent_of(fraction);
  return (struct scaled){times_power_of_two(fraction, -own), exponent + own};
}

static double value_of(struct scaled x) { return times_power_of_two(x.fraction, x.exponent); }

static struct scaled negative(struct scaled x) { return (struct scaled){-x.fraction, x.exponent}; }

static struct scaled product(struct scaled x, struct scaled y) {
  return scale(x.fraction * y.fraction, x.exponent + y.exponent);
}

static struct scaled quotient(struct scaled x, struct scaled y) {
  return scale(x.fraction / y.fraction, x.exponent - y.exponent);
}

/* The smaller term is brought to the larger one's power; what falls below its last place could not change the sum. */
static struct scaled sum(struct scaled x, struct scaled y) {
  if (y.fraction == 0) return x;
  if (x.fraction == 0) return y;
  if (x.exponent < y.exponent) {
    const struct scaled larger = y;
    y = x, x = larger;
  }
  return scale(x.fraction + times_power_of_two(y.fraction, y.exponent - x.exponent), x.exponent);
}

/* (a + bi) / (c + di) by dividing by the larger part of the divisor first (Smith's method), which rounds the way a
   real quotient does when the divisor is real or its parts are alike, with every step kept in range by its power of
   two; only the result can overflow or underflow. */
double _Complex __divdc3(double a, double b, double c, double d) {
  const struct scaled sa = scale(a, 0), sb = scale(b, 0), sc = scale(c, 0), sd = scale(d, 0);
  double real, imaginary;
  if (__builtin_fabs(c) >= __builtin_fabs(d)) {
    const struct scaled ratio = quotient(sd, sc), divisor = sum(sc, product(sd, ratio));
    real = value_of(quotient(sum(sa, product(sb, ratio)), divisor));
    imaginary = value_of(quotient(sum(sb, negative(product(sa, ratio))), divisor));
  } else {
    const struct scaled ratio = quotient(sc, sd), divisor = sum(product(sc, ratio), sd);
    real = value_of(quotient(sum(product(sa, ratio), sb), divisor));
    imaginary = value_of(quotient(sum(product(sb, ratio), negative(sa)), divisor));
  }
  if (!is_nan(real) || !is_nan(imaginary)) return __builtin_complex(real, imaginary);

  /* The zeros and infinities that the formula turns into NaN in both parts, as annex G recovers them. */
  if (c == 0 && d == 0 && (!is_nan(a) || !is_nan(b)))
    return __builtin_complex(with_sign(infinity, c) * a, with_sign(infinity, c) * b);
  double size = real;
  if ((is_infinite(a) || is_infinite(b)) && __builtin_isfinite(c) && __builtin_isfinite(d))
    size = infinity, a = direction(a), b = direction(b);
  else if ((is_infinite(c) || is_infinite(d)) && __builtin_isfinite(a) && __builtin_isfinite(b))
    size = 0, c = direction(c), d = direction(d);
  return __builtin_complex(size * (a * c + b * d), size * (b * c - a * d));
}

float _Complex __mulsc3(float a, float b, float c, float d) { return __muldc3(a, b, c, d); }

float _Complex __divsc3(float a, float b, float c, float d) { return __divdc3(a, b, c, d); }
