  $ . "$TESTDIR/../programs.sh"
  $ comdat() { echo ".section $1, \"axG\", @progbits, $2, comdat"; }
  $ object main "$(forwards main f)"

Of the groups with one signature only the first is linked, with all its members.

  $ for n in 1 2; do
  >   object g$n "$(comdat .text.f f)" "$(forwards f helper)" "$(comdat .text.helper f)" "$(returns helper ${n}0)"
  > done
  $ run main.o g1.o g2.o; run main.o g2.o g1.o
  12
  22

A partial link keeps a group as a group, whether its signature is global or local.

  $ ld -r main.o g2.o g1.o -o part.o; run g1.o part.o; run part.o g1.o
  12
  22
  $ for n in 1 2; do object l$n "$(comdat .text.f signature)" "$(returns f $n)"; done
  $ ld -r main.o l1.o -o part.o; run l2.o part.o; run part.o l2.o
  3
  2

Link-once sections go by their whole names, and one of them is the same as a group of one with the same symbols.

  $ object once '.section .gnu.linkonce.t.f, "ax"' "$(returns f 50)" '.section .gnu.linkonce.d.f, "aw"; .word 1'
  $ object single "$(comdat .text.f f)" "$(returns f 60)"
  $ run main.o once.o once.o; words .data program
  51
  00000001
  $ run main.o single.o once.o; run main.o once.o single.o
  61
  51

Code may not refer into a copy that was discarded. Debugging information is pointed at the kept copy.

  $ object outside "$(comdat .text.f f)" "$(returns f 0)" '.data; .word .text.f'
  $ run main.o single.o outside.o
  `.text.f' referenced in section `.data' of outside.o: defined in discarded section `.text.f[f]' of outside.o
  [1]
  $ object debug "$(comdat .text.f f)" "$(returns f 0)" '.section .debug_info; .word .text.f + 4'
  $ ld -Ttext 0x1000 -e f single.o debug.o -o program; words .debug_info program
  00001004

A group whose signature is no symbol is reported. (Section 1 is the group; the signature is at byte 28 of its header.)

  $ cp single.o bad.o; patch bad.o "$(header bad.o 1) + 28" 00001000
  $ ld -r bad.o -o refused.o 2>&1 | grep -q 'bad.o' && test ! -e refused.o
