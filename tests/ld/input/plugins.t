  $ . "$TESTDIR/../layouts.sh"
  $ cp "$BUILD/tests/ld/libld-test-plugin.so" plugin.so
  $ with() { printf -- '-plugin ./plugin.so'; printf -- ' -plugin-opt %s' "$@"; }
  $ object ir '.ascii "intermediate code"'
  $ object helper "$(returns helper 20)" "$(returns shared 1)"
  $ object compiled "$(forwards main helper)"

A plug-in claims a file, names its symbols, learns what became of them, and supplies the real object.

  $ symbols='def=main def=inner weak=shared undef=helper undef=nowhere common=counter'
  $ run $(with claim=intermediate $symbols add=compiled.o -pass-through=-lc) ir.o helper.o
  output program of kind 1, 8 options
  claimed ir.o
  main: prevailing
  inner: prevailing, IR only
  shared: preempted
  helper: in an object
  nowhere: undefined
  counter: prevailing, IR only
  21

What it adds takes the place of the claimed file.

  $ nm -n program | awk '/ T / { print $3 }' | head -3 | xargs
  _start main helper

A definition that users of a library could see is told apart.

  $ ld -shared $(with claim=intermediate def=inner) ir.o --verbose=2 2>&1 | grep -e inner -e ^output
  output a.out of kind 2, 2 options
  ld: ir.o (symbol from plugin): symbol `inner' definition: 0, visibility: 0, resolution: 9
  inner: prevailing, exported

Archive members are offered too, and the archives behind them are searched again for what the new code needs.

  $ object member '.ascii "intermediate code"' '.global main; main:'
  $ ar rcs libir.a member.o; ar rcs libhelper.a helper.o
  $ run $(with claim=intermediate def=main add=compiled.o) libir.a libhelper.a
  output program of kind 1, 3 options
  claimed libir.a
  main: prevailing
  21
  $ mkdir extra; mv libhelper.a extra
  $ run $(with lib=helper) compiled.o | tail -1
  21

Failures end the link, except during clean-up.

  $ for hook in onload claim read message cleanup; do run $(with fail=$hook) compiled.o helper.o 2>&1 | tail -n +2; done
  ld: ./plugin.so: plugin error: 3
  ld: ./plugin.so: plugin reported error claiming file
  ld: ./plugin.so: plugin reported error after all symbols read
  ld: -2 problems
  ld: ./plugin.so: error in plugin cleanup: 3 (ignored)
  21
  $ ld -plugin-opt x
  ld: bad -plugin-opt option
  [1]
  $ ld -plugin ./none.so
  ld: ./none.so: error loading plugin: * (glob)
  [1]
