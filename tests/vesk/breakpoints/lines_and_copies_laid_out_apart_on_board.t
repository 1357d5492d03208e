Code laid out away from the order of its source, in shapes that the compiler gives only now and then, made here by
rewriting its assembly: a copy whose first range is its last store, a copy whose lowest address is its outer loop's
increment, a line compiled into two return paths, and a line of an inlined function whose code the compiler removed.
Each line's breakpoint stops once each time control enters the line, and each inlined function's once a call, as
scripts/line-entries counts them on the board against a trace; the commands that run to a line stop there.

  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" \
  >   2>&1 | tail -n +2 | sed -E '/^$/d; s/0x4[0-9a-f]{7}/ADDR/g'; }

An inlined store whose lookup is a call, in a loop laid out from the store of the previous turn: the copy's first
range is its final store, which only the copy's own second range reaches, and the loop is entered past it, at the
line of the call. `break set` is at the second range, where the call begins.

  $ cp "$TESTDIR/samples/setter.c" setter.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -O2 setter.c -o setter.s
  $ cat > rotate.py <<'END'
  > import sys
  > s = ''.join(l for l in open(sys.argv[1]) if '!DEBUG_VALUE' not in l)
  > def swap(old, new):
  >     global s
  >     assert s.count(old) == 1, old
  >     s = s.replace(old, new)
  > # The loop is entered past the store, and the store of one turn is made at the top of the next.
  > swap("""	add %i3, %lo(tab), %i0
  > .Ltmp12:
  > .LBB1_2:                                ! =>This Inner Loop Header: Depth=1
  > 	.loc	1 21 15 is_stmt 1               ! setter.c:21:15
  > 	ld [%i5], %i1
  > .Ltmp13:
  > 	.loc	1 11 21                         ! setter.c:11:21
  > 	mov	%i0, %o0
  > 	call lookup
  > 	mov	%i1, %o1
  > .Ltmp14:
  > 	.loc	1 12 10                         ! setter.c:12:10
  > 	st %i1, [%o0]
  > 	.loc	1 13 12                         ! setter.c:13:12
  > 	st %i4, [%o0+4]
  > .Ltmp15:
  > """, """	ba .Lpass
  > 	add %i3, %lo(tab), %i0
  > .Ltmp12:
  > .LBB1_2:
  > 	.loc	1 13 12 is_stmt 1
  > 	st %i4, [%o0+4]
  > .Ltmp15:
  > """)
  > swap("""	bl	.LBB1_2
  > 	add %i5, 4, %i5
  > .Ltmp18:
  > """, """	bge	.Ltmp18
  > 	add %i5, 4, %i5
  > .Lpass:
  > 	.loc	1 21 15 is_stmt 1
  > 	ld [%i5], %i1
  > .Ltmp13:
  > 	.loc	1 11 21
  > 	mov	%i0, %o0
  > 	call lookup
  > 	mov	%i1, %o1
  > .Ltmp14:
  > 	.loc	1 12 10
  > 	st %i1, [%o0]
  > 	ba .LBB1_2
  > 	nop
  > .Lset_end:
  > .Ltmp18:
  > """)
  > # The copy of set has two ranges, the store first; e is in %o0 from the lookup's return to the store.
  > swap("""	.byte	17                              ! DW_AT_low_pc
  > 	.byte	1                               ! DW_FORM_addr
  > 	.byte	18                              ! DW_AT_high_pc
  > 	.byte	6                               ! DW_FORM_data4
  > 	.byte	88                              ! DW_AT_call_file""", """	.byte	85
  > 	.byte	23
  > 	.byte	88""")
  > swap("""	.word	.Ltmp13                         ! DW_AT_low_pc
  > 	.word	.Ltmp15-.Ltmp13                 ! DW_AT_high_pc
  > """, """	.word	.Lset_ranges
  > """)
  > swap("""	.section	.debug_abbrev,"",@progbits
  > """, """	.section	.debug_ranges,"",@progbits
  > .Lset_ranges:
  > 	.word	.LBB1_2-.Lfunc_begin0, .Ltmp15-.Lfunc_begin0
  > 	.word	.Ltmp13-.Lfunc_begin0, .Lset_end-.Lfunc_begin0
  > 	.word	0, 0
  > 	.section	.debug_abbrev,"",@progbits
  > """)
  > swap(""".Ldebug_loc2:
  > 	.word	.Ltmp14-.Lfunc_begin0
  > 	.word	.Ltmp18-.Lfunc_begin0
  > """, """.Ldebug_loc2:
  > 	.word	.LBB1_2-.Lfunc_begin0, .Ltmp15-.Lfunc_begin0
  > 	.half	1
  > 	.byte	88
  > 	.word	.Ltmp14-.Lfunc_begin0, .Lset_end-.Lfunc_begin0
  > """)
  > open(sys.argv[2], 'w').write(s)
  > END
  $ python3 rotate.py setter.s rotated.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g rotated.s -o rotated
  $ sparc-qel-elf-vesk -nx -q -batch rotated -ex 'x/1i main+44' -ex 'x/2i main+68' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
     ADDR <main+44>:\tst  %i4, [ %o0 + 4 ] (esc)
     ADDR <main+68>:\tld  [ %i5 ], %i1 (esc)
     ADDR <main+72>:\tmov  %i0, %o0 (esc)
  $ line-entries rotated setter.c | sed '/^$/d'
  12 lines with code, 12 run: entered 58 times, their breakpoints stopped 58 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 6 times, `break F` stopped 6 times; 0 differ; `break *` where the calls began stopped 6 times for 6 calls begun there
  $ vesk rotated -ex 'break set' -ex 'info line set' -ex continue -ex bt -ex next -ex next -ex bt -ex next -ex next
  Breakpoint 1 at ADDR: file setter.c, line 11.
  Line 11 of "setter.c" starts at address ADDR <main+72> and ends at ADDR <main+84>.
  Breakpoint 1, set (t=ADDR <tab>, key=1, value=0) at setter.c:11
  11\t  struct entry *e = lookup(t, key); (esc)
  #0  set (t=ADDR <tab>, key=1, value=0) at setter.c:11
  #1  main () at setter.c:21
  12\t  e->key = key; (esc)
  13\t  e->value = value; (esc)
  #0  set (t=ADDR <tab>, key=1, value=0) at setter.c:13
  #1  main () at setter.c:21
  14\t} (esc)
  main () at setter.c:20
  20\t  for (int i = 0; i < nkeys; i++) (esc)

An inlined sum of a matrix's rows whose loop is laid out from its outer increment, entered by a branch past it to its
test: the copy is all loop from where it is entered, so `break sum_rows` and its first line stop at that branch, once a
call, and not after a row has been summed. The row's `s += m[i][j];` runs once a column, as at -O0: the inner loop is
unrolled into one row, the four loads first and the four sums after them, and its count `j`, a constant in each column,
takes its next value at each sum. The line stops there, once a column, with `j` the column's, and `next` and `step`
go on to the next column before the row's end. `until` at the row stops at the outer loop's increment, the turn's next
line, as -O0's comes to it after the inner loop's: it took the branch to that increment, laid out before the loop's
head, for the loop's way back, and ran on out of the copy with rows still to sum.

  $ cat > rows.c <<'END'
  > int mat[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  > volatile int nrows = 3;
  > volatile int sink;
  > static inline int sum_rows(int m[][4], int rows)
  > {
  >   int s = 0;
  >   for (int i = 0; i < rows; i++)
  >     for (int j = 0; j < 4; j++)
  >       s += m[i][j];
  >   return s;
  > }
  > __attribute__((noinline)) int total(int n)
  > {
  >   sink = n;
  >   int t = sum_rows(mat, n);
  >   sink = t;
  >   return t;
  > }
  > int main(void)
  > {
  >   return total(nrows) + total(1) != 78 + 10;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -O2 rows.c -o rows.s
  $ cat > from_increment.py <<'END'
  > import sys
  > s = ''.join(l for l in open(sys.argv[1]) if '!DEBUG_VALUE' not in l)
  > def swap(old, new, count=1):
  >     global s
  >     assert s.count(old) == count, old
  >     s = s.replace(old, new)
  > # The guard goes; the loop starts at its increment and is entered at its test, which the guard was.
  > swap("""	sethi %hi(sink), %o2
  > .Ltmp0:
  > 	.loc	1 7 3                           ! rows.c:7:3
  > 	cmp	%o0, 1
  > .Ltmp1:
  > 	.loc	1 14 8                          ! rows.c:14:8
  > 	st %o0, [%o2+%lo(sink)]
  > .Ltmp2:
  > 	.loc	1 7 3                           ! rows.c:7:3
  > 	bl	.LBB0_3
  > 	mov	%g0, %o1
  > .Ltmp3:
  > ! %bb.1:
  > 	.loc	1 0 3 is_stmt 0                 ! rows.c:0:3
  > 	sethi %hi(mat), %o3
  > 	add %o3, %lo(mat), %o3
  > 	add %o3, 8, %o3
  > .Ltmp4:
  > .LBB0_2:                                ! =>This Inner Loop Header: Depth=1
  > """, """	sethi %hi(sink), %o2
  > 	st %o0, [%o2+%lo(sink)]
  > .Ltmp2:
  > 	.loc	1 0 3 is_stmt 0
  > 	sethi %hi(mat), %o3
  > 	add %o3, %lo(mat), %o3
  > 	add %o3, 8, %o3
  > 	ba .Ltest
  > 	mov	%g0, %o1
  > .Ltmp4:
  > .LBB0_2:
  > 	.loc	1 7 21 is_stmt 1
  > 	add %o3, 16, %o3
  > 	add %o0, -1, %o0
  > .Ltest:
  > 	.loc	1 7 3
  > 	cmp	%o0, 0
  > 	ble	.LBB0_3
  > 	nop
  > .Lrow:
  > """)
  > swap("""	add %o1, %g3, %o1
  > .Ltmp8:
  > 	.loc	1 7 21 is_stmt 1                ! rows.c:7:21
  > 	add %o0, -1, %o0
  > .Ltmp9:
  > 	.loc	1 7 3 is_stmt 0                 ! rows.c:7:3
  > 	cmp	%o0, 0
  > 	bne	.LBB0_2
  > 	add %o3, 16, %o3
  > """, """	add %o1, %g3, %o1
  > .Ltmp8:
  > 	ba .LBB0_2
  > 	nop
  > """)
  > # The copy and its outer loop's block are the loop; the inner loop's block is a row's code.
  > swap("""	.word	.Ltmp0-.Lfunc_begin0
  > 	.word	.Ltmp1-.Lfunc_begin0
  > 	.word	.Ltmp2-.Lfunc_begin0
  > 	.word	.Ltmp10-.Lfunc_begin0
  > """, """	.word	.LBB0_2-.Lfunc_begin0
  > 	.word	.Ltmp10-.Lfunc_begin0
  > """, 2)
  > swap("""	.word	.Ltmp4                          ! DW_AT_low_pc
  > 	.word	.Ltmp8-.Ltmp4                   ! DW_AT_high_pc
  > """, """	.word	.Lrow
  > 	.word	.Ltmp8-.Lrow
  > """)
  > swap(""".Ldebug_loc3:
  > 	.word	.Ltmp4-.Lfunc_begin0
  > """, """.Ldebug_loc3:
  > 	.word	.Lrow-.Lfunc_begin0
  > """)
  > open(sys.argv[2], 'w').write(s)
  > END
  $ python3 from_increment.py rows.s rowsum.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g rowsum.s -o rowsum
  $ sparc-qel-elf-vesk -nx -q -batch rowsum -ex 'x/1i total+20' -ex 'x/2i total+28' -ex 'info line sum_rows' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
     ADDR <total+20>:\tb  ADDR <total+36> (esc)
     ADDR <total+24>:\tclr  %o1 (esc)
     ADDR <total+28>:\tadd  %o3, 0x10, %o3 (esc)
     ADDR <total+32>:\tadd  %o0, -1, %o0 (esc)
  Line 7 of "rows.c" starts at address ADDR <total+20> and ends at ADDR <total+36>.
  $ line-entries rowsum rows.c | sed '/^$/d'
  8 lines with code, 8 run: entered 28 times, their breakpoints stopped 28 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 2 times, `break F` stopped 2 times; 0 differ; `break *` where the calls began stopped 0 times for 0 calls begun there, and 6 times inside a copy's own loop for 2 calls
  $ vesk rowsum -ex 'break sum_rows' -ex 'break 15' -ex 'break 6' -ex continue -ex 'print sink' -ex bt -ex next -ex next \
  >   -ex next -ex 'delete' -ex 'continue'
  Breakpoint 1 at ADDR: file rows.c, line 7.
  Breakpoint 2 at ADDR: file rows.c, line 15.
  Breakpoint 3 at ADDR: file rows.c, line 6.
  Breakpoint 1, sum_rows (m=<optimized out>, rows=3) at rows.c:7
  7\t  for (int i = 0; i < rows; i++) (esc)
  $1 = 3
  #0  sum_rows (m=<optimized out>, rows=3) at rows.c:7
  #1  total (n=3) at rows.c:15
  #2  ADDR in main () at rows.c:21
  9\t      s += m[i][j]; (esc)
  9\t      s += m[i][j]; (esc)
  9\t      s += m[i][j]; (esc)
  [Inferior 1 (process 1) exited normally]
  $ vesk rowsum -ex 'break total' -ex continue -ex next -ex step -ex step -ex step -ex 'advance 9' -ex 'until' -ex 'print sink'
  Breakpoint 1 at ADDR: file rows.c, line 14.
  Breakpoint 1, total (n=3) at rows.c:14
  14\t  sink = n; (esc)
  15\t  int t = sum_rows(mat, n); (esc)
  sum_rows (m=<optimized out>, rows=3) at rows.c:7
  7\t  for (int i = 0; i < rows; i++) (esc)
  9\t      s += m[i][j]; (esc)
  9\t      s += m[i][j]; (esc)
  sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  7\t  for (int i = 0; i < rows; i++) (esc)
  $1 = 3
  $ vesk rowsum -ex 'break 9' -ex continue -ex 'print j' -ex continue -ex 'print j' -ex continue -ex 'print j' \
  >   -ex continue -ex 'print j' -ex continue -ex 'print j' -ex 'ignore 1 100' -ex continue -ex 'info breakpoints' \
  >   | grep -v '^1\.'
  Breakpoint 1 at ADDR: .*/rows\.c:9\. \(4 locations\) (re)
  Breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  $1 = 0
  Breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  $2 = 1
  Breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  $3 = 2
  Breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  $4 = 3
  Breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  $5 = 0
  [Inferior 1 (process 1) exited normally]
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  \tbreakpoint already hit 16 times (esc)
  \tignore next 89 hits (esc)
  $ vesk rowsum -ex 'tbreak 9' -ex continue -ex next -ex 'print j' -ex step -ex 'print j' -ex next -ex 'print j' -ex next
  Temporary breakpoint 1 at ADDR: .*/rows\.c:9\. \(4 locations\) (re)
  Temporary breakpoint 1, sum_rows (m=<optimized out>, rows=<optimized out>) at rows.c:9
  9\t      s += m[i][j]; (esc)
  9\t      s += m[i][j]; (esc)
  $1 = 1
  9\t      s += m[i][j]; (esc)
  $2 = 2
  9\t      s += m[i][j]; (esc)
  $3 = 3
  7\t  for (int i = 0; i < rows; i++) (esc)

So through the machine interface: four locations, a stop in each column.

  $ printf '%s\n' '-target-select remote | leon3-monitor rowsum' '-break-insert rows.c:9' -exec-continue -exec-continue \
  >   '-data-evaluate-expression j' -exec-continue '-data-evaluate-expression j' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi rowsum 2>&1 \
  >   | sed -n 's/^\^done,bkpt=.*original-location="\([^"]*\)".*number="1\.4".*/locations of \1: 4/p; s/^\*stopped,reason="\([^"]*\)".*line="\([0-9]*\)".*/\1 \2/p; s/^\^done,value="\(.*\)"/j = \1/p'
  locations of rows.c:9: 4
  breakpoint-hit 9
  breakpoint-hit 9
  j = 1
  breakpoint-hit 9
  j = 2

A line compiled into two return paths (the compiler's code with the function's tail copied onto the path of the second
clamp's result): `return p;` has a location on each path, and each call stops once, on the path it takes, for
`break`, `until` and `advance`, at -Og and -O2.

  $ sed 's/ { return v < lo ? lo : v > hi ? hi : v; }$/\n{\n  return v < lo ? lo : v > hi ? hi : v;\n}/' \
  >   "$TESTDIR/samples/twoexit.c" > twoexit.c
  $ cat > two_tails.py <<'END'
  > import sys
  > s = ''.join(l for l in open(sys.argv[1]) if '!DEBUG_VALUE' not in l)
  > # The second clamp's computed result runs into a copy of the tail; its own value goes on to the tail itself.
  > start = s.index('\n.LBB0_10:\n') + 1
  > tail = s[start:s.index('\n.Ltmp11:\n', start) + 1].split('\n', 1)[1]
  > s = s[:start] + tail + s[start:]
  > open(sys.argv[2], 'w').write(s)
  > END
The compiler's locations of `a` and `b` are not kept in the leaf's registers after the clamps, so the stops show
where they are and not the arguments.

  $ for o in -Og -O2; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -S -g $o twoexit.c -o twoexit$o.s
  >   python3 two_tails.py twoexit$o.s tails$o.s
  >   sparc-qel-elf-pelk -specs=leon3.specs -g tails$o.s -o tails$o
  >   echo "$o:"
  >   sparc-qel-elf-vesk -nx -q -batch tails$o -ex 'info line 12' -ex 'break 12' 2>&1 \
  >     | sed -E "s/0x4[0-9a-f]{7}/ADDR/g; s|$PWD/||"
  >   line-entries tails$o twoexit.c | sed '/^$/d'
  >   vesk tails$o -ex 'break both' -ex continue -ex 'advance 12' -ex 'print $pc' -ex continue -ex 'until 12' \
  >     -ex 'print $pc' -ex continue -ex 'advance 12' -ex 'print $pc' -ex next | sed -n 's/ (a=.*) at / at /; /^[$bm]/p'
  > done
  -Og:
  Line 12 of "twoexit.c" starts at address ADDR <both+124> and ends at ADDR <both+136>.
  Line 12 of "twoexit.c" starts at address ADDR <both+140> and ends at ADDR <main>.
  Breakpoint 1 at ADDR: twoexit.c:12. (2 locations)
  7 lines with code, 7 run: entered 18 times, their breakpoints stopped 18 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 6 times, `break F` stopped 6 times; 0 differ; `break *` where the calls began stopped 6 times for 6 calls begun there
  both at twoexit.c:12
  $1 = (void (*)()) ADDR <both+140>
  both at twoexit.c:12
  $2 = (void (*)()) ADDR <both+124>
  both at twoexit.c:12
  $3 = (void (*)()) ADDR <both+124>
  main () at twoexit.c:17
  -O2:
  Line 12 of "twoexit.c" starts at address ADDR <both+112> and ends at ADDR <both+120>.
  Line 12 of "twoexit.c" starts at address ADDR <both+124> and ends at ADDR <main>.
  Breakpoint 1 at ADDR: twoexit.c:12. (2 locations)
  7 lines with code, 7 run: entered 18 times, their breakpoints stopped 18 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 6 times, `break F` stopped 6 times; 0 differ; `break *` where the calls began stopped 6 times for 6 calls begun there
  both at twoexit.c:12
  $1 = (void (*)()) ADDR <both+124>
  both at twoexit.c:12
  $2 = (void (*)()) ADDR <both+112>
  both at twoexit.c:12
  $3 = (void (*)()) ADDR <both+112>
  main () at twoexit.c:17

The machine interface has the two locations, and a stop in each call.

  $ printf '%s\n' '-target-select remote | leon3-monitor tails-O2' '-break-insert twoexit.c:12' -exec-continue \
  >   -exec-continue -exec-continue -exec-continue -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi tails-O2 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/args=\[[^]]*\],//; /^\^done,bkpt/p; /^\*stopped,reason="[be]/p'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",times="0",original-location="twoexit.c:12"},{number="1.1",enabled="y",addr="ADDR",func="both",file="twoexit.c",line="12",thread-groups=["i1"]},{number="1.2",enabled="y",addr="ADDR",func="both",file="twoexit.c",line="12",thread-groups=["i1"]}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="both",file="twoexit.c",line="12"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="both",file="twoexit.c",line="12"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="both",file="twoexit.c",line="12"},thread-id="1",stopped-threads="all"
  *stopped,reason="exited-normally"

A test of an inlined function that the compiler removed, at -Og: its code and rows are the first test's. A line of
the function without code goes on to a later line of the function that has code, and never into the caller.

  $ cat > gap.c <<'END'
  > volatile long long in = 5000000000LL;
  > static inline int sat(long long v)
  > {
  >   if (v > 2147483647LL) return 2147483647;
  >   if (v < -2147483647LL - 1) return -2147483647 - 1;
  >   return (int)v;
  > }
  > volatile int sink;
  > 
  > __attribute__((noinline)) int other(int v)
  > {
  >   return v + 1;
  > }
  > 
  > int main(void)
  > {
  >   /* Saturate the input.  */
  >   int a = sat(in);
  >   sink = other(a);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -Og gap.c -o gap.s

As the compiler gives it, every row of the copy is the first test's line, and the lines after it in `sat` have no
code. They do not move on into `main`, nor to `sat`'s closing brace: the copy is left there on each of its ways out,
also on the way that returns at the first test, which never runs them (the input saturates there, and unoptimised
neither line stops). Nothing in the copy runs only where they do, so they have no place, and `info line` says what
`break` says.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g gap.s -o gap
  $ vesk gap -ex 'break gap.c:5' -ex 'break gap.c:6' -ex 'info line gap.c:5' -ex 'info line gap.c:6' -ex continue
  No line 5 in file "gap.c".
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  No line 6 in file "gap.c".
  Make breakpoint pending on future shared library load? (y or [n]) [answered N; input not from terminal]
  No line 5 in file "gap.c".
  No line 6 in file "gap.c".
  [Inferior 1 (process 1) exited normally]

Here the copy's last instruction, the saturated result, is given the row of `return (int)v;`: the removed test's
line goes on to that line in the copy, where the input of 5000000000 saturates.

  $ cat > result_row.py <<'END'
  > import sys
  > s = ''.join(l for l in open(sys.argv[1]) if '!DEBUG_VALUE' not in l)
  > old = """.Ltmp10:
  > .LBB1_11:
  > 	.loc	1 0 7                           ! gap.c:0:7
  > 	mov	%i3, %o0
  > """
  > assert s.count(old) == 1
  > s = s.replace(old, """.LBB1_11:
  > 	.loc	1 6 10 is_stmt 1
  > 	mov	%i3, %o0
  > .Ltmp10:
  > """)
  > open(sys.argv[2], 'w').write(s)
  > END
  $ python3 result_row.py gap.s result.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g result.s -o result
  $ line-entries result gap.c | sed '/^$/d'
  7 lines with code, 7 run: entered 7 times, their breakpoints stopped 7 times; 0 lines differ, 0 of them stopping after some of the line's code ran
  1 inlined functions: entered 1 times, `break F` stopped 1 times; 0 differ; `break *` where the calls began stopped 1 times for 1 calls begun there
  $ vesk result -ex 'break gap.c:5' -ex 'tbreak 5' -ex 'info breakpoints' -ex continue -ex bt
  Breakpoint 1 at ADDR: file gap.c, line 5.
  Temporary breakpoint 2 at ADDR: file gap.c, line 5.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in sat at gap.c:5
  2       breakpoint     del  y   ADDR in sat at gap.c:5
  Breakpoint 1, sat (v=<optimized out>) at gap.c:6
  6\t  return (int)v; (esc)
  #0  sat (v=<optimized out>) at gap.c:6
  #1  main () at gap.c:18
  $ printf '%s\n' '-target-select remote | leon3-monitor result' '-break-insert gap.c:5' -exec-continue -vesk-exit \
  >   | sparc-qel-elf-vesk -nx -q -i=mi result 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; /^\^done,bkpt/p; /^\*stopped,reason/p'
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="sat",file="gap.c",line="5",thread-groups=["i1"],times="0",original-location="gap.c:5"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="sat",args=[{name="v",value="<optimized out>"}],file="gap.c",line="6"},thread-id="1",stopped-threads="all"
