What a compiler writes assembles without a message: C and C++, at each level of optimisation, with debugging
information, as position-independent code, and with a section for each function.

  $ compile() { clang-19 --target=sparc-unknown-elf -S -fno-integrated-as -fno-addrsig -gdwarf-4 "$@" -o sample.s; }
  $ for sample in features.c features.cc; do
  >   for level in -O0 -O2 -Os; do
  >     compile $level "$TESTDIR/samples/$sample" && sparc-qel-elf-as -Av8 sample.s -o $sample$level.o
  >     compile $level -fPIC -ffunction-sections -fdata-sections "$TESTDIR/samples/$sample" &&
  >       sparc-qel-rtems4.11-as -Aleon -K PIC sample.s -o $sample$level-pic.o
  >   done
  > done
  $ ls *.o | wc -l
  12

The older versions of DWARF are taken too.

  $ for version in 2 3; do
  >   compile -O2 -gdwarf-$version "$TESTDIR/samples/features.cc" && sparc-qel-elf-as -Av8 sample.s -o older.o
  > done

The symbols come out as the source declared them.

  $ sparc-qel-elf-nm -gP features.c-O2.o | cut -d' ' -f1,2 | grep -v ^_ | xargs -n8
  dispatch T first_argument T foreign_counter U greeting D
  make_record T other_name T own_counter B replaceable W
  report U scale D scaled T second_field T
  table D tentative B wide D
