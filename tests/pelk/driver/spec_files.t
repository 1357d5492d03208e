Specs files override, extend, rename and include.

  $ . "$TESTDIR/../installation.sh"
  $ touch a.s a.o a.xyz
  $ cat >board.specs <<'END'
  > # A board of our own.
  > %include <common.specs>
  > %include_noerr <absent.specs>
  > %rename startfile old_startfile
  > 
  > *startfile:
  > board.o%s \
  > %(old_startfile) # and a remark
  > 
  > *asm:
  > + %{qboard=*:--defsym BOARD=%*}
  > 
  > .xyz:
  > @assembler
  > END
  $ printf '*endfile:\r\n\r\n\r\n*self_spec:\r\n%%<mflat -mcpu=v8\r\n' >inst/sparc-qel-elf/lib/common.specs
  $ commands elf-pelk -specs=board.specs -qboard=7 -mflat a.xyz
  TOOLS/bin/as -s -Av8 --defsym "BOARD=7" -o TMP.o a.xyz
  TOOLS/bin/ld board.o crt0.o crti.o crtbegin.o -LLIB -Linst/bin/../lib/pelk -LTOOLS/lib TMP.o -lpelk -lpelk
  $ pelk -specs=board.specs -mflat -print-multi-directory
  v8

Any number of empty lines may part two entries or end the file; two of them right after a name give it the empty
value.

  $ printf '*asm:\n-foo\n\n\n\n*asm_debug:\n\n\n*asm_options:\n%%a\n\n\n' >spaced.specs
  $ commands elf-pelk -specs=spaced.specs -c a.s
  TOOLS/bin/as -foo a.s

Faults are fatal.

  $ try() { printf "$1" >bad.specs; pelk -specs=bad.specs -c a.s | sed -n 1p; }
  $ try '%%include <bad.specs>\n'; try '*asm:\n%%(other)\n\n*other:\n%%a\n'
  pelk: fatal error: specs file 'bad.specs' includes itself
  pelk: fatal error: spec 'asm' refers to itself
  $ printf '%%include <bad.specs>\n' >other.specs; try '%%include <other.specs>\n'; try '*asm:\n%%:include(bad.specs)%%a\n'
  pelk: fatal error: specs file 'bad.specs' includes itself
  pelk: fatal error: spec 'asm' refers to itself
  $ try '%%include <none>\n'; try '%%include none\n'; try '%%rename lib\n'; try '\n%%frob x\n'; try '*asm\n'; try '*asm:\n'
  pelk: error: none: No such file or directory
  pelk: fatal error: specs %include syntax malformed after 9 characters
  pelk: fatal error: specs %rename syntax malformed after 11 characters
  pelk: fatal error: specs unknown % command after 1 characters
  pelk: fatal error: specs file malformed after 4 characters
  pelk: fatal error: specs file malformed after 6 characters
  $ try '%%rename none new\n'; try '%%rename lib asm\n'; try '*self_spec:\nword\n'; try '*link_command:\n\n\n'
  pelk: fatal error: specs none spec was not found to be renamed
  pelk: fatal error: bad.specs: attempt to rename spec 'lib' to already defined spec 'asm'
  pelk: fatal error: switch 'word' does not start with '-'
  pelk: fatal error: spec file has no spec for linking

The output of -dumpspecs serves as the main specs file.

  $ touch a.c && before=$(commands rtems4.11-pelk -mcpu=v8 -gsplit-dwarf a.c)
  $ sparc-qel-rtems4.11-pelk -dumpspecs >specs && grep -c '^\*' specs
  61
  $ mv specs inst/lib/pelk/sparc-qel-rtems4.11/$version/
  $ tidily sparc-qel-rtems4.11-pelk -v | grep specs
  Reading specs from LIB/specs
  $ test "$(commands rtems4.11-pelk -mcpu=v8 -gsplit-dwarf a.c)" = "$before"
