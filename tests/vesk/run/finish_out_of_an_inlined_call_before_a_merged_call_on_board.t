`finish` out of an inlined call whose value the caller tests, where the compiler laid the code of another call of
the same function (line 17's, merged into the same copy) after the caller's test: the caller's branch runs on into
that code, at no place where a call begins, as it would into the rest of the first call. The finish ends at the
caller's test, in line 15, as at -O0: going on there would run line 17's call and stop at line 14. (-O2 folds the
words away.)

  $ cat > lw.c <<'END'
  > volatile int sink;
  > static const char *words[] = {"alpha", "be", "gamma", "", "delta", "x"};
  > static inline int long_word(const char *w) { return w[0] > 98; }
  > __attribute__((noinline)) int count(const char *w)
  > {
  >   int v = 0;
  >   while (*w)
  >     v += *w++ == 'a';
  >   return v;
  > }
  > int main(void)
  > {
  >   int total = 0;
  >   for (unsigned i = 0; i < sizeof words / sizeof words[0]; i++) {
  >     if (long_word(words[i]) && count(words[i]) > 1)
  >       total += 10;
  >     else if (!long_word(words[i]))
  >       total++;
  >   }
  >   sink = total;
  >   return 0;
  > }
  > END
  $ for level in -O0 -Og -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level lw.c -o lw
  >   echo "$level: $(sparc-qel-elf-vesk -nx -q -batch lw -ex 'target remote | leon3-monitor lw' -ex 'break 3' \
  >     -ex continue -ex finish 2>&1 | sed -n 's/^\(0x4[0-9a-f]* in \)\{0,1\}\([a-z_]*\) (.*) at lw\.c:\([0-9]*\)$/\2:\3/p')"
  > done
  -O0: main:15
  -Og: main:15
  -Os: main:15

The machine interface's finish ends there too.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og lw.c -o lw
  $ printf '%s\n' '-target-select remote | leon3-monitor lw' '-break-insert lw.c:3' -exec-continue -exec-finish \
  >   -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi lw 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit long_word 3
  end-stepping-range main 15

A CRC's nibble step inlined eight times one after another, where the compiler put the next call's load of its byte
among the first call's last instructions: `finish` out of the first call runs past that load to the end of the call,
where the next one begins, and shows the caller's next line with the first call's value (at -O0, where nothing is
inlined, the finish returns into `crc_byte`, and the value returned is the same); the machine interface's finish
alike.

  $ cp "$TESTDIR/../breakpoints/samples/crc8.c" crcnib.c
  $ for o in -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o crcnib.c -o crcnib$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch crcnib$o -ex 'target remote | leon3-monitor crcnib'$o \
  >     -ex 'tbreak crc_nib' -ex continue -ex finish -ex 'p c' 2>&1 |
  >     sed -E -n 's/^(Run till exit.*|0x[0-9a-f]+ in )?([a-z_0-9]+) \(.*\) at crcnib\.c:([0-9]+)$/\2:\3/p; s/^\$1 = /c=/p' | paste -sd' ')"
  > done
  -Og: main:17 c=7694
  -O2: main:17 c=7694
  -Os: main:17 c=7694
  $ printf '%s\n' '-target-select remote | leon3-monitor crcnib-O2' '-break-insert -t crc_nib' -exec-continue \
  >   -exec-finish -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi crcnib-O2 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit crc_nib 8
  end-stepping-range main 17

A threaded interpreter (fk, built with THREADED) whose arithmetic handlers end in one store of the result, which the
compiler merged from the calls of an inlined `set_small` (a copy with no call line): `finish` out of `arith`, whose
copy computes the result, stops where that store begins, before it, and shows the caller at the line of the call
finished, as a copy of one call is hidden where it is entered; a step from there goes into `set_small`, as at -O0.
It showed `set_small` at its opening line, with `bt` starting there, and the step left it for another handler's line.

  $ cp -r "$TESTDIR/../breakpoints/samples/postfix" fk
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o -DTHREADED fk/*.c -lm -o fk$o
  >   echo "$o: $(sparc-qel-elf-vesk -nx -q -batch fk$o -ex "target remote | leon3-monitor fk$o" -ex 'break arith' \
  >     -ex continue -ex delete -ex finish -ex 'bt 1' -ex step 2>&1 |
  >     sed -E -n 's/^(#0  )?(0x[0-9a-f]+ in )?([a-z_]+) \(.*\) at (.*\/)?([a-z]+\.[ch]):([0-9]+)$/\1\3:\6/p' | paste -sd' ')"
  > done
  -O0: fk_run:84 #0  fk_run:84 set_small:68
  -Og: fk_run:84 #0  fk_run:84 set_small:68
  -O2: fk_run:84 #0  fk_run:84 set_small:68
  -Os: fk_run:84 #0  fk_run:84 set_small:68
  $ printf '%s\n' '-target-select remote | leon3-monitor fk-O2' '-break-insert arith' -exec-continue -break-delete \
  >   -exec-finish -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi fk-O2 2>&1 |
  >   sed -n 's/^\*stopped,reason="\([^"]*\)".*func="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2 \3/p'
  breakpoint-hit arith 44
  end-stepping-range fk_run 84
