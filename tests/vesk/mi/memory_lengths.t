A front end that asks for more bytes than the address space holds gets what lies up to its end, at once; past the
end there is nothing to read.

  $ cat > prog.c <<'END'
  > int numbers[4] = { 10, 11, 12, 13 };
  > int main(void) { return numbers[0]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi prog <<'END' | python3 "$TESTDIR/mi_records.py" | grep -v '^(vesk) $' | sed 's/\(contents="0000000a0000000b\)[0-9a-f]*"/\1..."/'
  > -data-read-memory-bytes numbers 0x7fffffffffffffff
  > -data-read-memory-bytes 0xfffffffc 0x7fffffffffffffff
  > -vesk-exit
  > END
  =thread-group-added,id="i1"
  ~"Reading symbols from prog..."
  ~"done.\n"
  ^done,memory=[{begin="0x40002b78",offset="0x00000000",end="0x40002fc8",contents="0000000a0000000b..."}]
  ^error,msg="Unable to read memory."
  ^exit
