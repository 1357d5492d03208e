The licence texts are the product's notices.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show copying' -ex 'info warranty'
  Copyright (C) 2026 The Ostrel authors.
  It may be copied only as its authors allow.
  
  This program has absolutely no warranty.
  It is not promised to be fit for any particular purpose.
  This program has absolutely no warranty.
  It is not promised to be fit for any particular purpose.
  

Names are demangled when symbols are shown, not in disassembly, and in the automatic style, at start.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show print demangle' -ex 'show print asm-demangle' -ex 'show demangle-style'
  Demangling of encoded C++/ObjC names when displaying symbols is on.
  Demangling of C++/ObjC names in disassembly listings is off.
  The current C++ demangling style is "auto".

The style chooses the demangler; a style that does not exist is refused, and none lists the choices.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set demangle-style ostrel-v3' -ex 'show demangle-style' \
  >   -ex 'maintenance demangle _Z3fooi' -ex 'set demangle-style bogus' -ex 'set demangle-style'
  The current C++ demangling style is "ostrel-v3".
  foo(int)
  Undefined item: "bogus".
  Requires an argument. Valid arguments are none, auto, ostrel, lucid, arm, hp, edg, ostrel-v3, java, ombrin, dlang.

The ground's own settings.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'show complaints' -ex 'set complaints 3' -ex 'show complaints' \
  >   -ex 'set debug observer 2' -ex 'show debug observer' -ex 'show watchdog'
  Max number of complaints about incorrect symbols is 0.
  Max number of complaints about incorrect symbols is 3.
  Observer debugging is 2.
  Watchdog timer is 0.
