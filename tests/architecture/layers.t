Every folder includes only from the floors below it.

  $ "$SOURCE_ROOT/scripts/check-layers" "$SOURCE_ROOT/src"

The check catches an include that runs upwards, one between two programs' bodies, and one that goes round it.

  $ mkdir -p src/libquarn src/ld src/orx/elf
  $ echo '#include "orx/core/section.h"' > src/libquarn/up.h
  $ printf '#include "%s"\n' orx/core/section.h sorna/assembly.h ../sorna/assembly.h > src/ld/across.cc
  $ echo '#include "orx/link/link_info.h"' > src/orx/elf/writer.cc
  $ "$SOURCE_ROOT/scripts/check-layers" src
  ld/across.cc:2: ld may not include from sorna
  ld/across.cc:3: ../sorna/assembly.h is not named from the source folder
  libquarn/up.h:1: libquarn may not include from orx/core
  orx/elf/writer.cc:1: orx/elf may not include from orx/link
  [1]

Nor may a header include itself through others.

  $ rm -r src; mkdir -p src/orx/elf
  $ echo '#include "orx/elf/second.h"' > src/orx/elf/first.h
  $ echo '#include "orx/elf/third.h"' > src/orx/elf/second.h
  $ printf '#include "%s"\n' orx/elf/first.h orx/elf/third.h > src/orx/elf/third.h
  $ "$SOURCE_ROOT/scripts/check-layers" src
  orx/elf/first.h: includes itself through orx/elf/second.h, orx/elf/third.h
  orx/elf/third.h: includes itself
  [1]
