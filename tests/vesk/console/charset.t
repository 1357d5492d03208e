The character sets are "auto" at first: the host's is the locale's, the target's the same, the wide one UTF-32.

  $ export LC_ALL=C
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show charset'
  The host character set is "auto; currently ANSI_X3.4-1968".
  The target character set is "auto; currently ANSI_X3.4-1968".
  The target wide character set is "auto; currently UTF-32".

set charset names both the host's and the target's. The names are those that the platform's converter lists, with
the wide set's byte orders among them; another name is refused.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set charset UTF-8' -ex 'show host-charset' -ex 'show target-charset' \
  >   -ex 'set charset KLINGON' -ex 'complete set target-wide-charset UTF-32' -ex 'set target-charset UCS-4' \
  >   -ex 'set host-charset ISO-8859-1' -ex 'set target-wide-charset IBM1047' -ex 'show target-wide-charset'
  The host character set is "UTF-8".
  The target character set is "UTF-8".
  Undefined item: "KLINGON".
  set target-wide-charset UTF-32
  set target-wide-charset UTF-32BE
  set target-wide-charset UTF-32LE
  The target wide character set is "IBM1047".
