# Sessions with a program on the board, as the transcripts that stop in programs run them. Each prints what the
# debugger prints, with the program's code and data addresses (0x4.......) as ADDR.

# `vesk PROGRAM OPTION...`: a batch session with PROGRAM on the board that runs the options (-ex COMMAND...); file
# names are shown without the transcript's folder.
vesk() {
  local prog=$1
  shift
  sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog" "$@" 2>&1 |
    sed -E "s/0x4[0-9a-f]{7}/ADDR/g; s|$PWD/||g"
}

# `mi PROGRAM COMMAND...`: the machine interface with PROGRAM loaded runs the commands, one a line (the first
# connects to the board); it prints the results and stops, without their leading `^done,` or `*stopped,` and without
# the sources' full names.
mi() {
  local prog=$1
  shift
  printf '%s\n' "$@" -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi $prog 2>&1 |
    sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^(\^done,|\*stopped,)//p'
}

# `lines PROGRAM LOCATION COMMAND COUNT`: on one line, the line of each stop after the first at a breakpoint on
# LOCATION, the breakpoint deleted, as COMMAND is given COUNT times.
lines() {
  local args=()
  for i in $(seq $4); do args+=(-ex "$3"); done
  sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex "break $2" -ex continue \
    -ex delete "${args[@]}" 2>&1 | sed -n '/^Breakpoint 1,/,$s/^\([0-9][0-9]*\)\t.*/\1/p' | tail -n +2 | paste -sd' '
}

# `stops PROGRAM MI-COMMAND...`: on one line, the function and line of each stop as the machine interface runs the
# commands with PROGRAM on the board.
stops() {
  local program=$1
  shift
  { echo "-target-select remote | leon3-monitor $program"; printf '%s\n' "$@"; } |
    sparc-qel-elf-vesk -nx -q -i=mi $program |
    sed -n 's/^\*stopped,.*frame={addr="[^"]*",func="\([^"]*\)".*line="\([0-9]*\)".*/\1:\2/p' | paste -sd' '
}

# `hits PROGRAM LOCATION`: how often the breakpoint on LOCATION (which may carry a condition) stops over the whole
# run of PROGRAM; nothing where it never stops.
hits() {
  sparc-qel-elf-vesk -nx -q -batch $1 -ex "target remote | leon3-monitor $1" -ex "break $2" -ex 'ignore 1 100000' \
    -ex continue -ex 'info breakpoints' 2>&1 | sed -n 's/.*already hit \([0-9]*\) time.*/\1/p'
}

# `placed PROGRAM LOCATION`: "N stops", how often the breakpoint on LOCATION stops over the whole run of PROGRAM
# (nothing where it never stops), or the debugger's "No line ..." where the line has no place.
placed() {
  sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" -ex "break $2" \
    -ex 'ignore 1 100000' -ex continue -ex 'info breakpoints' 2>&1 |
    sed -n 's/^\(No line .*\)/\1/p; s/.*already hit \([0-9]*\) times\{0,1\}$/\1 stops/p'
}

# `stops_at_levels NAME LOCATION`: on one line, how often the breakpoint on LOCATION stops over the whole run of
# NAME-O0, NAME-Og, NAME-O2 and NAME-Os: 0 where it never stops, "none" where the line has no place.
stops_at_levels() {
  local o n
  for o in -O0 -Og -O2 -Os; do
    n=$(placed $1$o "$2" | sed 's/^No line .*/none/; s/ stops$//')
    echo ${n:-0}
  done | paste -sd' '
}

# `entered_once_a_pass`: for each row "NAME LOCATION PASSES" of its input, a line for each of NAME-O0, NAME-Og,
# NAME-O2 and NAME-Os where the breakpoint on LOCATION stops other than PASSES times, the times control enters the
# location's code. Where PASSES ends in "|none", a level above -O0 may give the line no place instead.
entered_once_a_pass() {
  local prog where passes o n want
  while read prog where; do
    passes=${where##* } where=${where% *}
    for o in -O0 -Og -O2 -Os; do
      n=$(hits $prog$o "$where") want=${passes%|none}
      [ $o != -O0 ] && [ "$want" != "$passes" ] && [ -z "$n" ] && n=$want
      [ "$n" = "$want" ] || echo "$prog$o: break $where stops $n times where control enters $want times"
    done
  done
}

# `build_levels NAME SOURCE...`: NAME-O0, NAME-Og, NAME-O2 and NAME-Os, each built for the board with -g from the
# sources and options, with the C++ driver where a source ends in .cc.
build_levels() {
  local name=$1 driver=sparc-qel-elf-pelk o
  shift
  case " $* " in *.cc\ *) driver=sparc-qel-elf-pelk++ ;; esac
  for o in -O0 -Og -O2 -Os; do
    $driver -specs=leon3.specs -g $o "$@" -o $name$o
  done
}
