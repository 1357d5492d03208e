  $ . "$TESTDIR/setup.sh"
  $ versions() { feyl -p "$1" | sed -n '/^Version/,$p' | awk 'NF { $1 = $1; print }'; }
  $ object lib "$(returns a 1)" "$(returns b 2)" "$(returns c 3)"

A library defines its base version and those of its script, with their parents; one without symbols is weak. The hashes
are those of the names.

  $ echo 'V1 { global: a; local: *; }; V2 { b; } V1; V3 { } V2;' > map; library lib --version-script map
  $ versions lib.so
  Version definitions:
  1 0x01 0x072f559f lib.so
  2 0x00 0x00000591 V1
  3 0x00 0x00000592 V2
  V1
  4 0x02 0x00000593 V3
  V2
  $ feyl -T lib.so | awk '$NF ~ /^[abc]$/ { print $NF, $(NF - 1) }' | sort
  a V1
  b V2

A program needs only the versions that it uses.

  $ object main "$(forwards main b)"
  $ ld start.o main.o lib.so -o program; versions program
  Version References:
  required from lib.so:
  0x00000592 0x00 02 V2

A default version takes the library's name.

  $ library lib --default-symver; versions lib.so
  Version definitions:
  1 0x01 0x072f559f lib.so
  2 0x00 0x072f559f lib.so

Versions and symbols that do not exist are refused.

  $ object stray "$(returns old 1)" '.symver old, a@V9'; library stray
  ld: stray.so: version node not found for symbol a@V9
  ld: failed to set dynamic section sizes: Bad value
  [1]
  $ echo 'V1 { missing; };' > map; library lib --version-script map --no-undefined-version
  ld: missing: undefined version: V1
  ld: failed to set dynamic section sizes: Bad value
  [1]
