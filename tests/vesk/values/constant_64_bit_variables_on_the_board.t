An optimised program gives a 64-bit variable that holds a constant where it stops as the constant's number alone,
which the target's 32-bit arithmetic of locations could not hold: the variable shows the number written, zero, -1,
the largest 32-bit number and one past it, in the console, in a watch and through the machine interface.

  $ cat > acc.c <<'END'
  > __attribute__((noinline)) long long sinkl(long long v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > long long total(int n)
  > {
  >   long long acc = 0, m = -1;
  >   unsigned long long u = 0xffffffff, w = 0x100000001;
  >   sink(n);
  >   for (int i = 0; i < n; i++) {
  >     acc += sinkl(i);
  >     m += sinkl(i);
  >     u += sinkl(i);
  >     w += sinkl(i);
  >   }
  >   return acc + m + u + w;
  > }
  > int main(void) { return total(3) == 0 ? 1 : 0; }
  > END
  $ for o in -Og -O2; do sparc-qel-elf-pelk -specs=leon3.specs -g $o acc.c -o acc$o; done

The locations are constants with no arithmetic: the number is the variable's value as the expression writes it.

  $ sparc-qel-elf-vesk -nx -q -batch acc-O2 -ex 'info scope total' | grep -A2 'Symbol w'
  Symbol w is multi-location:
    Range 0x*-0x*: a complex DWARF expression: (glob)
       0: DW_OP_constu 4294967297

Both optimisation levels give the same.

  $ for o in -Og -O2; do
  >   sparc-qel-elf-vesk -nx -q -batch acc$o -ex 'break sink' -ex "target remote | leon3-monitor acc$o" \
  >     -ex 'continue' -ex 'up' -ex 'info locals' -ex 'print acc' -ex 'print m' -ex 'print/x u' -ex 'print/x w' \
  >     -ex 'print w - u' -ex 'watch acc' 2>&1 | tail -n +7 > locals$o
  > done
  $ cmp locals-Og locals-O2 && cat locals-O2
  7\t  sink(n); (esc)
  acc = 0
  m = -1
  u = 4294967295
  w = 4294967297
  $1 = 0
  $2 = -1
  $3 = 0xffffffff
  $4 = 0x100000001
  $5 = 2
  Watchpoint 2: acc

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi acc-O2 <<'END' | grep '^\^'
  > -target-select remote | leon3-monitor acc-O2
  > -break-insert sink
  > -exec-continue
  > -stack-select-frame 1
  > -stack-list-locals --all-values
  > -var-create wide * w
  > -var-create minus * m
  > -var-evaluate-expression -f hexadecimal wide
  > -vesk-exit
  > END
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4*",func="sink",file="acc.c",fullname="*/acc.c",line="2",thread-groups=["i1"],times="0",original-location="sink"} (glob)
  ^running
  ^done
  ^done,locals=[{name="acc",value="0"},{name="m",value="-1"},{name="u",value="4294967295"},{name="w",value="4294967297"}]
  ^done,name="wide",numchild="0",value="4294967297",type="unsigned long long",thread-id="1",has_more="0"
  ^done,name="minus",numchild="0",value="-1",type="long long",thread-id="1",has_more="0"
  ^done,value="0x100000001"
  ^exit
