A self-checking program gives the right output and status on the board: with each library variant that this build has,
at each level of optimisation, and when unused sections are removed.

  $ printf '%s\n' 'first constructor' 'second constructor' main 'at exit' > expected
  $ printf 'destructor, without a newline until the end' >> expected
  $ check() {
  >   "$@" "$TESTDIR/programs/library.c" -lm -o program && simulate program > output
  >   [ $? = 40 ] && cmp -s expected output || { echo "failed: $*"; cat output; }
  > }
  $ check_variants() {
  >   local triple=$1 folder options level
  >   while IFS=';' read -r folder options; do
  >     [ -e "$STAGE/$triple/lib/$folder/libc.a" ] || continue
  >     echo "$triple $folder" >> tried
  >     for level in -O0 -O2 -Os '-O2 -ffunction-sections -fdata-sections -Wl,--gc-sections'; do
  >       check $triple-pelk $2 ${options//@/ -} $level
  >     done
  >   done < <($triple-pelk -print-multi-lib)
  > }
  $ check_variants sparc-qel-elf -specs=leon3.specs
  $ check_variants sparc-qel-rtems4.11 -qrtems
  $ grep ' \.$' tried
  sparc-qel-elf .
  sparc-qel-rtems4.11 .

No variant has flat register windows.

  $ sparc-qel-elf-pelk -mflat -c "$TESTDIR/programs/library.c"
  tevu: error: -mflat: this compiler cannot make code for flat register windows
  [1]
