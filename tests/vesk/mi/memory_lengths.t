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

On the board, a page of words that runs past the end of RAM holds the bytes up to the end, and each word beyond
them is not available: of 2 rows of 4 bytes at 6 bytes before the end, the last two words and their characters.
A page that begins past the end has nothing.

  $ printf '%s\n' '-target-select remote | leon3-monitor prog' '-data-write-memory-bytes 0x47fffffa 414243444546' \
  >   '-data-read-memory 0x47fffffa x 1 2 4 .' '-data-read-memory 0x47fffff8 x 4 2 2' \
  >   '-data-read-memory 0x48000000 x 4 1 2' '-vesk-exit' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi prog | python3 "$TESTDIR/mi_records.py" | grep -E '^\^(done,addr|error)'
  ^done,addr="0x47fffffa",nr-bytes="6",total-bytes="8",next-row="0x47fffffe",prev-row="0x47fffff6",next-page="0x48000002",prev-page="0x47fffff2",memory=[{addr="0x47fffffa",data=["0x41","0x42","0x43","0x44"],ascii="ABCD"},{addr="0x47fffffe",data=["0x45","0x46","N/A","N/A"],ascii="EFXX"}]
  ^done,addr="0x47fffff8",nr-bytes="8",total-bytes="16",next-row="0x48000000",prev-row="0x47fffff0",next-page="0x48000008",prev-page="0x47ffffe8",memory=[{addr="0x47fffff8",data=["0x00004142","0x43444546"]},{addr="0x48000000",data=["N/A","N/A"]}]
  ^error,msg="Unable to read memory."
