A program rebuilt while the debugger has it loaded. Connecting to the board reads its symbols again, and `load`
writes the new program, not the one the debugger first read.

  $ for who in A B C; do
  >   printf '#include <stdio.h>\nint g_%s = 1;\nint main(void) { puts("I am %s"); return 0; }\n' $who $who > $who.c
  >   sparc-qel-elf-pelk -specs=leon3.specs -g $who.c -o prog$who
  > done
  $ cat >> B.c <<'END'
  > int helper(int v) { return v + 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g B.c -o progB
  $ cmp -s progA progB || echo differ; test $(stat -c %s progA) = $(stat -c %s progC) && echo same size
  differ
  same size

Rebuilt with a new time before the connection: the symbols are read again, with a breakpoint, a value in the history
and the last function looked up all pointing at the old ones.

  $ cp progA cur; touch -d '2020-01-01 00:00:00' cur
  $ sparc-qel-elf-vesk -nx -q -batch cur -ex 'break main' -ex 'p g_A' -ex 'list main' -ex '!cp progB cur' \
  >   -ex 'target remote | leon3-monitor progB 2>/dev/null' -ex 'p $1' -ex 'p g_B' -ex 'info line helper' \
  >   -ex 'info breakpoints' -ex 'list main' 2>&1 | grep -v 'more recent'
  Breakpoint 1 at 0x*: file A.c, line 3. (glob)
  $1 = 1
  1\t#include <stdio.h> (esc)
  2\tint g_A = 1; (esc)
  3\tint main(void) { puts("I am A"); return 0; } (esc)
  `*/cur' has changed; re-reading symbols. (glob)
  0x00000000 in ?? ()
  $2 = 1
  $3 = 1
  Line 4 of "B.c" starts at address 0x* <helper> and ends at 0x* <helper+*>. (glob)
  Num     Type           Disp Enb Address    What
  1       breakpoint     keep y   0x* in main at B.c:3 (glob)
  1\t#include <stdio.h> (esc)
  2\tint g_B = 1; (esc)
  3\tint main(void) { puts("I am B"); return 0; } (esc)
  4\tint helper(int v) { return v + 1; } (esc)

Rebuilt within the same second. Each case changes one thing of the file the debugger read: the time below the
second alone, the size alone at the very same time, or the file alone (a new one of the same size put in its place
at the very same time). The board starts with the old program, so that it prints the new one's words only when
`load` wrote them.

  $ rebuild() {
  >   cp progA cur; touch -d '2020-01-01 00:00:00.100' cur
  >   sparc-qel-elf-vesk -nx -q -batch cur -ex "!$1" -ex 'target remote | leon3-monitor progA 2>/dev/null' \
  >     -ex load -ex continue 2>&1 | grep -E 'changed|I am'
  > }
  $ rebuild "cp progC cur; touch -d '2020-01-01 00:00:00.200' cur"
  `*/cur' has changed; re-reading symbols. (glob)
  I am C
  $ rebuild "cp progB cur; touch -d '2020-01-01 00:00:00.100' cur"
  `*/cur' has changed; re-reading symbols. (glob)
  I am B
  $ rebuild "cp progC new; touch -d '2020-01-01 00:00:00.100' new; mv new cur"
  `*/cur' has changed; re-reading symbols. (glob)
  I am C

A file left as it was is not read again.

  $ rebuild "touch -d '2020-01-01 00:00:00.100' cur"
  I am A

What points into the old symbols from outside lets go of them. A display is parsed again from its text when next
shown, so one naming a variable the new program lacks says so and is turned off; a script's objects from the old
symbols become invalid, its object-file object, the same record, stays valid, and a type keeps a copy of its own.

  $ cp progA cur; touch -d '2020-01-01 00:00:00' cur
  $ sparc-qel-elf-vesk -nx -q -batch cur -ex 'display g_A' -ex 'display &main' \
  >   -ex 'python s = vesk.lookup_global_symbol("main"); st = s.symtab; b = st.global_block(); lt = st.linetable()' \
  >   -ex 'python o = st.objfile; t = s.type' \
  >   -ex '!cp progB cur' -ex 'target remote | leon3-monitor progB 2>/dev/null' -ex 'display' -ex 'info display' \
  >   -ex 'python print(s.is_valid(), st.is_valid(), b.is_valid(), lt.is_valid(), o.is_valid(), t)' \
  >   -ex 'python print(s.name)' 2>&1 | grep -v 'more recent'
  `*/cur' has changed; re-reading symbols. (glob)
  0x00000000 in ?? ()
  2: &main = (int (*)(void)) 0x* <main> (glob)
  warning: Unable to display "g_A": No symbol "g_A" in current context.
  2: &main = (int (*)(void)) 0x* <main> (glob)
  Auto-display expressions now in effect:
  Num Enb Expression
  2:   y  &main
  1:   n  g_A
  False False False False True int (void)
  Traceback (most recent call last):
    File "<string>", line 1, in <module>
  RuntimeError: Symbol is invalid.
  Error while executing Python code.
