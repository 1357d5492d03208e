  $ PATH=$TESTDIR:$PATH; yenth() { sparc-qel-elf-yenth "$@"; }

A function is called three times. Its loop goes round ten times in all; once it calls a function that does not return,
and its last branch is never taken. Only five arcs have counters.

  $ cat > work.c <<'END'
  > int work(int n) {
  >   for (int i = 0; i < n; ++i) step();
  >   if (failed)
  >     stop();
  >   if (never)
  >     return 1;
  >   return 0;
  > }
  > END
  $ touch -d yesterday work.c
  $ cat > graph <<'END'
  > runs 2
  > function work work.c 1 12
  > arc 0 2 3 through
  > arc 2 4 tree
  > arc 3 4 10 through
  > arc 4 3 tree
  > arc 4 5 tree through
  > arc 5 6 1 through
  > arc 5 8 tree
  > arc 6 7 0 through
  > arc 6 1 tree fake
  > arc 7 8 tree through
  > arc 8 9 0 through
  > arc 8 10 tree
  > arc 9 11 tree
  > arc 10 11 tree through
  > arc 11 1 tree
  > lines 2 work.c 1 2
  > lines 3 2
  > lines 4 2
  > lines 5 3
  > lines 6 4
  > lines 8 5
  > lines 9 6
  > lines 10 7
  > lines 11 8
  > END
  $ write-coverage work < graph
  $ yenth -b -f work.c && cat work.c.yenth
  Function 'work'
  Lines executed:87.50% of 8
  Branches executed:100.00% of 6
  Taken at least once:83.33% of 6
  Calls executed:100.00% of 1
  
  File 'work.c'
  Lines executed:87.50% of 8
  Branches executed:100.00% of 6
  Taken at least once:83.33% of 6
  Calls executed:100.00% of 1
  Creating 'work.c.yenth'
  
          -:    0:Source:work.c
          -:    0:Graph:work.ynno
          -:    0:Data:work.ynda
          -:    0:Runs:2
          -:    0:Programs:1
  function work called 3 returned 67% blocks executed 80%
          3:    1:int work(int n) {
         26:    2:  for (int i = 0; i < n; ++i) step();
  branch  0 taken 77%
  branch  1 taken 23% (fallthrough)
          3:    3:  if (failed)
  branch  0 taken 33% (fallthrough)
  branch  1 taken 67%
          1:    4:    stop();
  call    0 returned 0%
          2:    5:  if (never)
  branch  0 taken 0% (fallthrough)
  branch  1 taken 100%
      #####:    6:    return 1;
          2:    7:  return 0;
          2:    8:}

The other byte order gives the same report.

  $ mv work.c.yenth big && write-coverage work little < graph && yenth -b work.c > /dev/null && cmp big work.c.yenth

With -a a line counts its entries and the trips round its loops, not the sum of its blocks.

  $ yenth -abcu work.c > /dev/null && sed -n '8,15p;20,23p;28,30p;34,36p' work.c.yenth
         13:    2:  for (int i = 0; i < n; ++i) step();
          3:    2-block  0
  unconditional  0 taken 3
         10:    2-block  1
  unconditional  1 taken 10
         13:    2-block  2
  branch  2 taken 10
  branch  3 taken 3 (fallthrough)
          1:    4:    stop();
          1:    4-block  0
  call    0 returned 0
  unconditional  1 never executed
      #####:    6:    return 1;
      $$$$$:    6-block  0
  unconditional  0 never executed
          2:    8:}
          2:    8-block  0
  unconditional  0 taken 2

  $ mv work.c.yenth big && write-coverage work little < graph && yenth -abcu work.c > /dev/null && cmp big work.c.yenth
  $ write-coverage work < graph

A line of forty branches in a row has 2^40 paths, but only one loop.

  $ { echo function maze work.c 1 124; echo arc 0 2 1; echo lines 2 work.c 2
  >   for b in $(seq 2 3 119); do
  >     printf 'arc %d %d %s\n' $b $((b+1)) 5 $b $((b+2)) tree $((b+1)) $((b+3)) tree $((b+2)) $((b+3)) tree
  >   done
  >   printf 'arc %s\n' '122 2 4' '122 123 tree' '123 1 tree'; } | write-coverage maze
  $ yenth -a maze > /dev/null && sed -n 7p work.c.yenth
          5:    2:  for (int i = 0; i < n; ++i) step();

Code that only an exception reaches is marked differently; and nearly all is never shown as all.

  $ printf '%s\n' 'function f work.c 1 6' 'arc 0 2 100000' 'arc 2 3 99999 through' 'arc 2 4 0' 'arc 2 1 tree fake' \
  >   'arc 3 5 tree' 'arc 4 5 tree' 'arc 5 1 tree' 'lines 2 work.c 1' 'lines 4 2' | write-coverage throw
  $ yenth -b throw > /dev/null && sed -n '7,11p' work.c.yenth | cut -c1-40
     100000:    1:int work(int n) {
  call    0 returned 99%
  branch  1 taken 99% (fallthrough)
  branch  2 taken 0% (throw)
      =====:    2:  for (int i = 0; i < n;

The entry and exit blocks stand for the callers: the last block of a function is code like any other.

  $ printf '%s\n' 'function g work.c 1 4' 'arc 0 2 1' 'arc 2 1 tree' 'arc 2 3 0' 'arc 3 1 tree' 'lines 2 work.c 1' \
  >   'lines 3 2' | write-coverage last
  $ yenth -b -u last > /dev/null && sed -n '6,11p' work.c.yenth
  function g called 1 returned 100% blocks executed 50%
          1:    1:int work(int n) {
  branch  0 taken 100%
  branch  1 taken 0%
      #####:    2:  for (int i = 0; i < n; ++i) step();
  unconditional  0 never executed

The names of sources and reports. Different spellings of a path are one source.

  $ mkdir -p objects include && echo text > include/a.h && touch -d yesterday include/a.h
  $ printf '%s\n' 'function f work.c 1 4' 'arc 0 2 1' 'arc 2 3 tree' 'arc 3 1 tree' \
  >   "lines 2 objects/../include/./a.h 1 include//a.h 1 $PWD/include/a.h 1 /usr/../gone.h" | write-coverage objects/x
  $ yenth -l -p -r -o objects src/x.c | grep -E 'Creating|Removing'
  Removing 'src#x.c##work.c.yenth'
  Creating 'src#x.c##include#a.h.yenth'
  $ yenth -n -s "$PWD" -o objects/x.o x | grep File
  File 'work.c'
  File 'include/a.h'
  File 'include/a.h'
  File '/gone.h'
  $ yenth -n -d work throw | grep -v File
  Processing file 1 out of 2
  Processing file 2 out of 2
  Lines executed:87.50% of 8
  
  Lines executed:87.50% of 8

Missing, stale and damaged files are reported, and cost only what they spoil.

  $ try() { yenth -n work 2>&1 | grep -v -e '^File' -e '^$'; write-coverage work < graph; }
  $ poke() { printf "$3" | dd of=$1 bs=1 seek=$2 conv=notrunc status=none; }
  $ write-coverage work < graph; rm work.ynda; try
  work.ynda:cannot open data file, assuming not executed
  Lines executed:0.00% of 8
  $ poke work.ynda 4 '999*'; poke work.ynda 8 X; try
  work.ynda:version '999*', prefer version '100*'
  work.ynda:stamp mismatch with notes file
  No executable lines
  $ poke work.ynda 84 '\377'; try
  work.ynda:corrupted
  No executable lines
  $ poke work.ynno 64 '\177'; try
  work.ynno:corrupted
  work.ynda:profile mismatch for 'work'
  No executable lines
  $ printf '%s\n' 'function tiny work.c 1 1' 'lines 0 work.c 2' | write-coverage tiny
  $ yenth -b tiny 2>&1 > /dev/null; sed -n '6,8p' work.c.yenth
  tiny.ynno:'tiny' lacks entry and/or exit blocks
  function tiny called 0 returned 0% blocks executed 0%
          -:    1:int work(int n) {
      #####:    2:  for (int i = 0; i < n; ++i) step();
  $ printf '%s\n' 'function bare work.c 1 3' 'arc 0 2 1' 'arc 2 1 tree' | write-coverage work; try
  work.ynno:no lines for 'bare'
  No executable lines
  $ sed 's/^arc 3 4 10/arc 3 4 tree/' graph | write-coverage work; try | head -1
  work.ynno:graph is unsolvable for 'work'
  $ touch -d tomorrow work.c; yenth work > /dev/null; sed -n 6p work.c.yenth; touch -d yesterday work.c
  work.c:source file is newer than notes file 'work.ynno'
  (the message is only displayed one per source file)
          -:    0:Source is newer than graph
  $ sed 's/^lines 11 8/lines 11 4000000000/' graph | write-coverage work; yenth work > /dev/null; tail -1 work.c.yenth
          2:4000000000:/*EOF*/
  $ wc -l < work.c.yenth
  10014

A program that is still writing its counts holds them locked, and the tool waits for it.

  $ python3 - <<'END'
  > import fcntl, subprocess, time
  > with open("work.ynda", "r+b") as counts:
  >     fcntl.lockf(counts, fcntl.LOCK_EX)
  >     whole = counts.read()
  >     counts.truncate(0)
  >     reader = subprocess.Popen(["sparc-qel-elf-yenth", "-n", "work"])
  >     # The kernel lists a process that waits for a lock after an arrow.
  >     while reader.poll() is None and not any(
  >             line.split()[1:2] == ["->"] and str(reader.pid) in line.split() for line in open("/proc/locks")):
  >         time.sleep(0.01)
  >     counts.seek(0)
  >     counts.write(whole)
  >     counts.flush()
  >     fcntl.lockf(counts, fcntl.LOCK_UN)
  >     reader.wait()
  > END
  File 'work.c'
  Lines executed:87.50% of 8
  

A report that cannot be written is a failure, and the old one stays.

  $ cp work.c.yenth old; (ulimit -f 1; yenth work > /dev/null); echo $?; cmp old work.c.yenth
  Error writing output file 'work.c.yenth'
  1

Wherever a file is cut or a byte is changed, the tool reports what it can and finishes.

  $ write-coverage work < graph; mv work.ynno notes; mv work.ynda counts
  $ for file in notes counts; do
  >   [ $file = notes ] && damaged=work.ynno other=work.ynda || damaged=work.ynda other=work.ynno
  >   cp $( [ $file = notes ] && echo counts || echo notes) $other
  >   for ((at = 0; at < $(wc -c < $file); ++at)); do
  >     head -c $at $file > $damaged
  >     yenth -a -b -c -u -f work > /dev/null 2>&1 || echo "cut $file at $at"
  >     { cat $damaged; printf '\377'; tail -c +$((at + 2)) $file; } > changed; mv changed $damaged
  >     yenth -a -b -c -u -f work > /dev/null 2>&1 || echo "changed $file at $at"
  >   done
  > done
