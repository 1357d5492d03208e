An enumeration declared in a function that the compiler keeps only as copies inlined into its callers. The compiler
then puts the enumeration in an entry of its own, a function entry with no name and no code, apart from the
function's abstract entry; the enumeration has its enumerators all the same, and they can be named.

  $ cat > band.cc <<'END'
  > volatile int sink;
  > static int pick(int n) {
  >   enum Band { EA = 1, EB = 4, EC = 9 };
  >   Band e = n > 2 ? EB : EC;
  >   for (int i = 0; i < n; ++i)
  >     sink = e + i;
  >   return e;
  > }
  > int main() { return pick(sink + 3); }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -Og band.cc -o band
  $ sparc-qel-elf-vesk -nx -q -batch band -ex 'target remote | leon3-monitor band' -ex 'break 6' -ex 'continue' \
  >   -ex 'ptype e' -ex 'print e' -ex 'print EB' -ex 'print e == EB' -ex 'print (Band) 9' -ex 'whatis EA' \
  >   </dev/null 2>&1 | tail -n +2 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file band.cc, line 6.
  
  Breakpoint 1, pick (n=<optimized out>) at band.cc:6
  6\t    sink = e + i; (esc)
  type = enum Band {EA = 1, EB = 4, EC = 9}
  $1 = EB
  $2 = EB
  $3 = true
  $4 = EC
  type = Band

The entry that holds the enumeration is read without a complaint of a missing name.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 100' -ex 'file band' </dev/null 2>&1 | grep -c 'missing name'
  0
  [1]

The same in C.

  $ sed -e 's/Band e/enum Band e/' -e 's/(Band)/(enum Band)/' -e 's/int main()/int main(void)/' band.cc > band.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og band.c -o bandc
  $ sparc-qel-elf-vesk -nx -q -batch bandc -ex 'target remote | leon3-monitor bandc' -ex 'break 6' -ex 'continue' \
  >   -ex 'ptype e' -ex 'print e' -ex 'print EB' </dev/null 2>&1 | tail -n +6
  type = enum Band {EA = 1, EB = 4, EC = 9}
  $1 = EB
  $2 = EB
