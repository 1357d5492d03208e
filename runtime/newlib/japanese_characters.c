/* newlib's towctrans_l converts through the Japanese character sets even when, as here, the library is built without
   multibyte characters, and so without those sets or these two conversions. Then a character is its own conversion. */
#include <wctype.h>

struct __locale_t;

wint_t _jp2uc_l(wint_t c, struct __locale_t *locale) { return c; }
wint_t _uc2jp_l(wint_t c, struct __locale_t *locale) { return c; }
