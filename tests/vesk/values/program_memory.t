Expressions read a program's data from its file, without running it: a variable known only from the symbol table is
an int at its address, and the address, the dereference, casts, repeats and pointer arithmetic work on it.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog <<'END'
  > 	.data
  > 	.align	4
  > 	.global	counter, table
  > counter:	.word	42
  > table:	.word	10, 20, 30, 40
  > END
  $ link_start prog
  $ cat > reads.vesk <<'END'
  > file prog
  > if counter == 42 && *&counter == 42 && sizeof (counter) == 4
  >   echo counter\n
  > end
  > if (char) (counter + 256) == 42 && (unsigned char) -counter == 214
  >   echo casts\n
  > end
  > if (&table)[0] == 10 && *(&table + 3) == 40 && &table - &counter == 1
  >   echo pointers\n
  > end
  > if sizeof (table @ 4) == 16 && (table @ 4)[2] == 30
  >   echo repeats\n
  > end
  > if sizeof (table) == 4 ? counter / 0 : 1
  > end
  > END
  $ sparc-qel-elf-vesk -nx -q -batch -x reads.vesk
  counter
  casts
  pointers
  repeats
  reads.vesk:15: Error in sourced command file:
  Division by zero

A place the file does not cover cannot be read, and only what lives in memory can be repeated or have its address
taken.

  $ for condition in '*(int *) 16' '1 @ 2' '&1' 'counter @ 0'; do
  >   printf 'if %s\nend\n' "$condition" > "check.vesk"
  >   sparc-qel-elf-vesk -nx -q -batch -ex 'file prog' -x check.vesk 2>&1 | tail -1
  > done
  Cannot access memory at address 0x10
  Only values in memory can be extended with '@'.
  Attempt to take address of value not located in memory.
  Invalid number 0 of repetitions.
