  $ . "$TESTDIR/sample.sh"

A hundred thousand functions, each of which calls the next. The last has all the ticks, and they reach the first.

  $ seq 0 99999 | sed 's/.*/.type f&, #function; f&: nop/' | link_program many
  $ last=$((0x1000 + 4 * 99999))
  $ { echo tagged; echo "histogram $last $((last + 4)) 100 700"
  >   seq 4096 4 $((last - 4)) | awk '{ print "arc", $1, $1 + 4, 1 }'; } | "$TESTDIR/write-gmon" > chain
  $ okal -b many chain | grep -E '^\[.* f0 '
  [10000 100.0    0.00    7.00                 f0 [100000]
  $ okal -r many chain | sort -u | wc -l
  100000

With a call from the last to the second, all but the first are one cycle.

  $ cat chain <(gmon 'bytes 01' "arc $last 0x1004 1") > ring
  $ okal -b many ring | grep whole
  [1]    100.0    7.00    0.00       1+99999   <cycle 1 as a whole> [1]

A function that many call is put first in the order, beside none of them.

  $ { echo tagged; seq 4100 4 4500 | awk '{ print "arc", 4096, $1, 1; print "arc", $1, 8192, 10 }'; } | "$TESTDIR/write-gmon" > star
  $ okal -r many star | head -3 | xargs
  f1024 f1 f2
