While "debug symfile" is on, every call of a record's reader is logged before it runs; turned off, the real reader
is back and nothing is logged.

  $ . "$TESTDIR/../one_function.sh"
  $ start_source prog < /dev/null
  $ link_start prog
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show debug symfile' -ex 'set debug symfile on' -ex "file $PWD/prog" \
  >   -ex 'show debug symfile' -ex 'set debug symfile off' -ex "file $PWD/prog" 2>&1 | sed 's/0x[0-9a-f]\{6,\}/ADDR/'
  Symfile debugging is off.
  sf->sym_new_init (prog)
  sf->sym_init (prog)
  sf->sym_offsets (prog, ADDR)
  sf->sym_read (prog, 0x4)
  probes->sym_get_probes (prog) = ADDR
  probes->sym_get_probes (prog) = ADDR
  Symfile debugging is on.
