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

double _Complex __divdc3(double a, double b, double c, double d) {
  /* Dividing by the larger part first keeps the intermediate results in range. */
  const int steep = __builtin_fabs(c) < __builtin_fabs(d);
  const double ratio = steep ? c / d : d / c, scale = steep ? c * ratio + d : d * ratio + c;
  const double real = (steep ? a * ratio + b : b * ratio + a) / scale;
  const double imaginary = (steep ? b * ratio - a : b - a * ratio) / scale;
  if (!is_nan(real) || !is_nan(imaginary)) return __builtin_complex(real, imaginary);

  if (c == 0 && d == 0) return __builtin_complex(with_sign(infinity, c) * a, with_sign(infinity, c) * b);
  double size = real;
  if ((is_infinite(a) || is_infinite(b)) && __builtin_isfinite(c) && __builtin_isfinite(d))
    size = infinity, a = direction(a), b = direction(b);
  else if ((is_infinite(c) || is_infinite(d)) && __builtin_isfinite(a) && __builtin_isfinite(b))
    size = 0, c = direction(c), d = direction(d);
  return __builtin_complex(size * (a * c + b * d), size * (b * c - a * d));
}

float _Complex __mulsc3(float a, float b, float c, float d) { return __muldc3(a, b, c, d); }

float _Complex __divsc3(float a, float b, float c, float d) { return __divdc3(a, b, c, d); }
