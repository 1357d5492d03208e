The board's stub reports no forks, so a fork catchpoint cannot be planted when the program is resumed: it is
disabled, and a front end is told so by a notification before the warning, and lists it as disabled.

  $ cat > prog.c <<'END'
  > int main(void)
  > {
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" \
  >   | grep -o -e '^=breakpoint-[a-z]*,bkpt={number="1"[^}]*}' -e '^&"warning.*' -e '^\^done,BreakpointTable' \
  >       -e 'body=\[bkpt={number="1"[^}]*}'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -interpreter-exec console "catch fork"
  > -break-insert main
  > -exec-continue
  > -break-list
  > END
  =breakpoint-created,bkpt={number="1",type="catchpoint",disp="keep",enabled="y",catch-type="fork",thread-groups=["i1"],times="0"}
  =breakpoint-modified,bkpt={number="1",type="catchpoint",disp="keep",enabled="n",catch-type="fork",thread-groups=["i1"],times="0"}
  &"warning: Error inserting catchpoint 1: Your system does not support this type\nof catchpoint."
  ^done,BreakpointTable
  body=[bkpt={number="1",type="catchpoint",disp="keep",enabled="n",catch-type="fork",thread-groups=["i1"],times="0"}
