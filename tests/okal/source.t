  $ . "$TESTDIR/sample.sh"
  $ mkdir sources
  $ printf '%s\n' 'leaf() {' '  work; }' 'helper() {' '  more; }' 'unused() {' '  never; }' '/* end */' > sources/lib.c

Calls alone annotate the first line of each function. The source is found by its base name.

  $ okal -Alib.c -I nowhere:sources
  *** File /src/lib.c:
             4 -> leaf() {
                    work; }
             8 -> helper() {
                    more; }
         ##### -> unused() {
                    never; }
                  /* end */
  
  
  Top 10 Lines:
  
       Line      Count
  
          3          8
          1          4
  
  Execution Summary:
  
          3   Executable lines in this file
          3   Lines executed
     100.00   Percent of the file executed
  
         12   Total number of line executions
       4.00   Average executions per line

Block counts need -l. With -x a count goes on until the next block, and is not repeated.

  $ gmon tagged 'arc 0x1000 0x1030 2' 'blocks 0x1038 5 0x103a 5 0x103c 3' 'blocks 0x103c 4 0x1044 9 0x9000 1' > blocks
  $ OKAL_PATH=sources okal -l -A -t0 a.out blocks | head -14
  *** File /src/lib.c:
             2 -> leaf() {
         5,5,7 ->   work; }
           0,9 -> helper() {
                    more; }
         ##### -> unused() {
                    never; }
                  /* end */
  
  Execution Summary:
  
          6   Executable lines in this file
          4   Lines executed
      66.67   Percent of the file executed
  $ okal -l -A -x -m 3 -y -I sources a.out blocks; head -6 lib.c-ann
         ##### -> leaf() {
           5,7 ->   work; }
           0,9 -> helper() {
             9 ->   more; }
         ##### -> unused() {
         ##### ->   never; }
  $ okal -l -C a.out blocks
  /src/lib.c:1: (leaf:0x1030) 2 executions
  /src/lib.c:2: (leaf:0x1038) 5 executions
  /src/lib.c:2: (leaf:0x103a) 5 executions
  /src/lib.c:2: (leaf:0x103c) 7 executions
  /src/lib.c:3: (helper:0x1044) 9 executions
  $ okal -C a.out blocks
  okal: warning: ignoring basic-block exec counts (use -l or --line)
  /src/lib.c:1: (leaf:0x1030) 2 executions

Counts are the default report for blocks alone, here in the oldest layout, unless they are switched off.

  $ gmon 'tagged 0' 'bytes 02 00000001 6100  0700000000000000 3810000000000000 6200 6300 00000002' > old
  $ okal -l a.out old; okal -l -Z a.out old
  /src/lib.c:2: (leaf:0x1038) 7 executions

A source that is missing is passed over; a copy that cannot be written fails the run.

  $ okal -A -Jlib.c
  okal: could not locate `/src/main.c'
  $ rm lib.c-ann; mkdir lib.c-ann; okal -Alib.c -y -I sources
  lib.c-ann: Is a directory
  [1]

A text section that claims more bytes than the file holds is damaged: the lines are looked for only in the code that
is there, which gives the same report as the whole file does, and as quickly.

  $ cp a.out claims; size_field=$(($(od -An -tu4 --endian=big -j32 -N4 claims) + 40 + 20))
  $ printf '\001\000\000\000' | dd of=claims bs=1 seek=$size_field conv=notrunc status=none
  $ sparc-qel-elf-feyl -h claims | grep -o '^ *0 \.text *[0-9a-f]*'
    0 .text         01000000
  $ okal -l -b claims > damaged; okal -l -b a.out | cmp - damaged
  $ okal -l -d128 -b claims | grep -c 'no info' | awk -v bytes=$(wc -c < claims) '$1 < bytes / 4 { print "bounded" }'
  bounded
