A member function inlined into a virtual one whose own statement the compiler put inside the copy: the copy of
S::apply has two ranges, and the multiply of Impl::run's line 11 lies between them. That code runs straight on into
the copy's second range, the multiply and divide of apply, so it belongs to a step or a finish out of the copy: each
stops on the return, with apply's 5 * 2 * 7 / 3 in the result register, and shows run's frame line. They stopped
in the caller's multiply with apply's code still to run.

  $ cp "$TESTDIR/samples/app.cc" app.cc
  $ for o in 2 s; do sparc-qel-elf-pelk++ -specs=leon3.specs -mcpu=v8 -g -O$o app.cc -o app$o; done
  $ sparc-qel-elf-feyl --dwarf=Ranges app2 | grep -c '^ *00000000 4000'
  2
  $ board() {
  >   sparc-qel-elf-vesk -nx -q -batch "$1" -ex "target remote | leon3-monitor $1" -ex 'break S::apply' -ex continue \
  >     "${@:2}" -ex 'x/i $pc' -ex 'print $o0' 2>&1 | sed -e '1,/^Breakpoint 1,/d' -e '/^   /d' -e 's/ (this=.*)//'
  > }
  $ board app2 -ex finish
  3\t  int apply(int x) const { return x * k / d; } (esc)
  Impl::run at app.cc:12
  12\t    return g.apply(v); (esc)
  => 0x40002358 <Impl::run(int)+32>:\tretl  (esc)
  $1 = 23
  $ for o in 2 s; do for step in finish next step; do
  >   test "$(board app$o -ex $step)" = "$(board app2 -ex finish)" || echo "$step at -O$o differs"; done; done

The machine interface's finish and next stop there as well.

  $ for step in -exec-finish -exec-next; do
  >   printf '%s\n' '-break-insert S::apply' '-target-select remote | leon3-monitor app2' '-exec-continue' $step \
  >     | sparc-qel-elf-vesk -nx -q -i=mi app2 | grep -c '^[*]stopped,reason="end-stepping-range",frame={addr="0x40002358",func="Impl::run",.*line="12"'
  > done
  1
  1
