An argument of a type that the calling convention has no place for (a register of flags, a number of a size the
machine does not have) is refused before the call is made; the session goes on, and the program too.

  $ cat > uc.c <<'END'
  > __attribute__((noinline)) int vsum(int n, ...) { return n; }
  > long odd = 3;
  > int main(void) { return vsum(1, 2) + (int)odd - 4; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S uc.c -o uc.s

Damaged debugging information gives `long` a size of 5, 6, 16 or 128 bytes: its first base type is `long`.

  $ for size in 5 6 16 128; do
  >   sed "0,/^\t\.byte\t4 *! DW_AT_byte_size/s//\t.byte\t$size ! DW_AT_byte_size/" uc.s > uc$size.s &&
  >   sparc-qel-elf-pelk -specs=leon3.specs uc$size.s -o uc$size || echo "uc$size not built"
  > done
  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level uc.c -o uc &&
  >   sparc-qel-elf-vesk -nx -q -batch uc -ex 'break main' -ex 'target remote | leon3-monitor uc' -ex 'continue' \
  >     -ex 'print vsum(1, $psr)' -ex 'print vsum(2, $fsr)' -ex 'print vsum(3, 4)' -ex 'continue' > out 2>&1
  >   echo "status $?"; grep -e '^\$' -e Cannot -e '^\[Inferior' -e internal out
  > done
  status 0
  Cannot pass an argument of type builtin_type_sparc_psr to a function
  Cannot pass an argument of type builtin_type_sparc_fsr to a function
  $1 = 3
  [Inferior 1 (process 1) exited normally]
  status 0
  Cannot pass an argument of type builtin_type_sparc_psr to a function
  Cannot pass an argument of type builtin_type_sparc_fsr to a function
  $1 = 3
  [Inferior 1 (process 1) exited normally]
  $ for size in 5 6 16 128; do
  >   sparc-qel-elf-vesk -nx -q -batch uc$size -ex 'break main' -ex "target remote | leon3-monitor uc$size" \
  >     -ex 'continue' -ex 'whatis odd' -ex 'print sizeof(odd)' -ex 'print vsum(1, odd)' -ex 'print vsum(5, 6)' \
  >     2>&1 | grep -e '^\$' -e Cannot -e '^type' -e internal | tr '\n' ' '; echo
  > done
  type = long $1 = 5 Cannot pass an argument of type long to a function $2 = 5 
  type = long $1 = 6 Cannot pass an argument of type long to a function $2 = 5 
  type = long $1 = 16 Cannot pass an argument of type long to a function $2 = 5 
  type = long $1 = 128 Cannot pass an argument of type long to a function $2 = 5 
  $ ls core* 2>/dev/null
  [2]

Through the machine interface the refusal is the command's error.

  $ sparc-qel-elf-vesk -nx -q -i=mi uc <<'END' | python3 "$TESTDIR/../mi/mi_records.py" | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor uc
  > -break-insert main
  > -exec-continue
  > -data-evaluate-expression "vsum(1, $psr)"
  > -data-evaluate-expression "vsum(7, 8)"
  > -vesk-exit
  > END
  ^error,msg="Cannot pass an argument of type builtin_type_sparc_psr to a function"
  ^done,value="7"
  ^exit

A function that returns such a number has no register for it either: a call of it is refused before it is made (its
breakpoint is never reached), `return` before the frame goes, and `finish` names the type it cannot show.

  $ cat > ur.c <<'END'
  > __attribute__((noinline)) long lret(int n) { return n + 1; }
  > long odd = 3;
  > int main(void) { return (int)lret(1) + (int)odd - 5; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S ur.c -o ur.s &&
  >   sed "0,/^\t\.byte\t4 *! DW_AT_byte_size/s//\t.byte\t5 ! DW_AT_byte_size/" ur.s > ur5.s &&
  >   sparc-qel-elf-pelk -specs=leon3.specs ur5.s -o ur5
  $ sparc-qel-elf-vesk -nx -q -batch ur5 -ex 'break main' -ex 'target remote | leon3-monitor ur5' -ex 'continue' \
  >   -ex 'break lret' -ex 'print lret(4)' -ex 'continue' -ex 'return 7' -ex 'bt 1' -ex 'finish' -ex 'print 1' 2>&1 \
  >   | grep -e '^\$' -e Cannot -e '^#' -e '^Breakpoint 2,' -e internal
  Cannot return a value of type long from a function
  Breakpoint 2, lret (n=1) at ur.c:1
  Cannot return a value of type long from a function
  #0  lret (n=1) at ur.c:1
  Cannot return a value of type long from a function
  $1 = 1
