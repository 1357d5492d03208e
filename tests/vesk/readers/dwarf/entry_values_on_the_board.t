A parameter's value at entry on a live board. The compiler describes the call site but not the value passed there,
so the test adds it to the compiler's assembly: at main's call of callee, the parameter living in %i0 is 5. Stopped
in callee, the frame line shows the parameter equal to its entry value; once the function changed it, both.

  $ cat > ev.c <<'END'
  > volatile int sink;
  > __attribute__((noinline)) int callee(int v)
  > {
  >   sink = v;
  >   v = sink * 2;
  >   sink = v;
  >   return 1;
  > }
  > int main(void)
  > {
  >   return callee(5);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -O2 -g -S ev.c -o ev.s

The call site gets children, a parameter entry (its register, DW_OP_reg24, and its value, DW_OP_lit5) and its
abbreviation.

  $ sed -e '/"\\211\\202\\001".*DW_TAG_GNU_call_site/{n;s/\.byte\t0 /.byte\t1 /}' \
  >   -e 's/^\t\.byte\t0 *! EOM(3)$/\t.byte\t8, 0x8a, 0x82, 1, 0, 2, 0x0a, 0x91, 0x42, 0x0a, 0, 0\n&/' \
  >   -e '/Abbrev \[[0-9]*\].*DW_TAG_GNU_call_site/{n;n;s/$/\n\t.byte\t8, 1, 0x68, 1, 0x35, 0/}' ev.s > described.s
  $ diff ev.s described.s | grep -c '^>'
  3
  $ sparc-qel-elf-pelk -specs=leon3.specs described.s -o ev
  $ sparc-qel-elf-vesk -nx -q -batch ev -ex 'target remote | leon3-monitor ev' -ex 'break callee' -ex 'continue' \
  >   -ex 'set print entry-values both' -ex 'frame' -ex 'set print entry-values default' -ex 'next 2' -ex 'bt' \
  >   -ex 'p v' -ex 'p v@entry' -ex 'set print entry-values no' -ex 'frame' -ex 'set print entry-values only' \
  >   -ex 'frame' -ex 'up' -ex 'p v@entry' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x40002274: file ev.c, line 4.
  
  Breakpoint 1, callee (v=v@entry=5) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v=5, v@entry=5) at ev.c:4
  4\t  sink = v; (esc)
  6\t  sink = v; (esc)
  #0  callee (v=10, v@entry=5) at ev.c:6
  #1  0x4000229c in main () at ev.c:11
  $1 = 10
  $2 = 5
  #0  callee (v=10) at ev.c:6
  6\t  sink = v; (esc)
  #0  callee (v@entry=5) at ev.c:6
  6\t  sink = v; (esc)
  #1  0x4000229c in main () at ev.c:11
  11\t  return callee(5); (esc)
  @entry can be used only for function parameters, not for "v"

When the parameter's location after its change is its value at entry, and the call site does not say what was
passed, the parameter is optimized out; with the entry-values debugging on, the reason is printed too.

  $ sparc-qel-elf-pelk -specs=leon3.specs -O2 -g -S ev.c -o ev.s
  $ python3 - <<'END'
  > import re
  > s = open('ev.s').read()
  > t = re.sub(r'(\t\.half\t)1( +! Loc expr size\n)\t\.byte\t90 +! DW_OP_reg10\n', r'\g<1>4\2\t.byte\t0xf3, 1, 0x68, 0x9f\n', s, count=1)
  > assert t != s
  > open('at_entry.s', 'w').write(t)
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs at_entry.s -o at_entry
  $ sparc-qel-elf-vesk -nx -q -batch at_entry -ex 'target remote | leon3-monitor at_entry' -ex 'break callee' \
  >   -ex 'continue' -ex 'next 2' -ex 'p v' -ex 'set debug entry-values 1' -ex 'p v' 2>&1 | tail -n 3
  $1 = <optimized out>
  Cannot find matching parameter at DW_TAG_GNU_call_site 0x4000229c at main
  $2 = <optimized out>

Without optimisation the compiler describes no call sites: no parameter has a value at entry to find. Each way of
printing shows the frame as the value at entry were unknown, and asking for it says why.

  $ sparc-qel-elf-pelk -specs=leon3.specs -O0 -g ev.c -o plain
  $ sparc-qel-elf-vesk -nx -q -batch plain -ex 'target remote | leon3-monitor plain' -ex 'break callee' \
  >   -ex 'continue' -ex 'set print entry-values both' -ex 'frame' -ex 'set print entry-values compact' -ex 'frame' \
  >   -ex 'set print entry-values only' -ex 'frame' -ex 'set print entry-values preferred' -ex 'frame' \
  >   -ex 'set print entry-values if-needed' -ex 'frame' -ex 'p v@entry' 2>&1
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000227c: file ev.c, line 4.
  
  Breakpoint 1, callee (v=5) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v=5, v@entry=<optimized out>) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v=5) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v@entry=<optimized out>) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v=5) at ev.c:4
  4\t  sink = v; (esc)
  #0  callee (v=5) at ev.c:4
  4\t  sink = v; (esc)
  DW_OP_GNU_entry_value resolving cannot find DW_TAG_GNU_call_site 0x400022c0 in main
