A breakpoint on a function, and a step into one, stop where its body starts: where the compiler marks the end of
the prologue in the line table, at the entry of a function that makes no frame, and at the start of each inlined
copy. Optimised code has the end of its first line far into the body, where the arguments may be gone already.

  $ . "$TESTDIR/../on_board.sh"
  $ mi() { prog=$1; shift; printf '%s\n' "$@" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^\^done,//p'; }

At -O2 the body of `absi` starts at its entry, before the test of x; its first line ends at the closing brace, after
the negation. The breakpoint and the step from the caller stop with x as it was passed.

  $ cat > absi.c <<'END'
  > __attribute__((noinline)) int absi(int x)
  > {
  >   if (x < 0)
  >     return -x;
  >   return x;
  > }
  > volatile int out;
  > int main(void)
  > {
  >   out = absi(-3);
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 absi.c -o absi
  $ vesk absi -ex 'break absi' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file absi.c, line 3.
  
  Breakpoint 1, absi (x=-3) at absi.c:3
  3\t  if (x < 0) (esc)
  $ vesk absi -ex 'break main' -ex 'continue' -ex 'step' | tail -n 2
  absi (x=-3) at absi.c:3
  3\t  if (x < 0) (esc)

At -Og `bump` is inlined twice into a `main` that makes no frame. Each copy gets a location at its start, with its
file and line, and `main`'s own starts where the first copy does: each stop comes before the copy's increment.

  $ cat > bump.c <<'END'
  > volatile int counter;
  > static void bump(void) { counter = counter + 1; }
  > int main(void)
  > {
  >   bump();
  >   bump();
  >   return counter;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og bump.c -o bump
  $ vesk bump -ex 'break bump' -ex 'info breakpoints' -ex 'continue' -ex 'print counter' -ex 'continue' \
  >   -ex 'print counter' | grep -v '^2.static'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: bump. (2 locations)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   <MULTIPLE> 
  1.1                         y     ADDR in bump at bump.c:2
  1.2                         y     ADDR in bump at bump.c:2
  
  Breakpoint 1, bump () at bump.c:2
  $1 = 0
  
  Breakpoint 1, bump () at bump.c:2
  $2 = 1
  $ vesk bump -ex 'break main' -ex 'continue' -ex 'print counter' | sed -n '2p;$p'
  Breakpoint 1 at ADDR: file bump.c, line 5.
  $1 = 0
  $ mi bump '-break-insert bump'
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<MULTIPLE>",times="0",original-location="bump"},{number="1.1",enabled="y",addr="ADDR",func="bump",file="bump.c",line="2",thread-groups=["i1"]},{number="1.2",enabled="y",addr="ADDR",func="bump",file="bump.c",line="2",thread-groups=["i1"]}

The library's `memcmp` marks its body at its entry: a step into it stops before the compare loop has counted n down.

  $ cat > compare.c <<'END'
  > #include <string.h>
  > char a[32] = "abcdefghijklmnopqrstuvwxyz0123";
  > char b[32] = "abcdefghijklmnopqrstuvwxyz0124";
  > volatile int r;
  > int main(void)
  > {
  >   r = memcmp(a, b, 28);
  >   return r;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 compare.c -o compare
  $ vesk compare -ex 'break main' -ex 'continue' -ex 'step' -ex 'info args' | tail -n 3
  m1 = ADDR <a>
  m2 = ADDR <b>
  n = 28

The compiler's mark is taken only where the code agrees with it: the instructions from the frame's set-up (the
entry, for a function that makes no frame) up to it run straight on, call nothing and leave the arguments in their
registers, and no loop comes back to it. Else the breakpoint is where the frame is made, or at the entry when a loop
comes back there. The library's `__hi0bits` marks its body after a test of x that branches past the mark for
small values; its `strcasecmp` marks the head of its loop. Every call stops once, and a step into the call with 1
stops in it. Neither makes a frame, and the stop at the entry is at the body's first statement: where the compiler
marks it (the test of x), or the line whose pass the entry's code begins (`d = 0` before the loop); the code of the
opening line's row there is the body's, not a frame's set-up.

  $ cat > cases.c <<'END'
  > #include <strings.h>
  > int __hi0bits(unsigned long);
  > volatile int r[4];
  > int main(void)
  > {
  >   r[0] = __hi0bits(0x10000);
  >   r[1] = __hi0bits(1);
  >   r[2] = __hi0bits(0x80000000);
  >   r[3] = strcasecmp("Hello", "HELLO");
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 cases.c -o cases
  $ vesk cases -ex 'break __hi0bits' -ex 'break strcasecmp' -ex 'continue' -ex 'continue' -ex 'continue' \
  >   -ex 'continue' -ex 'continue' | grep '^Breakpoint [12],\|exited'
  Breakpoint 1, __hi0bits (x=65536) at newlib/libc/stdlib/mprec.c:236
  Breakpoint 1, __hi0bits (x=1) at newlib/libc/stdlib/mprec.c:236
  Breakpoint 1, __hi0bits (x=2147483648) at newlib/libc/stdlib/mprec.c:236
  Breakpoint 2, strcasecmp (s1=ADDR "Hello", s2=ADDR "HELLO") at newlib/libc/string/strcasecmp.c:42
  [Inferior 1 (process 1) exited normally]
  $ vesk cases -ex 'break 7' -ex 'continue' -ex 'step' -ex 'bt' | grep '^#'
  #0  __hi0bits (x=1) at newlib/libc/stdlib/mprec.c:236
  #1  ADDR in main () at cases.c:7

At -O2 `init` puts 1 in argc's register before its mark, on the return; the breakpoint is at its entry, before the
store, with argc's register as the caller passed it; argc and argv, which the compiler places nowhere, are read
there where they arrived.

  $ cat > init.c <<'END'
  > struct P { int id; };
  > __attribute__((noinline)) void init(struct P *p, int *argc, char **argv) { p->id = 1; }
  > struct P pp;
  > int ac = 3;
  > char *av[2];
  > void (*volatile call)(struct P *, int *, char **) = init;
  > int main(void) { call(&pp, &ac, av); return pp.id; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 init.c -o init
  $ vesk init -ex 'break init' -ex 'continue' -ex 'print pp.id' -ex 'print (int *) $o1 == &ac' | tail -n 4
  Breakpoint 1, init (p=ADDR <pp>, argc=ADDR <ac>, argv=ADDR <av>) at init.c:2
  2\t__attribute__((noinline)) void init(struct P *p, int *argc, char **argv) { p->id = 1; } (esc)
  $1 = 0
  $2 = 1

The compiler fills delay slots after it has said where the arguments are, so that a value moved into a slot is
said to be in its register from before the branch or call. `logb` loads x into %f0 in the slot of its first branch,
and says x is there from its mark on: a stop at the mark would show what the register held before for the argument,
so the breakpoint goes where the frame is made, and x, which the compiler places nowhere there, is read from the
pair of registers it came in, which nothing has written yet.
The library's `localtime_r` copies tim_p from %i0 into %i3 in the slot of its first call, right after its save; its
list puts tim_p in %i0 at the entry, and nothing writes %i0 before the mark, so the breakpoint stops at the mark
(not at the entry and its `{` line) and tim_p is read from %i0 there. A step into the call stops at the same place.

  $ cat > slots.c <<'END'
  > #include <math.h>
  > #include <time.h>
  > time_t t = 86400;
  > struct tm tm;
  > volatile double out;
  > int main(void)
  > {
  >   localtime_r(&t, &tm);
  >   out = logb(8.0);
  >   return tm.tm_mday;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -fno-builtin slots.c -o slots -lm
  $ vesk slots -ex 'break localtime_r' -ex 'break logb' -ex 'continue' -ex 'print tim_p == &t' \
  >   -ex 'print $pc == (char *) localtime_r + 4' -ex 'continue' -ex 'print $pc == (char *) logb + 4' \
  >   | grep '^Breakpoint [12],\|^\$'
  Breakpoint 1, localtime_r (tim_p=ADDR <t>, res=ADDR <tm>) at newlib/libc/time/lcltime_r.c:25
  $1 = 1
  $2 = 1
  Breakpoint 2, logb (x=8) at newlib/libm/common/s_logb.c:89
  $3 = 1
  $ vesk slots -ex 'break main' -ex 'continue' -ex 'step' -ex 'info args' | grep '^localtime_r\|^tim_p'
  localtime_r (tim_p=ADDR <t>, res=ADDR <tm>) at newlib/libc/time/lcltime_r.c:25
  tim_p = ADDR <t>
  $ mi slots '-break-insert localtime_r' | sed 's/,thread-groups.*//'
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="localtime_r",file="newlib/libc/time/lcltime_r.c",line="25"

A parameter still in the register it came in, which nothing has written since, holds its value whatever the slot
does with it next: the library's `memccpy` shifts its character in the slot of its first branch, right after its
save, and its mark is taken, in a breakpoint, a step into the call and MI, not its entry and its `{` line.

  $ cat > mc.c <<'END'
  > #include <string.h>
  > char src[] = "key=value";
  > char dst[16];
  > int main(void)
  > {
  >   return memccpy(dst, src, '=', sizeof src) != dst + 4;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -fno-builtin mc.c -o mc
  $ vesk mc -ex 'break memccpy' -ex 'continue' -ex 'info args' | grep -v '^[0-9]'
  Breakpoint 1 at ADDR: file newlib/libc/string/memccpy.c, line 91.
  
  Breakpoint 1, memccpy (dst0=ADDR <dst>, src0=ADDR <src>, endchar0=61, len0=10) at newlib/libc/string/memccpy.c:91
  dst0 = ADDR <dst>
  src0 = ADDR <src>
  endchar0 = 61
  len0 = 10
  $ vesk mc -ex 'break main' -ex 'continue' -ex 'step' | grep '^memccpy'
  memccpy (dst0=ADDR <dst>, src0=ADDR <src>, endchar0=61, len0=10) at newlib/libc/string/memccpy.c:91
  $ mi mc '-break-insert memccpy' | grep -o 'line="[0-9]*"'
  line="91"

At -O0 `split`, which returns a structure, moves its arguments out of %i0 and %i1 and loads the address of its
result into them before it stores them in the frame: they are not lost, and the mark is taken.

  $ cat > split.c <<'END'
  > typedef struct { long q, r; } qr;
  > __attribute__((noinline)) qr split(long n, long d)
  > {
  >   qr v = {n / d, n % d};
  >   return v;
  > }
  > int main(void) { qr v = split(17, 5); return v.q + v.r; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 split.c -o split
  $ vesk split -ex 'break split' -ex 'continue' | tail -n 2
  Breakpoint 1, split (n=17, d=5) at split.c:4
  4\t  qr v = {n / d, n % d}; (esc)

A mark at the head of a loop, at -O2 in `find` and in `walk`, which makes a frame, and at -Og in `mk`: each call
stops once, before the loop, in `walk` where its frame is made, within its first line; the loop's first line there is
the body of a `do`, which begins anew at each turn at the loop's head, and the stop before the loop is where the
declaration before the `do` runs, once a call, so it shows that line, as at -O0. Where the loop comes back
right after `walk2`'s frame is made, the breakpoint is at its entry, where the frame and the arguments are read as
the caller left them, and the stop shows the `do` before the loop, as at -O0.

  $ cat > loops.c <<'END'
  > volatile int seen;
  > __attribute__((noinline)) int find(int *t, int key)
  > {
  >   int i;
  >   for (i = 0; t[i] != key; i++)
  >     ;
  >   return i;
  > }
  > __attribute__((noinline)) int weight(int c) { return c != 0 && c != '.'; }
  > __attribute__((noinline)) int walk(const char *s, const char *e)
  > {
  >   int n = 0;
  >   do
  >     n += weight(*s);
  >   while (++s != e);
  >   return n;
  > }
  > __attribute__((noinline)) void note(int c) { seen += c; }
  > __attribute__((noinline)) void walk2(const char *s, const char *e)
  > {
  >   do
  >     note(*s);
  >   while (++s != e);
  > }
  > int tab[8] = {5, 6, 7, 8, 9, 10, 11, 12};
  > char text[] = "abc.d";
  > int main(void)
  > {
  >   walk2(text, text + 5);
  >   return find(tab, 9) + find(tab, 12) + walk(text, text + 5) + walk(text, text + 2);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 loops.c -o loops
  $ vesk loops -ex 'break find' -ex 'break walk' -ex 'break walk2' -ex 'continue' -ex 'continue' -ex 'continue' \
  >   -ex 'continue' -ex 'continue' -ex 'continue' | grep '^Breakpoint [123],\|exited'
  Breakpoint 3, walk2 (s=ADDR <text> "abc.d", e=ADDR <text+5> "") at loops.c:21
  Breakpoint 1, find (t=ADDR <tab>, key=9) at loops.c:5
  Breakpoint 1, find (t=ADDR <tab>, key=12) at loops.c:5
  Breakpoint 2, walk (s=ADDR <text> "abc.d", e=ADDR <text+5> "") at loops.c:12
  Breakpoint 2, walk (s=ADDR <text> "abc.d", e=ADDR <text+2> "c.d") at loops.c:12
  [Inferior 1 (process 1) exited with code 021]
  $ vesk loops -ex 'break walk2' -ex 'continue' -ex 'bt' -ex 'finish' -ex 'print seen' | grep -v '^ \|^$'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file loops.c, line 21.
  Breakpoint 1, walk2 (s=ADDR <text> "abc.d", e=ADDR <text+5> "") at loops.c:21
  21\t  do (esc)
  #0  walk2 (s=ADDR <text> "abc.d", e=ADDR <text+5> "") at loops.c:21
  #1  ADDR in main () at loops.c:29
  main () at loops.c:30
  30\t  return find(tab, 9) + find(tab, 12) + walk(text, text + 5) + walk(text, text + 2); (esc)
  $1 = 440
  $ cat > mk.c <<'END'
  > typedef struct { int v[16]; } Big;
  > __attribute__((noinline)) Big mk(int s)
  > {
  >   Big b;
  >   for (int i = 0; i < 16; i++)
  >     b.v[i] = s + i;
  >   return b;
  > }
  > int main(void) { Big b = mk(3); Big c = mk(5); return b.v[5] + c.v[1]; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og mk.c -o mk
  $ vesk mk -ex 'break mk' -ex 'continue' -ex 'continue' -ex 'continue' | grep '^Breakpoint 1,\|exited'
  Breakpoint 1, mk (s=3) at mk.c:5
  Breakpoint 1, mk (s=5) at mk.c:5
  [Inferior 1 (process 1) exited with code 016]

A function that makes no frame stops at its entry when the loop comes back to where its mark is: the stop, `break
*` at the entry and a step into the call show the body's first statement, the `for` line whose first value the
opening line's row sets, and a `next` from there goes on as from that line at -O0 (they showed the `{` line, and a
`next` came to the `for` line).

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 mk.c -o mk-O0
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 loops.c -o loops-O0
  $ for p in 'loops find 1' 'loops-O0 find 1' 'mk mk 3' 'mk-O0 mk 3'; do
  >   set -- $p
  >   echo "$1: $(lines $1 $2 next $3), $(vesk $1 -ex "break *$2" -ex continue | sed -n 's/^Breakpoint 1, .* at //p')"
  > done
  loops: 7, loops.c:5
  loops-O0: 7, loops.c:3
  mk: 6 5 6, mk.c:5
  mk-O0: 6 5 6, mk.c:3
  $ vesk loops -ex 'break 30' -ex continue -ex step | tail -n 2
  find (t=ADDR <tab>, key=9) at loops.c:5
  5\t  for (i = 0; t[i] != key; i++) (esc)

Code of no line gives a breakpoint no line: a static initialiser at -O0 and a thunk, whose code the line table gives
line 0, are not given the line of the function before them, in the console and in MI, as `info line` and the stop
say.

  $ cat > init.cc <<'END'
  > int f(int v) { return v * 2; }
  > int gi = f(3);
  > struct A { virtual int fa() { return 1; } };
  > struct B { virtual int fb() { return 2; } };
  > struct D : A, B {
  >   int fa() override { return 3; }
  >   int fb() override { return 4; }
  > };
  > int call(B *b) { return b->fb(); }
  > int main()
  > {
  >   D d;
  >   return call(&d) + gi;
  > }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 init.cc -o init
  $ vesk init -ex 'break _GLOBAL__sub_I_init.cc' -ex "break 'non-virtual thunk to D::fb()'" \
  >   -ex 'info line _GLOBAL__sub_I_init.cc' -ex 'continue' -ex 'continue'
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR
  Breakpoint 2 at ADDR
  No line number information available for address ADDR <_GLOBAL__sub_I_init.cc>
  
  Breakpoint 1, ADDR in _GLOBAL__sub_I_init.cc ()
  
  Breakpoint 2, ADDR in non-virtual thunk to D::fb() ()
  $ mi init '-break-insert _GLOBAL__sub_I_init.cc' "-break-insert \"'non-virtual thunk to D::fb()'\""
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",at="<_GLOBAL__sub_I_init.cc+4>",thread-groups=["i1"],times="0",original-location="_GLOBAL__sub_I_init.cc"}
  bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="ADDR",at="<non-virtual thunk to D::fb()+4>",thread-groups=["i1"],times="0",original-location="non-virtual thunk to D::fb()"}

`disassemble /m` shows every instruction of the function, the code of no line among them, each in its place after
the line before it, with no source line of its own.

  $ cat > crc.c <<'END'
  > unsigned crc32(const unsigned char *p, int n)
  > {
  >   unsigned c = 0xffffffffu;
  >   while (n-- > 0) {
  >     c ^= *p++;
  >     for (int k = 0; k < 8; k++)
  >       c = c & 1 ? (c >> 1) ^ 0xedb88320u : c >> 1;
  >   }
  >   return ~c;
  > }
  > unsigned char buf[16] = "123456789";
  > int main(void) { return crc32(buf, 9) == 0xcbf43926u; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 crc.c -o crc
  $ sparc-qel-elf-feyl -d crc | sed -n '/<crc32>:/,/^$/s/^\(4[0-9a-f]*\):.*/0x\1/p' > addresses
  $ sparc-qel-elf-lokat -e crc $(cat addresses) | grep -c ':?$'
  9
  $ dis() { sparc-qel-elf-vesk -nx -q -batch crc -ex "disassemble $1 crc32" | grep -o '^   0x4[0-9a-f]*' | sort; }
  $ dis /m | diff - <(dis '')
  $ wc -l < addresses
  59
  $ unlined=$(sparc-qel-elf-lokat -e crc $(cat addresses) | paste -d' ' addresses - | sed -n 's/ .*:?$//p' | head -n 1)
  $ sparc-qel-elf-vesk -nx -q -batch crc -ex 'disassemble /m crc32' | grep -B3 -A4 "^   $unlined" \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
     ADDR <+64>:\tbe  ADDR <crc32+76> (esc)
     ADDR <+68>:\tsrl  %o3, 1, %o3 (esc)
  
     ADDR <+72>:\txor  %o3, %o2, %o3 (esc)
  
  7\t      c = c & 1 ? (c >> 1) ^ 0xedb88320u : c >> 1; (esc)
     ADDR <+76>:\tand  %o3, 1, %o4 (esc)
     ADDR <+80>:\tcmp  %o4, 0 (esc)
  $ mi crc "-data-disassemble -s $unlined -e $((unlined + 4)) -- 1"
  asm_insns=[src_and_asm_line={line="0",line_asm_insn=[{address="ADDR",func-name="crc32",offset="72",inst="xor  %o3, %o2, %o3"}]}]

A loop that comes back to the code between the frame's set-up and the mark runs the mark at every pass too: a
search for the stack's depth inlined as `traceback`'s first statement (its loop comes back to +16, the mark at
+24), and sixteen warming steps inlined at the start of `seed`. The breakpoint goes where the frame's set-up runs
on into the loop, or where the frame is made, each of which runs once a call, in the console and in MI; in
`traceback` at its first statement, whose copy the set-up runs on into, as at -O0. In `seed` at -Os the set-up runs
on into a loop of its opening line's row: the stop there is at the first statement, where the compiler marks the
body's start (the copy of `warm`), with no address.

  $ cat > depth.c <<'END'
  > struct rec { int level; };
  > volatile int stack_depth = 37;
  > __attribute__((noinline)) int probe(int depth, int level, struct rec *ar)
  > {
  >   ar->level = level;
  >   return level < depth;
  > }
  > static int last_level(int depth)
  > {
  >   struct rec ar;
  >   int li = 1, le = 1;
  >   while (probe(depth, le, &ar)) { li = le; le *= 2; }
  >   while (li < le) {
  >     int m = (li + le) / 2;
  >     if (probe(depth, m, &ar)) li = m + 1; else le = m;
  >   }
  >   return le - 1;
  > }
  > __attribute__((noinline)) int traceback(int depth)
  > {
  >   int last = last_level(depth);
  >   return last * 3;
  > }
  > int main(void) { return traceback(stack_depth) != 36 * 3; }
  > END
  $ cat > seed.c <<'END'
  > struct state { unsigned s[4]; };
  > static unsigned next(struct state *st)
  > {
  >   unsigned t = st->s[0] ^ (st->s[0] << 11);
  >   st->s[0] = st->s[1]; st->s[1] = st->s[2]; st->s[2] = st->s[3];
  >   st->s[3] = st->s[3] ^ (st->s[3] >> 19) ^ t ^ (t >> 8);
  >   return st->s[3];
  > }
  > static void warm(struct state *st)
  > {
  >   for (int i = 0; i < 16; i++)
  >     next(st);
  > }
  > __attribute__((noinline)) void seed(struct state *st, unsigned v)
  > {
  >   warm(st);
  >   st->s[0] ^= v;
  > }
  > struct state g = {{1, 2, 3, 4}};
  > int main(void) { seed(&g, 7); return next(&g) & 1; }
  > END
  $ stops() { vesk $1 -ex "break $2" $(printf -- '-ex continue %.0s' $(seq 20)) | grep -c '^Breakpoint 1,'; }
  $ made() { printf '%s\n' "-break-insert $2" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $1 | grep -o 'addr="0x[0-9a-f]*"'
  >   sparc-qel-elf-vesk -nx -q -batch $1 -ex "break $2" | sed -n 's/^Breakpoint 1 at \(0x[0-9a-f]*\):.*/addr="\1"/p'; }
  $ for case in 'depth -Og traceback' 'depth -O2 traceback' 'depth -Os traceback' 'seed -Og seed' 'seed -Os seed'; do
  >   set -- $case; sparc-qel-elf-pelk -specs=leon3.specs -g $2 $1.c -o $1$2
  >   echo "$1 $2: $(stops $1$2 $3) stop, $(made $1$2 $3 | uniq | wc -l) place"
  > done
  depth -Og: 1 stop, 1 place
  depth -O2: 1 stop, 1 place
  depth -Os: 1 stop, 1 place
  seed -Og: 1 stop, 1 place
  seed -Os: 1 stop, 1 place
  $ vesk depth-O2 -ex 'break traceback' -ex 'continue' -ex 'info args' | tail -n 3
  Breakpoint 1, traceback (depth=37) at depth.c:21
  21\t  int last = last_level(depth); (esc)
  depth = 37
  $ vesk seed-Os -ex 'break seed' -ex 'continue' | tail -n 2
  Breakpoint 1, seed (st=ADDR <g>, v=7) at seed.c:16
  16\t  warm(st); (esc)
The code is read once for each function and read again when the program's code changes: with the loop's branch
written over by a nop, the mark is taken.

  $ sparc-qel-elf-vesk -nx -q -batch depth-O2 -ex "target remote | leon3-monitor depth-O2" -ex 'break traceback' \
  >   -ex 'set {unsigned} ((char *) traceback + 44) = 0x01000000' -ex 'delete' -ex 'break traceback' 2>&1 |
  >   grep '^Breakpoint' > moved
  $ sed 's/ at 0x[0-9a-f]*:/:/' moved
  Breakpoint 1: file depth.c, line 21.
  Breakpoint 2: file depth.c, line 21.
  $ sed -n 's/.* at \(0x[0-9a-f]*\):.*/\1/p' moved | uniq | wc -l
  2

A mark past the set-up's first transfer, where the set-up branches into the first statement's code (an inlined loop)
or runs on into its loop's head: `break F` stops where the set-up enters that statement, once a call, and shows it
with no address, as -O0 stops at its first statement; the arguments are read there as they came in. Where the
statement before it, an initial value the compiler folded away, breaks there too (`int total = 0;`), the stop is at
that one, as at -O0.

  $ cp "$TESTDIR/../run/samples/fixq.c" "$TESTDIR/samples/pkt.c" "$TESTDIR/samples/i2c.c" .
  $ for case in 'fixq -O0 main' 'fixq -Og main' 'fixq -O2 main' 'fixq -Os main' 'pkt -O0 main' 'pkt -Og main' \
  >   'i2c -O0 byte_out' 'i2c -O2 byte_out' 'i2c -Os byte_out'; do
  >   set -- $case; sparc-qel-elf-pelk -specs=leon3.specs -g $2 $1.c -o $1$2
  >   echo "$2 $(vesk $1$2 -ex "break $3" -ex continue -ex continue | grep -c '^Breakpoint 1,')" \
  >     "$(vesk $1$2 -ex "break $3" -ex continue | sed -n 's/^Breakpoint 1, //p')"
  > done
  -O0 1 main () at fixq.c:133
  -Og 1 main () at fixq.c:133
  -O2 1 main () at fixq.c:133
  -Os 1 main () at fixq.c:133
  -O0 1 main () at pkt.c:78
  -Og 1 main () at pkt.c:78
  -O0 2 byte_out (v=144 '\220') at i2c.c:81
  -O2 2 byte_out (v=144 '\220') at i2c.c:81
  -Os 2 byte_out (v=144 '\220') at i2c.c:81

Where the set-up's last branch goes past the mark into a loop laid out after it (the interpreter's `for (;;)`,
whose first case's inlined code the mark is, reached only later through the dispatch), the body starts at that
branch, in the opening line's row, and the stop names that line, as `info line` of its address and the machine
interface do; `next` goes on into the loop's heading and its first statement.

  $ cp "$TESTDIR"/samples/postfix/* .
  $ for o in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $o exec.c rest.c -lm -o postfix$o
  >   echo "$o: $(vesk postfix$o -ex 'break fk_run' -ex continue -ex 'info line *$pc' |
  >     sed -n 's/^Breakpoint 1, \(ADDR in \)\{0,1\}fk_run .* at /\1/p; s/^Line \([0-9]*\) of .*/\1/p' | paste -sd' ')" \
  >     "$(mi postfix$o '-break-insert fk_run' | sed -n 's/.*line="\([0-9]*\)".*/\1/p') | $(lines postfix$o fk_run next 2)"
  > done
  -O0: exec.c:55 55 55 | 56 70
  -Og: ADDR in exec.c:54 54 54 | 70 71
  -O2: exec.c:55 55 55 | 56 70
  -Os: exec.c:55 55 55 | 70 71

The body's first statement is one that does work when control passes it: a `static` local's declaration sets
nothing then, and `break main` stops at the statement after it, as at -O0. Where the code at the entry is an inlined
copy's, the lines before the first statement are the function's own: the stop names the copy's call, not a line of
the inlined function.

  $ cp "$TESTDIR/samples/ops.c" "$TESTDIR/samples/fvec.cc" .
  $ for case in 'ops.c -O0 main' 'ops.c -Og main' 'ops.c -Os main' 'fvec.cc -O0 filter_and_report' \
  >   'fvec.cc -Og filter_and_report' 'fvec.cc -O2 filter_and_report'; do
  >   set -- $case; case $1 in *.cc) cc=sparc-qel-elf-pelk++;; *) cc=sparc-qel-elf-pelk;; esac
  >   $cc -specs=leon3.specs -g $2 $1 -o $1$2
  >   echo "$2 $(vesk $1$2 -ex "break $3" -ex continue | sed -n 's/^Breakpoint 1, \([a-z_]*\) .* at /\1 /p')"
  > done
  -O0 main ops.c:62
  -Og main ops.c:62
  -Os main ops.c:62
  -O0 filter_and_report fvec.cc:51
  -Og filter_and_report fvec.cc:51
  -O2 filter_and_report fvec.cc:51

The line that a stop at the body's start shows is one place with the function's: its `break`, `tbreak`, `info line`
and MI `-break-insert` take the function's place, `info line` of that address tells what the line's own does, and
the line's breakpoint and `advance` stop there, once a call, before the loop. In `main` of the search the set-up of
the first copy's loop in the opening line's row runs before the call line's place; `walk2`'s loop comes back right
after its frame is made, where its `do` stands, as -O0 stops there; `to_long`'s whitespace loop comes back there
too, and the stop shows its first declaration, which sets a value at -O0. A leaf of one statement, whose row runs to
its end, names that statement, not the closing brace placed with it.

  $ cp "$TESTDIR/../symbols/samples/find.c" "$TESTDIR/samples/pid.cc" "$TESTDIR/samples/strnum.c" .
  $ cat > add.c <<'EOF'
  > __attribute__((noinline)) int add(int a, int b) {
  >   return a + b;
  > }
  > volatile int two = 2;
  > int main(void) { return add(two, 3) != 5; }
  > EOF
  $ first() { sed -n 's/^[^0]*\(0x4[0-9a-f]*\).*/\1/p'; }
  $ for case in 'find -O2 main 16' 'find -Os main 16' 'seed -Os seed 16' 'pid -O2 main 41' 'pid -Os main 41' \
  >   'loops -Og walk2 21' 'loops -O2 walk2 21' 'loops -Os walk2 21' 'strnum -Os to_long 20' \
  >   'add -O2 add 2' 'add -Os add 2'; do
  >   set -- $case; case $1 in pid) cc=sparc-qel-elf-pelk++ src=pid.cc;; *) cc=sparc-qel-elf-pelk src=$1.c;; esac
  >   $cc -specs=leon3.specs -g $2 $src -o $1$2
  >   batch() { sparc-qel-elf-vesk -nx -q -batch $1$2 "${@:3}" 2>&1; }
  >   at=$(batch $1 $2 -ex "break $3" | first)
  >   places=$({ batch $1 $2 -ex "break $3" -ex "tbreak $4" -ex "info line $4"
  >     printf '%s\n' "-break-insert $4" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $1$2 | grep '^\^done'; } |
  >     first | sort -u | wc -l)
  >   [ "$(batch $1 $2 -ex "info line $4")" = "$(batch $1 $2 -ex "info line *$at")" ] && told=agrees || told=differs
  >   stops=$(vesk $1$2 -ex "break $4" $(printf -- '-ex continue %.0s' $(seq 20)) | grep -c '^Breakpoint 1,')
  >   echo "$1 $2: $places place, info line $told, $stops stop," \
  >     "$(vesk $1$2 -ex "break $3" -ex continue | sed -n 's/^Breakpoint 1, .* at //p')" \
  >     "$(vesk $1$2 -ex "advance $4" | sed -n 's/^\(0x4[0-9a-f]* in \)\{0,1\}\([a-z0-9_]*\) .* at /\2 /p')"
  > done
  find -O2: 1 place, info line agrees, 1 stop, find.c:16 main find.c:16
  find -Os: 1 place, info line agrees, 1 stop, find.c:16 main find.c:16
  seed -Os: 1 place, info line agrees, 1 stop, seed.c:16 seed seed.c:16
  pid -O2: 1 place, info line agrees, 1 stop, pid.cc:41 main pid.cc:41
  pid -Os: 1 place, info line agrees, 1 stop, pid.cc:41 main pid.cc:41
  loops -Og: 1 place, info line agrees, 1 stop, loops.c:21 walk2 loops.c:21
  loops -O2: 1 place, info line agrees, 1 stop, loops.c:21 walk2 loops.c:21
  loops -Os: 1 place, info line agrees, 1 stop, loops.c:21 walk2 loops.c:21
  strnum -Os: 1 place, info line agrees, 4 stop, strnum.c:20 to_long strnum.c:20
  add -O2: 1 place, info line agrees, 1 stop, add.c:2 add add.c:2
  add -Os: 1 place, info line agrees, 1 stop, add.c:2 add add.c:2
