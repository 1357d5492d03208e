The machine interface's Ada commands check their arguments before they reach the Ada support.

  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | grep -v -e '^(vesk) $' -e '^=thread-group'
  > -catch-exception -e constraint_error -u
  > -catch-exception extra
  > -catch-assert -c
  > -catch-assert foo
  > -catch-assert -t
  > -info-ada-exceptions a b
  > -ada-task-info 1 2
  > -info-vesk-mi-command ada-task-info
  > END
  ^error,msg="\"-e\" and \"-u\" are mutually exclusive"
  ^error,msg="Invalid argument: extra"
  ^error,msg="-catch-assert: Option -c requires an argument"
  ^error,msg="Invalid argument: foo"
  ^error,msg="Unable to insert catchpoint.  Is this an Ada main program?"
  ^error,msg="Usage: -info-ada-exceptions [REGEXP]"
  ^error,msg="Invalid MI command"
  ^done,command={exists="true"}
