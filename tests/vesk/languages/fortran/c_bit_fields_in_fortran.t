A C structure printed in Fortran's notation: a bit-field member is its own bits, not the word that holds it.

  $ cat > bits.c <<'END'
  > struct flags { unsigned a : 3; unsigned b : 1; int c : 4; int d; };
  > struct flags word = {5, 1, -3, 9};
  > int main(void) { return word.d; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g bits.c -o bits
  $ sparc-qel-elf-vesk -nx -q -batch bits -ex 'print word' -ex 'set language fortran' -ex 'print word' 2>&1
  $1 = {a = 5, b = 1, c = -3, d = 9}
  $2 = ( 5, 1, -3, 9 )
