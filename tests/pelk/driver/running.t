Running the stages, and cleaning up after them.

  $ . "$TESTDIR/../installation.sh"
  $ touch a.c b.c
  $ left() { find . -path ./inst -prune -o -type f ! -name '?.c' -print -exec rm {} + | sort; }

  $ pelk a.c -o a && left
  tevu
  as
  ld
  ./a
  $ ON_as='echo "$AMBRAT_PELK_OPTIONS"' pelk -c "-DX='a'" a.c && left
  tevu
  as
  '-c' '-D' 'X='\''a'\''' '-mcpu=v7'
  ./a.o

A stage that fails loses its output. The other inputs are still compiled, but nothing is linked.

  $ fail_for_b='[[ " $* " != *" b.o "* ]] || exit 3'
  $ ON_as=$fail_for_b pelk -c b.c a.c; echo "status $?"; left
  tevu
  as
  tevu
  as
  status 1
  ./a.o
  $ ON_tevu='exit 5' pelk -pass-exit-codes a.c; echo "status $?"; left
  tevu
  status 5

A source is never taken for the output, which would be the end of it either way.

  $ echo source >k.s; ON_as='exit 1' pelk -c k.s -o ./k.s; cat k.s; rm k.s
  pelk: fatal error: output file './k.s' would replace the source file 'k.s'
  compilation terminated.
  source
  $ pelk -S -xc /dev/null -o /dev/null
  tevu

A stage that dies of a signal is an internal error, unless the signal is a broken pipe. It is the stage's, so the
driver shows no backtrace of its own, which would say nothing about it.

  $ ON_as='kill -SEGV $$' pelk -c a.c; echo "status $?"; left
  tevu
  as
  pelk: internal compiler error: Segmentation fault (program as)
  Please submit a full bug report,
  with preprocessed source if appropriate.
  See <*> for instructions. (glob)
  status 4
  $ ON_as="$fail_for_b; kill -KILL \$\$" pelk -c b.c a.c | tail -1; left
  pelk:0: confused by earlier errors, bailing out
  $ ON_as='kill -PIPE $$' tidily env --default-signal=PIPE sparc-qel-elf-pelk -c a.c; echo "status $?"; left
  tevu
  as
  status 2

An interrupted driver removes its files, and dies of the same signal.

  $ for signal in INT TERM HUP; do
  >   ON_as="kill -$signal \$PPID" bash -c 'env --default-signal sparc-qel-elf-pelk -c a.c; kill -l $?' 2>/dev/null; left
  > done
  INT
  TERM
  HUP

A program that is nowhere to be found.

  $ pelk -wrapper no-such-wrapper,-x -c a.c; left
  pelk: error trying to exec 'no-such-wrapper': execvp: No such file or directory

With -pipe the stages are connected, and only a spec can ask for that.

  $ ON_tevu='echo text' ON_as='cat; echo "${*: -3:1}"' pelk -pipe -c -Wa,'|' a.c | sort; left
  as
  tevu
  text
  |
  ./a.o

-save-temps keeps the intermediate files, but never at the cost of an input or of another input's object.

  $ pelk -save-temps -pipe a.c -o p | grep warning; left
  pelk: warning: -pipe ignored because -save-temps specified
  ./a.i
  ./a.o
  ./a.s
  ./p
  $ echo source >p.s
  $ SHOW_ARGUMENTS=1 pelk -save-temps=obj -nostdlib a.c b.c -x assembler-with-cpp p.s -o p | grep -o 'p.o TMP.o TMP.o$'
  p.o TMP.o TMP.o
  $ cat p.s; left >/dev/null
  source

Inputs that came in a response file reach the linker in one.

  $ touch 'x y.o'; echo "'x y.o' -lm" >list
  $ ON_ld='for a; do [[ $a != @* ]] || cat "${a#@}"; done' pelk @list; rm list 'x y.o'; left
  ld
  x\ y.o
  -lm

Times.

  $ ON_tevu='for ((i = 0; i < 9999; i++)); do :; done' pelk -time -time=times -S '-DA B' a.c; grep -o ' tevu .*"A B"' times | tidy
  tevu
  # tevu \d+\.\d\d \d+\.\d\d (re)
   tevu -quiet -iprefix LIB/ -D "A B"
  $ left >/dev/null

-fcompare-debug compiles twice with one seed, and compares the final instructions.

  $ SHOW_ARGUMENTS=1 pelk -fcompare-debug -c a.c -o x.o >log
  $ grep -o 'seed=[^ ]*' log | uniq | wc -l; sed 's/.* -dumpbase //; s/seed=[^ ]*/seed=/' log; rm log; left
  1
  a.c -mcpu=v7 -auxbase-strip x.o -fcompare-debug=-gtoggle -frandom-seed= -fdump-final-insns=TMP.gkd -o TMP.s
  as -s -o x.o TMP.s
  a.c.gk -mcpu=v7 -auxbase-strip x.o -gtoggle -w -fcompare-debug=-gtoggle -fcompare-debug-second -o /dev/null -frandom-seed= -fdump-final-insns=TMP.gk.gkd
  ./x.o
  $ ON_tevu='[[ $* != *-second* ]] || echo more >>$dump' PELK_COMPARE_DEBUG=1 pelk -c a.c | tail -1; left
  pelk: error: a.c: -fcompare-debug failure (length)

An installation that was moved still works, whatever its path holds.

  $ mv inst 'new place%d' && mkdir "new place%d/lib/pelk/plugin"
  $ ON_tevu='printf "%s\n" "$@" | grep plugindir' ON_ld='echo "$0"' tidily 'new place%d/bin/sparc-qel-elf-pelk' -fplugin=p a.c
  tevu
  -iplugindir=new place%d/bin/../lib/pelk/plugin
  -iplugindir=new place%d/bin/../lib/pelk/plugin
  as
  ld
  new place%d/bin/../lib/pelk/sparc-qel-elf/*/../../../../sparc-qel-elf/bin/ld (glob)
