The stabs of all inputs become one unit with one table of strings. A header file that an earlier unit has described
in the same words, file numbers apart, becomes an exclusion with the same sum: that of "t(,1)" is 290. The header file
nested in it is judged by itself.

  $ . "$TESTDIR/../programs.sh"
  $ stabs() { feyl -G "$1" | awk '$1 ~ /^-?[0-9]+$/ { print $2, $4, $5, $7 }' | sed 's/ $//'; }
  $ stab() { echo ".stabs \"$1\", $2, 0, 0, ${3:-0}"; }
  $ unit() {
  >   object $1 "$(stab $1.c 0x64)" "$(stab outer.h 0x82)" "$(stab "t($2,1)" 0x80)" \
  >     "$(stab inner.h 0x82)" "$(stab $3 0x80)" '.stabn 0xa2, 0, 0, 0' '.stabn 0xa2, 0, 0, 0' \
  >     "$(stab $1:F 0x24 $1)" "$(returns $1 7)"
  > }
  $ unit main 1 A; unit more 23 B
  $ ld -Ttext 0x1000 -e main main.o more.o -o out; stabs out | sed '1s/ [0-9a-f]\{8\}.*//; s/ 0000/ /'
  HdrSym 14
  SO 0 0000 main.c
  BINCL 0 0122 outer.h
  LSYM 0 0000 t(1,1)
  BINCL 0 0041 inner.h
  LSYM 0 0000 A
  EINCL 0 0000
  EINCL 0 0000
  FUN 0 1000 main:F
  SO 0 0000 more.c
  EXCL 0 0122 outer.h
  BINCL 0 0042 inner.h
  LSYM 0 0000 B
  EINCL 0 0000
  FUN 0 1008 more:F
  $ feyl -h out | awk '$2 == ".stabstr" { print $3 }' | grep -c "$(words .stab out | cut -d' ' -f3)"
  1

After a relocatable link the relocations still find their entries.

  $ ld -r main.o more.o -o both.o; ld -Ttext 0x1000 -e main both.o -o again; diff <(stabs out) <(stabs again)
  $ run main.o more.o
  7

The traditional format keeps every unit as it is.

  $ ld --traditional-format -e main main.o more.o -o out; stabs out | grep -c -e HdrSym -e BINCL
  6

What describes discarded code and data goes with them.

  $ function_in() { echo ".section .text.$1, \"ax\"; $(stab $1:F 0x24 $1); .stabn 0x44, 0, $2, 0; $(returns $1 3)
  >   $(stab '' 0x24 8)"; }
  $ object parts "$(function_in dead 10)" '.section .data.unused, "aw"; unused: .word 0' "$(stab unused:S 0x26 unused)" \
  >   "$(stab type:t 0x80)" "$(function_in main 20)"
  $ run --gc-sections parts.o; stabs program | cut -d' ' -f1,2,4 | tail -n +2
  3
  LSYM 0 type:t
  FUN 0 main:F
  SLINE 20
  FUN 0

An entry that points outside its strings fails the link.

  $ object bad '.section .stab' '.word 0, 0, 1, 99, 0x64000000, 0' '.section .stabstr' '.byte 0'
  $ ld start.o main.o bad.o -o bad 2>&1 | head -1; test ! -e bad
  ld: bad.o(.stab+0xc): Stabs entry has invalid string index.
