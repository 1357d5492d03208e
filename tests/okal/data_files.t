  $ . "$TESTDIR/sample.sh"

Files are added up, and their sum gives the same reports as they do.

  $ okal -b -pleaf a.out gmon.out gmon.out | tail -1
  100.00      0.80     0.80        8   100.00   100.00  leaf
  $ okal -s a.out gmon.out gmon.out
  $ okal -b a.out gmon.sum | diff - <(okal -b a.out gmon.out gmon.out)

What a field cannot hold goes into further records.

  $ gmon tagged 'histogram 0x1000 0x1020 100 60000 7' 'arc 0x1004 0x1014 0xc0000000' 'blocks 0x1018 0xc0000000' > large
  $ okal -s -i a.out large large | head -4
  File `large' (version 1) contains:
  <tab>1 histogram record
  <tab>1 call-graph record
  <tab>1 basic-block count record
  $ gmon tagged 'histogram 0x1000 0x1020 100 65535 14' 'histogram 0x1000 0x1020 100 54465 0' \
  >   'arc 0x1000 0x1010 0xffffffff' 'arc 0x1000 0x1010 0x80000001' 'blocks 0x1018 0xffffffff 0x1018 0x80000001' > expected
  $ cmp gmon.sum expected

The BSD layouts are recognised, and written when they are named. They have no room for larger bins.

  $ gmon 'bsd44 0x1000 0x1020 50 40000 3' 'arc 0x1000 0x1010 2' > new
  $ gmon 'bsd 0x1000 0x1020 1 3' 'arc 0x1000 0x1010 2' > old
  $ okal -b -peven a.out new | tail -1
  100.00      0.06     0.06        2    30.00    30.00  even
  $ okal -s -O bsd a.out old old; gmon 'bsd 0x1000 0x1020 2 6' 'arc 0x1000 0x1010 4' | cmp - gmon.sum
  $ okal -s -O bsd a.out new; cmp new gmon.sum
  $ okal -s -O 4.4bsd a.out new new
  okal: gmon.sum: a count of 80000 is too large for the file format
  [1]
  $ cmp new gmon.sum

Damaged files, and files that do not belong together.

  $ refused() { okal "$@"; [ $? = 1 ] || echo accepted; }
  $ after_sample() { gmon "$@" > bad; refused a.out gmon.out bad; }
  $ alone() { gmon "$@" > bad; refused a.out bad; }
  $ alone 'bytes 676d6f6e'; alone 'tagged 2'; alone tagged 'bytes 07'; alone tagged 'bytes 01 0000'
  bad: file too short to be a gmon file
  okal: file `bad' has unsupported version 2
  okal: bad: found bad tag 7 (file corrupted?)
  okal: bad: unexpected end of file
  $ alone tagged 'bytes 02 ffffffff 00001000'
  bad: unexpected end of file
  $ alone tagged 'bytes 00 00001000 00002000 ffffffff 00000064 000000000000000000000000000000 73 0001 00'
  okal: bad: unexpected EOF after reading 1 of 4294967295 samples
  $ alone 'bytes 00001000 00002000 7000000c 0001 0002 0003 0004 00'
  okal: unexpected EOF after reading 4/939524096 bins
  $ { alone tagged 'histogram 0x1000 0x1060 100'; alone tagged 'histogram 0x1000 0x1060 0 1'
  >   alone tagged 'histogram 0x1060 0x1000 100 1'; alone 'bsd44 0x1000 0x1060 100'
  >   alone 'bytes 00001000 00002000 00000004 0000000000000000'; } | uniq -c
        5 okal: file 'bad' does not appear to be in gmon.out format
  $ after_sample tagged 'histogram 0x1050 0x1070 100 1 1'; after_sample tagged 'histogram 0x2000 0x2010 100 1 1'; echo
  okal: overlapping histogram records
  okal: different scales in histogram records
  $ after_sample tagged 'bytes 00 00002000 00002010 00000001 00000064 6379636c6573 000000000000000000 63 0001'
  okal: dimension unit changed between histogram records
  okal: from 'seconds'
  okal: to 'cycles'
  $ after_sample 'bsd44 0x1000 0x1060 50 1'; after_sample 'bsd44 0x1000 0x1060 100 1'
  bad: profiling rate incompatible with first gmon file
  bad: incompatible with first gmon file
  $ refused -O 4 a.out old; refused -O magic a.out new; refused a.out none
  okal: file `old' has bad magic cookie
  okal: file `new' has bad magic cookie
  none: No such file or directory

Wherever a file is cut or a byte is changed, the run ends in reports or in a message.

  $ cat gmon.out <(gmon 'blocks 0x1038 5') > whole
  $ for ((at = 20; at < $(wc -c < whole); at += 3)); do
  >   head -c $at whole > cut; { cat cut; printf '\377'; tail -c +$((at + 2)) whole; } > changed
  >   for file in cut changed; do
  >     sparc-qel-elf-okal -s -c -p -q -r -C a.out $file > /dev/null 2> message
  >     case $? in 0) ;; 1) test -s message ;; *) false ;; esac || echo "$file at $at"
  >   done
  > done

What cannot be done with the options and the program given.

  $ gmon tagged 'arc 0x1000 0x1010 1' > arcs; gmon tagged 'histogram 0x1000 0x1060 100 1' > ticks
  $ refused -p a.out arcs; refused -q a.out ticks; refused -r -R map none; refused -O x; refused -O prof
  okal: gmon.out file is missing histogram
  okal: gmon.out file is missing call-graph data
  okal: Only one of --function-ordering and --file-ordering may be specified.
  okal: unknown file format x
  okal: sorry, file format `prof' is not yet supported
  $ refused --demangle=x; refused none; refused gmon.out; refused -g | sed -n 2p
  okal: unknown demangling style `x'
  none: No such file or directory
  okal: gmon.out: not in executable format
  Usage: okal [-[abcDhilLsTvwxyz]] [-[ACeEfFJnNOpPqSQZ][name]] [-I dirs]
  $ echo --version > options; okal @options | head -1
  Ostrel okal * (glob)
