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

The debugger has floors of its own: a subject may not include from one above it, a front end not from another, and
a target that needs the whole debugger sits above the target stack it derives from.

  $ rm -r src; mkdir -p src/vesk/values src/vesk/frames src/vesk/console src/vesk/mi src/vesk/target/remote src/vesk/target
  $ echo '#include "vesk/frames/frame.h"' > src/vesk/values/value.cc
  $ echo '#include "vesk/values/value.h"' > src/vesk/frames/frame.cc
  $ echo '#include "vesk/mi/interpreter.h"' > src/vesk/console/top.cc
  $ echo '#include "vesk/target/target.h"' > src/vesk/target/remote/remote.cc
  $ echo '#include "vesk/target/remote/remote.h"' > src/vesk/target/memory.cc
  $ "$SOURCE_ROOT/scripts/check-layers" src
  vesk/console/top.cc:1: vesk/console may not include from vesk/mi
  vesk/target/memory.cc:1: vesk/target may not include from vesk/target/remote
  vesk/values/value.cc:1: vesk/values may not include from vesk/frames
  [1]
