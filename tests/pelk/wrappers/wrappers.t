The wrappers run the target's tools with the plug-in.

  $ . "$TESTDIR/../installation.sh"
  $ export SHOW_ARGUMENTS=1
  $ tidily sparc-qel-elf-pelk-ar t lib.a
  pelk-ar: Cannot find plugin 'libmervo_plugin.so'
  [1]
  $ for triple in sparc-qel-elf sparc-qel-rtems4.11; do
  >   cp "$STAGE/libexec/pelk/$triple/$version/libmervo_plugin.so" inst/libexec/pelk/$triple/$version
  > done

Only the archiver's key letters gain a dash.

  $ for command in 'elf-pelk-ar rcs x' 'elf-pelk-ar -t x' elf-pelk-ar 'rtems4.11-pelk-nm x' 'elf-pelk-ranlib x'; do
  >   tidily sparc-qel-$command
  > done
  ar --plugin LIBEXEC/libmervo_plugin.so -rcs x
  ar --plugin LIBEXEC/libmervo_plugin.so -t x
  ar --plugin LIBEXEC/libmervo_plugin.so
  nm --plugin LIBEXEC/libmervo_plugin.so x
  ranlib --plugin LIBEXEC/libmervo_plugin.so x

The archiver's key may come from a response file, which the archiver would read first: the wrapper reads it, and
passes on what it holds. Given nothing, also in a response file, the index builder is given nothing either, so that it
says how it is used.

  $ printf 'rcs "an archive"\n' > keys
  $ : > nothing
  $ for command in 'elf-pelk-ar @keys x' 'elf-pelk-ar t @keys' 'elf-pelk-nm @keys' elf-pelk-ranlib \
  >   'elf-pelk-ranlib @nothing' 'elf-pelk-ranlib @keys' elf-pelk-nm; do
  >   tidily sparc-qel-$command | sed 's/ $//'
  > done
  ar --plugin LIBEXEC/libmervo_plugin.so -rcs an archive x
  ar --plugin LIBEXEC/libmervo_plugin.so -t rcs an archive
  nm --plugin LIBEXEC/libmervo_plugin.so @keys
  ranlib
  ranlib @nothing
  ranlib --plugin LIBEXEC/libmervo_plugin.so @keys
  nm --plugin LIBEXEC/libmervo_plugin.so

The tool's status is passed on.

  $ unset SHOW_ARGUMENTS
  $ ON_nm='exit 2' sparc-qel-elf-pelk-nm
  nm
  [2]
  $ ON_nm='kill -KILL $$' tidily sparc-qel-elf-pelk-nm
  nm
  TOOLS/bin/nm terminated with signal 9 [Killed]
  [1]

The prefix that the drivers export leads to their installation.

  $ ON_nm='echo "$0"' PELK_EXEC_PREFIX=$here/inst/lib/pelk/ tidily "$STAGE/bin/sparc-qel-elf-pelk-nm"
  nm
  inst/lib/pelk/*/sparc-qel-elf/bin/nm (glob)

Without a usable tool in the installation, its full name is looked for along PATH.

  $ mv inst/sparc-qel-elf/bin/nm saved && mkdir inst/sparc-qel-elf/bin/nm
  $ PATH=/nowhere inst/bin/sparc-qel-elf-pelk-nm
  inst/bin/sparc-qel-elf-pelk-nm: Cannot find binary 'sparc-qel-elf-nm'
  [1]
  $ printf '#!/bin/sh\necho "$0"\n' >sparc-qel-elf-nm && chmod +x sparc-qel-elf-nm
  $ PATH=/nowhere::/bin inst/bin/sparc-qel-elf-pelk-nm
  ./sparc-qel-elf-nm
