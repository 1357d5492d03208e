An inlined copy whose rows start no statement has none in the line table: the compiler marks a copy's row so when
it repeats the line of the code before it, as a second instance of a one-line template does. Such a copy has the line
of the row that covers its start, as a stop there shows it: `list`, `info line`, `break` and MI find it.

  $ . "$TESTDIR/../on_board.sh"
  $ cat > prog.cc <<'END'
  > template <class T> static inline T maxof(T a, T b) { return a > b ? a : b; }
  > volatile int vi = 3;
  > volatile long vl = 7;
  > volatile long out;
  > int main()
  > {
  >   int x = maxof<int>(vi, 2);
  >   long y = maxof<long>(vl, 2);
  >   out = x + y;
  >   return 0;
  > }
  > END

The copy of `maxof<long>` begins in the code of line 8; its own first row, of line 1, is marked as no statement.

  $ sparc-qel-elf-pelk++ -specs=leon3.specs -S -g -O2 prog.cc -o prog.s
  $ awk '/\.loc\t1 8 / {seen = 1} seen && !done && /\.loc\t1 1 / {sub(/\.loc\t1 1 [0-9]+/, "& is_stmt 0"); done = 1} {print}' \
  >   prog.s > copy.s
  $ diff prog.s copy.s | grep -c is_stmt
  1
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g copy.s -o copy
  $ vesk copy -ex 'list maxof<long>' -ex 'info line maxof<long>' -ex 'break maxof<long>' -ex 'info breakpoints' \
  >   -ex 'continue'
  0x00000000 in ?? ()
  3\tvolatile long vl = 7; (esc)
  4\tvolatile long out; (esc)
  5\tint main() (esc)
  6\t{ (esc)
  7\t  int x = maxof<int>(vi, 2); (esc)
  8\t  long y = maxof<long>(vl, 2); (esc)
  9\t  out = x + y; (esc)
  10\t  return 0; (esc)
  11\t} (esc)
  Line 8 of "prog.cc" starts at address ADDR <main()+24> and ends at ADDR <main()+44>.
  Breakpoint 1 at ADDR: file prog.cc, line 8.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in maxof<long>(long, long) at prog.cc:8
  
  Breakpoint 1, ADDR in maxof<long> (a=7, b=2) at prog.cc:8
  8\t  long y = maxof<long>(vl, 2); (esc)
  $ mi copy '-target-select remote | leon3-monitor copy' '-break-insert maxof<long>' -exec-continue
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="maxof<long>(long, long)",file="prog.cc",line="8",thread-groups=["i1"],times="0",original-location="maxof<long>"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="maxof<long>",args=[{name="a",value="7"},{name="b",value="2"}],file="prog.cc",line="8"},thread-id="1",stopped-threads="all"

Where code of no line covers the copy's start and the copy has no row either, it has the line where the function is
declared, and the stop there shows that line, as the breakpoint says.

  $ sed -E 's/\.loc\t1 8 24( |$)/.loc\t1 0 24\1/; s/\.loc\t1 1 61 is_stmt 0/.loc\t1 0 61/' copy.s > unlined.s
  $ diff copy.s unlined.s | grep -c '^>'
  2
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g unlined.s -o unlined
  $ vesk unlined -ex 'info line maxof<long>' -ex 'break maxof<long>' -ex 'continue'
  0x00000000 in ?? ()
  Line 1 of "prog.cc" is at address ADDR <main()+32> but contains no code.
  Breakpoint 1 at ADDR: file prog.cc, line 1.
  
  Breakpoint 1, maxof<long> (a=7, b=2) at prog.cc:1
  1\ttemplate <class T> static inline T maxof(T a, T b) { return a > b ? a : b; } (esc)

A header's function inlined where the caller's row covers the copy's start, its own first row marked as no
statement: the breakpoint on it, its MI record and the stop give the caller's line.

  $ cat > helper.h <<'END'
  > extern volatile int sink;
  > static inline int helper(int x)
  > {
  >   int y = x * 5;
  > 
  >   sink = y;
  >   return y + 1;
  > }
  > END
  $ cat > util.c <<'END'
  > #include "helper.h"
  > volatile int sink;
  > volatile int seed = 4;
  > int main(void)
  > {
  >   int r = helper(seed);
  >   return r == 21 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -S -g -O2 util.c -o util.s
  $ awk '/\.loc\t1 0 / && !cut {cut = 1; next} /\.loc\t2 4 [0-9]+ is_stmt 1/ {sub(/is_stmt 1/, "is_stmt 0")} {print}' \
  >   util.s > helper.s
  $ diff util.s helper.s | grep -c '^[<>]'
  3
  $ sparc-qel-elf-pelk -specs=leon3.specs -g helper.s -o helper
  $ vesk helper -ex 'break helper' -ex 'info breakpoints' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file util.c, line 6.
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   ADDR in helper at util.c:6
  
  Breakpoint 1, ADDR in helper (x=4) at util.c:6
  6\t  int r = helper(seed); (esc)
  $ mi helper '-target-select remote | leon3-monitor helper' '-break-insert helper' -exec-continue
  frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="helper",file="util.c",line="6",thread-groups=["i1"],times="0",original-location="helper"}
  reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="ADDR",func="helper",args=[{name="x",value="4"}],file="util.c",line="6"},thread-id="1",stopped-threads="all"
