"set", "set variable" and, in the DBX-compatible mode, "assign" are one command: each warns when the expression
assigns nothing, and each evaluates it all the same.

  $ sparc-qel-elf-vesk -nx -q -batch -dbx -ex 'set variable 1 == 3' -ex 'set var $v = 1' -ex 'set $v == 2' \
  >   -ex 'assign $v == 2' -ex 'assign $v += 2' -ex 'set variable $v++' -ex 'set variable $v, $v = $v * 10' \
  >   -ex 'print $v' -ex 'set variable' 2>&1
  warning: Expression is not an assignment (and might have no effect)
  warning: Expression is not an assignment (and might have no effect)
  warning: Expression is not an assignment (and might have no effect)
  $1 = 40
  Argument required (expression to compute).

Outside that mode there is no "assign".

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'assign $v = 2' 2>&1
  Undefined command: "assign".  Try "help".
