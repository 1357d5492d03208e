The compiler passes a vector as its elements one after the other, each as an argument of its own type (a word for
an element of up to four bytes, two for one of eight, in the out registers and then the parameter words), and
returns it in the registers its elements would be returned in when they fit (up to four words: %o0 to %o3, or %f0 to
%f3), else through the memory that the struct-return word names; such a function returns to the word after its
call's delay slot, with no unimp word to skip. Calls from the debugger and `finish` get what the program gets.

  $ cat > vecs.c <<'END'
  > typedef int v2si __attribute__((vector_size(8)));
  > typedef short v2hi __attribute__((vector_size(4)));
  > typedef int v4si __attribute__((vector_size(16)));
  > typedef char v8qi __attribute__((vector_size(8)));
  > typedef float v2sf __attribute__((vector_size(8)));
  > typedef double v2df __attribute__((vector_size(16)));
  > typedef long long v2di __attribute__((vector_size(16)));
  > __attribute__((noinline)) int takes_vec(v2si v) { return v[0] * 3 + v[1]; }
  > __attribute__((noinline)) v2si mkvec(int x) { v2si r = {x, x + 1}; return r; }
  > __attribute__((noinline)) int takes_v2hi(v2hi v) { return v[0] * 10 + v[1]; }
  > __attribute__((noinline)) v2hi mkv2hi(int x) { v2hi r = {(short)x, (short)(x + 1)}; return r; }
  > __attribute__((noinline)) int takes_v4(v4si v) { return v[0] + v[1] * 10 + v[2] * 100 + v[3] * 1000; }
  > __attribute__((noinline)) v4si mkv4(int x) { v4si r = {x, x + 1, x + 2, x + 3}; return r; }
  > __attribute__((noinline)) int takes_v8qi(v8qi v) { return v[0] + v[7] * 10; }
  > __attribute__((noinline)) v8qi mkv8qi(int x) { v8qi r = {(char)x, 0, 0, 0, 0, 0, 0, (char)(x + 7)}; return r; }
  > __attribute__((noinline)) float takes_v2sf(v2sf v) { return v[0] * 2 + v[1]; }
  > __attribute__((noinline)) v2sf mkv2sf(float x) { v2sf r = {x, x + 1}; return r; }
  > __attribute__((noinline)) double takes_v2df(v2df v) { return v[0] * 2 + v[1]; }
  > __attribute__((noinline)) v2df mkv2df(double x) { v2df r = {x, x + 1}; return r; }
  > __attribute__((noinline)) long long takes_v2di(v2di v) { return v[0] * 2 + v[1]; }
  > __attribute__((noinline)) v2di mkv2di(long long x) { v2di r = {x, x + 1}; return r; }
  > __attribute__((noinline)) int after5(int a, int b, int c, int d, int e, v2si v)
  > {
  >   return a + b + c + d + e * 10 + v[0] * 100 + v[1] * 1000;
  > }
  > v2si gv = {1, 2};
  > v2hi ghv = {3, 4};
  > v4si g4 = {1, 2, 3, 4};
  > v8qi g8 = {1, 2, 3, 4, 5, 6, 7, 8};
  > v2sf gsf = {1.5f, 2.5f};
  > v2df gdf = {1.25, 2.5};
  > v2di gdi = {10000000000LL, 3};
  > volatile int sink;
  > int main(void)
  > {
  >   v2si a = mkvec(5);
  >   v2hi b = mkv2hi(3);
  >   v4si c = mkv4(2);
  >   sink = a[1] + b[1] + c[3];
  >   sink = takes_vec(gv) + takes_v2hi(ghv) + takes_v4(g4) + takes_v8qi(g8) + (int)takes_v2sf(gsf);
  >   sink = (int)takes_v2df(gdf) + (int)takes_v2di(gdi) + after5(1, 2, 3, 4, 5, gv) + mkv2sf(1)[1] + mkv2df(1)[1];
  >   sink = (int)mkv2di(1)[1];
  >   return 0;
  > }
  > END

The program's own calls give 5, 34, 4321, 81, 5.5, 5, 20000000003 and 2160; the debugger's the same, and the
vectors that come back whole. The vector of eight chars fills eight words and comes back through memory: the
program itself never calls it, since its own call is followed by an unimp word that the function returns to.

  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level vecs.c -o vecs &&
  >   sparc-qel-elf-vesk -nx -q -batch vecs -ex 'break main' -ex 'target remote | leon3-monitor vecs' -ex 'continue' \
  >     -ex 'print takes_vec(gv)' -ex 'print mkvec(7)' -ex 'print takes_v2hi(ghv)' -ex 'print mkv2hi(3)' \
  >     -ex 'print takes_v4(g4)' -ex 'print mkv4(2)' -ex 'print takes_v8qi(g8)' -ex 'print mkv8qi(2)' \
  >     -ex 'print takes_v2sf(gsf)' -ex 'print mkv2sf(0.5)' -ex 'print takes_v2df(gdf)' -ex 'print mkv2df(0.25)' \
  >     -ex 'print takes_v2di(gdi)' -ex 'print mkv2di(7)' -ex 'print after5(1, 2, 3, 4, 5, gv)' -ex 'print 1' \
  >     2>&1 | grep '^\$' | tr '\n' ' '; echo
  > done
  $1 = 5 $2 = {7, 8} $3 = 34 $4 = {3, 4} $5 = 4321 $6 = {2, 3, 4, 5} $7 = 81 $8 = {2, 0, 0, 0, 0, 0, 0, 9} $9 = 5.5 $10 = {0.5, 1.5} $11 = 5 $12 = {0.25, 1.25} $13 = 20000000003 $14 = {7, 8} $15 = 2160 $16 = 1 
  $1 = 5 $2 = {7, 8} $3 = 34 $4 = {3, 4} $5 = 4321 $6 = {2, 3, 4, 5} $7 = 81 $8 = {2, 0, 0, 0, 0, 0, 0, 9} $9 = 5.5 $10 = {0.5, 1.5} $11 = 5 $12 = {0.25, 1.25} $13 = 20000000003 $14 = {7, 8} $15 = 2160 $16 = 1 

`finish` reads the vector the function returned from the registers it is in, and through the machine interface too.

  $ for level in -O0 -Og; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level vecs.c -o vecs &&
  >   sparc-qel-elf-vesk -nx -q -batch vecs -ex 'break mkvec' -ex 'break mkv2hi' -ex 'break mkv4' \
  >     -ex 'target remote | leon3-monitor vecs' -ex 'continue' -ex 'finish' -ex 'continue' -ex 'finish' \
  >     -ex 'continue' -ex 'finish' 2>&1 | grep '^Value returned'
  > done
  Value returned is $1 = {5, 6}
  Value returned is $2 = {3, 4}
  Value returned is $3 = {2, 3, 4, 5}
  Value returned is $1 = {5, 6}
  Value returned is $2 = {3, 4}
  Value returned is $3 = {2, 3, 4, 5}
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi vecs <<'END' | grep -e '^\^done,value' -e '^\*stopped,reason="function-finished"' | sed 's/frame={[^}]*},//'
  > -target-select remote | leon3-monitor vecs
  > -break-insert mkvec
  > -exec-continue
  > -data-evaluate-expression takes_vec(gv)
  > -data-evaluate-expression mkv4(2)
  > -exec-finish
  > -vesk-exit
  > END
  ^done,value="5"
  ^done,value="{2, 3, 4, 5}"
  *stopped,reason="function-finished",vesk-result-var="$1",return-value="{5, 6}",thread-id="1",stopped-threads="all"

At the function's breakpoint each vector argument shows what the program passed, at every level, in the frame line
as in `info args`: the compiler lists an integer vector's words, and each double's, two by two with the low-order
word first, as it lists a `long long`'s, and a vector of shorts in words too, each element at its word's low-order
end; at -O0 the frame words that the locations name are stored only past the breakpoint, through addresses the code
computes; `after5`'s vector comes in %i5 and the caller's frame; and the eight chars fill six registers and two of
the caller's words, where no location names them at the breakpoint.

  $ for level in -O0 -Og -O2 -Os; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $level vecs.c -o vecs &&
  >   sparc-qel-elf-vesk -nx -q -batch vecs -ex 'set print frame-arguments all' -ex 'break takes_vec' \
  >     -ex 'break takes_v2hi' -ex 'break takes_v4' -ex 'break takes_v8qi' -ex 'break takes_v2sf' -ex 'break takes_v2df' \
  >     -ex 'break takes_v2di' -ex 'break after5' -ex 'target remote | leon3-monitor vecs' -ex 'continue' \
  >     -ex 'info args' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' \
  >     -ex 'continue' -ex 'info args' 2>&1 | sed -n 's/^Breakpoint [0-9]*, .*(.*v=\(.*\)) at .*/\1/p; s/^v = //p' |
  >     paste -sd' '
  > done
  {1, 2} {1, 2} {3, 4} {1, 2, 3, 4} {1, 2, 3, 4, 5, 6, 7, 8} {1.5, 2.5} {1.25, 2.5} {10000000000, 3} {1, 2} {1, 2}
  {1, 2} {1, 2} {3, 4} {1, 2, 3, 4} {1, 2, 3, 4, 5, 6, 7, 8} {1.5, 2.5} {1.25, 2.5} {10000000000, 3} {1, 2} {1, 2}
  {1, 2} {1, 2} {3, 4} {1, 2, 3, 4} {1, 2, 3, 4, 5, 6, 7, 8} {1.5, 2.5} {1.25, 2.5} {10000000000, 3} {1, 2} {1, 2}
  {1, 2} {1, 2} {3, 4} {1, 2, 3, 4} {1, 2, 3, 4, 5, 6, 7, 8} {1.5, 2.5} {1.25, 2.5} {10000000000, 3} {1, 2} {1, 2}

At -O0 the breakpoint is where the body begins, at its line's start, past the set-up's stores of the elements:
they go through addresses that the code computes (an `or` into a frame word that the frame's alignment leaves
clear), and `takes_v2di`, `takes_v4` and `takes_v2df` realign the stack for the vector first.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 vecs.c -o vecs
  $ sparc-qel-elf-vesk -nx -q -batch vecs -ex 'break takes_vec' -ex 'break takes_v2hi' -ex 'break takes_v4' \
  >   -ex 'break takes_v8qi' -ex 'break takes_v2sf' -ex 'break takes_v2df' -ex 'break takes_v2di' -ex 'break after5' \
  >   -ex 'target remote | leon3-monitor vecs' -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' \
  >   -ex 'continue' -ex 'continue' -ex 'continue' -ex 'continue' 2>&1 | grep '^Breakpoint [0-9]*,'
  Breakpoint 1, takes_vec (v=...) at vecs.c:8
  Breakpoint 2, takes_v2hi (v=...) at vecs.c:10
  Breakpoint 3, takes_v4 (v=...) at vecs.c:12
  Breakpoint 4, takes_v8qi (v=...) at vecs.c:14
  Breakpoint 5, takes_v2sf (v=...) at vecs.c:16
  Breakpoint 6, takes_v2df (v=...) at vecs.c:18
  Breakpoint 7, takes_v2di (v=...) at vecs.c:20
  Breakpoint 8, after5 (a=1, b=2, c=3, d=4, e=5, v=...) at vecs.c:24

In the body, an element whose register the code has taken for other work is optimized out, and the others keep their
places (-O2: past the first call of `takes_v2hi`, whose first element was shifted in place, and of `takes_v4`, whose
first register took the sum). The machine interface reads them as the console does.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 vecs.c -o vecs
  $ sparc-qel-elf-vesk -nx -q -batch vecs -ex 'set print frame-arguments all' -ex 'break *takes_v2hi+20' \
  >   -ex 'break *takes_v4+20' -ex 'target remote | leon3-monitor vecs' -ex 'continue' -ex 'info args' -ex 'continue' \
  >   -ex 'info args' 2>&1 | grep '^v = '
  v = {<optimized out>, 4}
  v = {<optimized out>, 2, 3, 4}
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../mi/mi_records.py"; }
  $ mi vecs <<'END' | grep -e '^\^done,stack-args' -e '^\^done,variables'
  > -target-select remote | leon3-monitor vecs
  > -break-insert takes_v4
  > -break-insert after5
  > -exec-continue
  > -stack-list-arguments 1
  > -exec-continue
  > -stack-list-variables --all-values
  > -vesk-exit
  > END
  ^done,stack-args=[frame={level="0",args=[{name="v",value="{1, 2, 3, 4}"}]},frame={level="1",args=[]}]
  ^done,variables=[{name="a",arg="1",value="1"},{name="b",arg="1",value="2"},{name="c",arg="1",value="3"},{name="d",arg="1",value="4"},{name="e",arg="1",value="5"},{name="v",arg="1",value="{1, 2}"}]
