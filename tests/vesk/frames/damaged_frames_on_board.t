Programs whose debugging entries were damaged, debugged on the board: what a stop, a backtrace, `info frame`, `up`
and `finish` meet of the damage is a complaint or an error of that command, never a crash, an internal problem or a
frame that is its own caller.

  $ cat > small.c <<'END'
  > static int walk(int *v, int n)
  > {
  >   int s = 0;
  >   for (int i = 0; i < n; i++)
  >     s += v[i] * (i + 1);
  >   return s;
  > }
  > static int twice(int *v, int n) { return walk(v, n) + walk(v, n - 1); }
  > volatile int sink;
  > int values[4] = { 1, 2, 3, 4 };
  > int main(void)
  > {
  >   int r = twice(values, 4);
  >   sink = r;
  >   return r == 0;
  > }
  > END
  $ sparc-qel-elf-pelk -g -O2 -S small.c -o small.s
  $ damage() { awk "$2" small.s > "$1.s" && sparc-qel-elf-pelk -specs=leon3.specs -g "$1.s" -o "$1"; }
  $ board() { sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 5' -ex "file $1" -ex "target remote | leon3-monitor $1" \
  >   "${@:2}" 2>&1 | sed -e "s#$PWD#/WORK#g" -e 's/0x4000[0-9a-f]\{4\}/ADDR/g' -e 's/0x43ff[0-9a-f]\{4\}/STACK/g'; }
  $ damage sound '{ print }'
  $ walks=$(sparc-qel-elf-vesk -nx -q -batch sound -ex 'break walk' -ex 'info breakpoints' | grep -o '0x4000[0-9a-f]*' | sort -u)
  $ echo "$walks" | wc -l
  2
  $ breaks=(); for at in $walks; do breaks+=(-ex "break *$at"); done

The call of twice inlined into main names main itself as the function it is a copy of, so that reading it would
take main's children, itself among them, into it without end: the debugger read inline blocks within inline blocks
until the stack ran out, and ended with SIGSEGV at the first stop. The copy is a complaint and makes no block, and
walk, inlined into it, is read no further.

  $ damage self '/Abbrev.*DW_TAG_subprogram/ { s = $0; getline; if (/DW_AT_low_pc/) print ".Lmain:"; print s }
  >   /Abbrev.*DW_TAG_inlined_subroutine/ && !done { print; getline; sub(/\.word\t[0-9]+/, ".word\t.Lmain-.Lcu_begin0"); done = 1 }
  >   { print }'
  $ board self "${breaks[@]}" -ex continue -ex bt -ex 'info frame' -ex up -ex 'info locals' -ex continue -ex finish | grep -v '^ *[lio][0-7] at'
  During symbol reading, cannot get low and high bounds for subprogram DIE at 103.
  During symbol reading, cannot get low and high bounds for subprogram DIE at 167.
  During symbol reading, DIE 0xee lies inside its own abstract origin 0xca [in module /WORK/self].
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file small.c, line 5.
  Breakpoint 2 at ADDR: file small.c, line 5.
  
  Breakpoint 1, main () at small.c:5
  5\t    s += v[i] * (i + 1); (esc)
  #0  main () at small.c:5
  Stack level 0, frame at STACK:
   pc = ADDR in main (small.c:5); saved pc = ADDR
   source language c.
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in fp
   Saved registers:
  Initial frame selected; you cannot go up.
  r = <optimized out>
  
  Breakpoint 2, ADDR in main () at small.c:5
  5\t    s += v[i] * (i + 1); (esc)
  "finish" not meaningful in the outermost frame.

main's low address moved 0x2200 bytes down, into the run-time code that calls it: main then covered another unit's
code, the first stop showed main as its own caller, and the second stop inside walk ended the debugger with an
internal problem. A function outside the code of its unit is a complaint and makes no block; the stops are shown by
the program's symbols.

  $ damage low '/Abbrev.*DW_TAG_subprogram/ { print; getline; if (/DW_AT_low_pc/) sub(/\.Lfunc_begin0/, ".Lfunc_begin0-0x2200") } { print }'
  $ board low "${breaks[@]}" -ex continue -ex bt -ex 'info frame' -ex continue -ex bt -ex 'info frame' -ex finish | grep -v '^ *[lio][0-7] at'
  During symbol reading, cannot get low and high bounds for subprogram DIE at 103.
  During symbol reading, cannot get low and high bounds for subprogram DIE at 167.
  During symbol reading, function DIE 0xca at ADDR..ADDR lies outside the code of its unit at ADDR..ADDR [in module /WORK/low].
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file small.c, line 5.
  Breakpoint 2 at ADDR: file small.c, line 5.
  
  Breakpoint 1, main () at small.c:5
  5\t    s += v[i] * (i + 1); (esc)
  #0  main () at small.c:5
  Stack level 0, frame at STACK:
   pc = ADDR in main (small.c:5); saved pc = ADDR
   source language c.
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in fp
   Saved registers:
  
  Breakpoint 2, ADDR in main () at small.c:5
  5\t    s += v[i] * (i + 1); (esc)
  #0  ADDR in main () at small.c:5
  Stack level 0, frame at STACK:
   pc = ADDR in main (small.c:5); saved pc = ADDR
   source language c.
   Arglist at STACK, args: 
   Locals at STACK, Previous frame's sp in fp
   Saved registers:
  "finish" not meaningful in the outermost frame.

An inlined call of walk that starts outside the code of twice, which calls it: a complaint, and no frame.

  $ damage outside '/Abbrev.*DW_TAG_inlined_subroutine/ { n++ } n == 3 && /DW_AT_low_pc/ { sub(/\.Ltmp[0-9]+/, ".Lfunc_begin0"); n++ } { print }'
  $ board outside "${breaks[@]}" -ex continue -ex bt -ex continue -ex bt -ex finish
  During symbol reading, cannot get low and high bounds for subprogram DIE at 103.
  During symbol reading, cannot get low and high bounds for subprogram DIE at 167.
  During symbol reading, inlined subroutine DIE 0x149 starts at ADDR, outside the code of the scope that calls it [in module /WORK/outside].
  During symbol reading, Child DIE 0x10d and its abstract origin 0x67 have different parents.
  During symbol reading, Child DIE 0x149 and its abstract origin 0x67 have different parents.
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file small.c, line 13.
  Breakpoint 2 at ADDR: file small.c, line 5.
  
  Breakpoint 1, main () at small.c:13
  13\t  int r = twice(values, 4); (esc)
  #0  main () at small.c:13
  
  Breakpoint 2, ADDR in twice (v=<optimized out>, n=4) at small.c:5
  5\t    s += v[i] * (i + 1); (esc)
  #0  ADDR in twice (v=<optimized out>, n=4) at small.c:5
  #1  main () at small.c:13
  main () at small.c:13
  13\t  int r = twice(values, 4); (esc)

A caller in another unit whose entries cannot be read: leaf and mid in one file, main in another, and main's type
in its entry set to a place beyond the unit by a byte 0xff. `up` to mid and `info frame`, which asks for mid's
caller, ended the debugger with an internal problem: the caller was left in the chain without an identity once
reading it failed. The command fails with the reader's error, and so does it again.

  $ cat > calls.c <<'END'
  > int leaf(int x) { return x * 2 + 1; }
  > int mid(int y) { int z = leaf(y + 1); return z - 3; }
  > END
  $ cat > main.c <<'END'
  > int mid(int y);
  > int main(void) { int r = mid(4); return r == 8 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -g -O0 -S main.c -o main.s
  $ awk '/Abbrev.*DW_TAG_subprogram/ { s = 1 } s && /DW_AT_type/ { sub(/\.word\t/, ".word\t0xff000000+"); s = 0 } { print }' main.s > bad-main.s
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 calls.c bad-main.s -o two
  $ board two -ex 'break leaf' -ex continue -ex up -ex 'info frame' -ex 'info frame' -ex 'up' -ex 'finish'
  invalid dwarf2 offset 4278190286
  0x00000000 in ?? ()
  Breakpoint 1 at ADDR: file calls.c, line 1.
  
  Breakpoint 1, leaf (x=5) at calls.c:1
  1\tint leaf(int x) { return x * 2 + 1; } (esc)
  #1  ADDR in mid (y=4, y@entry=<error reading variable: invalid dwarf2 offset 4278190286>) at calls.c:2
  2\tint mid(int y) { int z = leaf(y + 1); return z - 3; } (esc)
  invalid dwarf2 offset 4278190286
  invalid dwarf2 offset 4278190286
  invalid dwarf2 offset 4278190286
  invalid dwarf2 offset 4278190286

abbrev-sweep debugs copies like these on the board with --board: each copy is loaded, stopped in leaf (the first
function of the first unit), its frames looked at, and stepped on to its caller. Here every 97th byte of the sound
program's entries becomes 0xff, three copies at a time at most; the sweep counts the copies that stopped.

  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 calls.c main.c -o sound-two
  $ sweep() {
  >   abbrev-sweep "$@" 2>&1 | sed -e 's/^[0-9]* copies/N copies/' -e 's/debugging [0-9]* copies/debugging N copies/' \
  >     -e 's/, [1-9][0-9]* stopped/, S stopped/' -e 's/: [0-9]* copies did not/: N copies did not/'
  > }
  $ sweep --board --info 97 --values 0xff sound-two
  sound-two: stopped at leaf
  abbrev-sweep: debugging N copies of 1 program on the board, 3 at a time
  N copies of 1 program, S stopped, 0 with findings

The steps start where `finish` out of the stopped function returns, in its caller, which damage to the stopped
function's unit reaches first: with the first entry of leaf's unit no compilation unit, mid has no function there, and
`until` in mid ended the debugger with an internal problem, which the sweep stepping only from main never met. A
debugger that reports a finding at each `until` where it knows no function stands in for that one here.

  $ mkdir standin && ln -s "$(command -v leon3-monitor)" standin/leon3-monitor
  $ printf '%s\n' 'define hook-until' 'python print("A problem internal to VESK: until without a function") if vesk.selected_frame().function() is None else None' 'end' > standin/until.vesk
  $ printf '#!/bin/sh\nexec %s -x %s "$@"\n' "$(command -v sparc-qel-elf-vesk)" "$PWD/standin/until.vesk" > standin/sparc-qel-elf-vesk
  $ chmod +x standin/sparc-qel-elf-vesk
  $ sweep --board --bin standin --change compile_unit/tag=0x00 sound-two
  sound-two: stopped at leaf
  abbrev-sweep: debugging 1 copy of 1 program on the board, 3 at a time
  sound-two compile_unit+producer+language+name+stmt_list+comp_dir+low_pc+high_pc/tag=0x0: A problem internal to VESK: until without a function
  1 copy of 1 program, S stopped, 1 with findings
  $ sweep --board --change compile_unit/tag=0x00 sound-two
  sound-two: stopped at leaf
  abbrev-sweep: debugging 1 copy of 1 program on the board, 3 at a time
  1 copy of 1 program, S stopped, 0 with findings

A sweep whose copies never reach their stop has looked at no frame, and fails. It says why copies did not stop, the
commonest reason first: the first thing that the debugger said where no breakpoint was set, or how the program ended
before it came there.

  $ sweep --board --info 97 --values 0xff --break nosuch_function sound-two > out
  $ grep -m 1 'did not stop' out; tail -2 out
  sound-two: N copies did not stop: no breakpoint set: Function "nosuch_function" not defined.
  N copies of 1 program, 0 stopped, 0 with findings
  abbrev-sweep: no copy of sound-two stopped at its breakpoint
  $ printf 'int never(void) { return 1; }\nint main(void) { return 0; }\n' > never.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 never.c -o never
  $ sweep --board --change base_type/tag=base_type --break never never
  abbrev-sweep: debugging 1 copy of 1 program on the board, 3 at a time
  never: 1 copy did not stop: the program ended first: [Inferior 1 (process 1) exited normally]
  1 copy of 1 program, 0 stopped, 0 with findings
  abbrev-sweep: no copy of never stopped at its breakpoint
  $ abbrev-sweep --board --info 97 --values 0xff --break nosuch_function sound-two > /dev/null 2>&1
  [1]
  $ abbrev-sweep --board --jobs 4 --info 97 sound-two
  abbrev-sweep: --board debugs at most 3 copies at a time, not 4
  [1]
  $ abbrev-sweep --board --info 97 --values 0x100 sound-two
  abbrev-sweep: --values gives a byte more than 0xff: 0x100
  [1]

A program given without --break stops in the first function other than main whose code its first unit holds, which
the sweep names: in C++ a member defined outside its class, whose own entry has no name, is found by its declaration's
name and its class's, so that the copies are stopped with a caller in the other unit rather than in main.

  $ cat > box.h <<'END'
  > struct Box {
  >   int size;
  >   int grow(int by);
  > };
  > END
  $ cat > box.cc <<'END'
  > #include "box.h"
  > int Box::grow(int by) { size += by; return size; }
  > END
  $ cat > use.cc <<'END'
  > #include "box.h"
  > int main() { Box b{2}; return b.grow(3) == 5 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O0 box.cc use.cc -o sound-box
  $ sweep --board --info 97 --values 0xff sound-box
  sound-box: stopped at Box::grow
  abbrev-sweep: debugging N copies of 1 program on the board, 3 at a time
  N copies of 1 program, S stopped, 0 with findings
