A variable of an unnamed namespace is named without it from its own file. Before the program runs there is no frame,
and the names of an expression are looked up from the file being listed, or, before any listing, from main's file,
which a listing would start from: print, output, ptype, whatis, x, display and the machine interface find it so.
Choosing main's file for a name does not make it the file being listed.

  $ cat > anon.cc <<'END'
  > namespace { int anon_v = 5; }
  > int other();
  > int main() { return ++anon_v + other() - 6; }
  > END
  $ cat > other.cc <<'END'
  > namespace { int anon_v = 7; }
  > int other() { return anon_v - 7; }
  > END
  $ sparc-qel-elf-pelk++ -specs=leon3.specs -g -O2 anon.cc other.cc -o anon
  $ sparc-qel-elf-vesk -nx -q -batch anon -ex 'print anon_v' -ex 'output anon_v' -ex 'echo \n' -ex 'ptype anon_v' \
  >   -ex 'whatis anon_v' -ex 'x/dw &anon_v' -ex 'display anon_v' -ex 'info display' -ex 'info source' \
  >   -ex 'list main' -ex 'print anon_v' -ex 'list other' -ex 'print anon_v' -ex 'print sizeof (anon_v)' 2>&1 \
  >   | sed -E 's/0x4[0-9a-f]{7}/ADDR/'
  $1 = 5
  5
  type = int
  type = int
  ADDR <_ZN12_GLOBAL__N_16anon_vE>:\t5 (esc)
  Auto-display expressions now in effect:
  Num Enb Expression
  1:   y  anon_v
  No current source file.
  1\tnamespace { int anon_v = 5; } (esc)
  2\tint other(); (esc)
  3\tint main() { return ++anon_v + other() - 6; } (esc)
  $2 = 5
  1\tnamespace { int anon_v = 7; } (esc)
  2\tint other() { return anon_v - 7; } (esc)
  $3 = 7
  $4 = 4

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../../mi/mi_records.py"; }
  $ mi anon <<'END' | grep '^\^'
  > -data-evaluate-expression anon_v
  > -var-create v * anon_v
  > -vesk-exit
  > END
  ^done,value="5"
  ^done,name="v",numchild="0",value="5",type="int",has_more="0"
  ^exit
