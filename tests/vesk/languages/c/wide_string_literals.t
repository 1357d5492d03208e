Wide, UTF-16 and UTF-32 string literals keep every character and their terminator: an array of the character type
(const in C++, as here), one element for each character and one for the zero.

  $ cat > chars.cc <<'END'
  > const wchar_t *w = L"ab";
  > const char16_t *u = u"ab";
  > const char32_t *U = U"ab";
  > int main() { return w[0] + u[0] + U[0]; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g chars.cc -o chars
  $ sparc-qel-elf-vesk -nx -q -batch chars -ex 'print L"ab"' -ex 'ptype L"ab"' -ex 'print sizeof(L"ab")' \
  >   -ex 'print u"ab"' -ex 'ptype u"ab"' -ex 'print u"ab"[1]' -ex 'print U"abc"' -ex 'print sizeof(U"abc")' \
  >   -ex 'print L""' -ex 'print "ab"' -ex 'print sizeof("ab")'
  $1 = L"ab"
  type = const wchar_t [3]
  $2 = 12
  $3 = u"ab"
  type = const char16_t [3]
  $4 = 98 u'b'
  $5 = U"abc"
  $6 = 16
  $7 = L""
  $8 = "ab"
  $9 = 3
