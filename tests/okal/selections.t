  $ . "$TESTDIR/sample.sh"
  $ flat() { okal -b "$@" | awk 'NR > 5 { print $NF "=" $1 }' | xargs; }
  $ graph() { okal -b -q "$@" | awk '/^\[/ && !/whole/ { print substr($0, 46, 4) "=" $2 }' | tr -d ' ' | xargs; }
  $ calls() { okal -C "$@" | sed 's/.*(\(.*\):.*) \(.*\) executions/\1=\2/' | xargs; }

A specification is a function, a file, a line or a combination. The time of what is left out is not counted.

  $ for option in -pleaf -plib.c -p5 -pmain.c:3 -pmain.c:odd -pmain.c:leaf -p:lib.c -pnone.c -Pleaf -Pmain.c; do
  >   echo "$option: $(flat $option)"
  > done
  -pleaf: leaf=100.00
  -plib.c: leaf=100.00 helper=0.00
  -p5: odd=100.00
  -pmain.c:3: even=100.00
  -pmain.c:odd: odd=100.00
  -pmain.c:leaf: leaf=40.00 odd=30.00 even=20.00 main=10.00 helper=0.00
  -p:lib.c: leaf=40.00 odd=30.00 even=20.00 main=10.00 helper=0.00
  -pnone.c: leaf=40.00 odd=30.00 even=20.00 main=10.00 helper=0.00
  -Pleaf: odd=50.00 even=33.33 main=16.67 helper=0.00
  -Pmain.c: leaf=100.00 helper=0.00

A specification inside another takes nothing away from it.

  $ flat -pmain.c -peven; flat -pmain.c -pmain
  odd=50.00 even=33.33 main=16.67
  odd=50.00 even=33.33 main=16.67

What the call graph prints, and whose time it counts.

  $ for options in '-e leaf' '-E leaf' '-N leaf' '-f odd' '-F leaf' '-E leaf -F leaf'; do echo "$options: $(graph $options)"; done
  -e leaf: main=100.0 odd=60.0 even=20.0 help=0.0
  -E leaf: main=100.0 odd=50.0 even=33.3 help=0.0
  -N leaf: main=100.0 odd=50.0 even=33.3 help=0.0 leaf=0.0
  -f odd: odd=60.0 leaf=40.0 help=0.0
  -F leaf: leaf=100.0 help=0.0
  -E leaf -F leaf: leaf=100.0 help=0.0

A cycle is shown as a whole when a member of it is, though its caller is not.

  $ okal -b -f odd | grep -c 'cycle 1 as a whole'
  1

Arcs are selected by both ends. Two selections with one caller both hold, and neither adds to the function order.

  $ calls; calls -k /leaf; calls -k odd/even -k odd/leaf
  leaf=4 helper=8 even=6 odd=6
  helper=8 even=6 odd=6
  leaf=1 helper=8 even=2 odd=6
  $ okal -b -qmain/even -qmain/leaf | grep -c '/'
  4
  $ okal -r -k main/unused | xargs
  leaf helper even odd main unused

Which symbols count: no labels, no profiling routines, and the plainest of the names for one address.

  $ link_program names <<'END'
  > .global __x, _x, _y, y, wide, mcount, _Z3addii; .weak feeble; .type typed, #function
  > __x: _x: nop; _y: y: nop; narrow: wide: nop; feeble: nop; mcount: nop; typed: nop; _Z3addii: nop
  > f.1234: nop; f.clone.3: nop; f.constprop.0.5: nop; f.x: nop; f.: nop; f.1x: nop; a$b: nop; __ostrel_compiled_c: nop
  > END
  $ gmon tagged 'histogram 0x1000 0x1040 100 0' > idle
  $ names() { okal -bz "$@" names idle | tail -n +8 | cut -c 55- | paste -s -d ' '; }
  $ names; names -D --no-demangle; names -a --demangle=none
  add(int, int) _x f.1234 f.clone.3 f.constprop.0.5 feeble typed wide y
  _Z3addii _x feeble typed wide y
  _Z3addii _x feeble wide y

A symbol list replaces them. Its lines may have any length, and what follows a name does not count.

  $ printf '%s\n' '00001000 T first' '' '         U missing' '00001010 D data' "00001030 t $(printf %02000d 0)" \
  >   '00001040 T operator new(unsigned int)' > list
  $ okal -bz -p -S list | awk 'NR > 5 { print $1, (length($NF) > 99 ? length($NF) : $NF) }'
  60.00 first
  40.00 2000
  0.00 operator
  $ okal -S /dev/null; okal -S none
  okal: file `/dev/null' has no symbols
  okal: could not open none.
  [1]

Names with their places. With -l, each function's ticks are halved between its lines.

  $ okal -b -pleaf --inline-file-names -L | tail -1 | cut -c 55-
  leaf (/src/lib.c:1)
  $ okal -b -l -pleaf | tail -2
   50.00      0.20     0.20        9    22.22    22.22  leaf (lib.c:1 @ 1030)
   50.00      0.40     0.20                             leaf (lib.c:2 @ 1038)
