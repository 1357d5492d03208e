A bit piece of a register starts its offset above the register's least significant bit: `DW_OP_reg18
DW_OP_bit_piece 16 16` is the upper half of %l2, on this big-endian machine the register's first two bytes. Reading
and writing the variable go there, and the lower half keeps its bits.

  $ cat > bp.c <<'END'
  > short gs = 5;
  > volatile int sink;
  > __attribute__((noinline)) void use(int v) { sink = v; }
  > int main(void) { use(gs); return 0; }
  > END

The variable's location, DW_OP_addr and its address, is rewritten in place with as many bytes: DW_OP_reg18,
DW_OP_bit_piece 16 16 and a DW_OP_nop.

  $ cat > relocate.py <<'END'
  > import sys
  > text = open(sys.argv[1]).read()
  > old = '\t.byte\t3\n\t.word\tgs\n'
  > assert text.count(old) == 1
  > open(sys.argv[2], 'w').write(text.replace(old, '\t.byte\t0x62, 0x9d, 0x10, 0x10, 0x96\n'))
  > END
  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level -S bp.c -o bp.s && python3 relocate.py bp.s bp-piece.s &&
  >   sparc-qel-elf-pelk -specs=leon3.specs bp-piece.s -o bp &&
  >   sparc-qel-elf-vesk -nx -q -batch bp -ex 'break use' -ex 'target remote | leon3-monitor bp' -ex 'continue' \
  >     -ex 'set var $l2 = 0xabcdef01' -ex 'print/x gs' -ex 'print gs' -ex 'set var gs = 0x1234' -ex 'print/x $l2' \
  >     -ex 'print/x gs' 2>&1 | grep '^\$'
  > done
  $1 = 0xabcd
  $2 = -21555
  $3 = 0x1234ef01
  $4 = 0x1234
  $1 = 0xabcd
  $2 = -21555
  $3 = 0x1234ef01
  $4 = 0x1234

The machine interface reads the same bits.

  $ sparc-qel-elf-vesk -nx -q -i=mi bp <<'END' | python3 "$TESTDIR/../../mi/mi_records.py" | grep '^\^' | tail -n +4
  > -target-select remote | leon3-monitor bp
  > -break-insert use
  > -exec-continue
  > -data-evaluate-expression "$l2 = 0xabcdef01"
  > -var-create - * gs
  > -var-set-format var1 hexadecimal
  > -vesk-exit
  > END
  ^done,value="-1412567295"
  ^done,name="var1",numchild="0",value="-21555",type="short",thread-id="1",has_more="0"
  ^done,format="hexadecimal",value="0xabcd"
  ^exit
