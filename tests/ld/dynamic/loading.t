  $ . "$TESTDIR/setup.sh"

A library reaches a global variable and a local one through its GOT, calls back into the program through its PLT, and
holds addresses in its data.

  $ pic lib "$(begin sum)" 'call hook; nop' \
  >   'set shared, %g1; ld [%l7 + %g1], %g1; ld [%g1], %g1; add %o0, %g1, %o0' \
  >   'ld [%l7 + pointer], %g1; ld [%g1], %g1; ld [%g1], %g1; ret; restore %o0, %g1, %o0' \
  >   .data "$(variable shared 1)" 'private: .word 20' 'pointer: .word private' '.byte 0; .uaword shared'
  $ library lib --hash-style=both
  $ dynamic_relocations lib.so
  RELATIVE *ABS*
  RELATIVE *ABS*
  GLOB_DAT shared
  UA32 shared
  JMP_SLOT hook

The GOT begins with the address of the dynamic section, and the slots wait for the loader. The first PLT entry
follows a header of 48 bytes, and a trailing word ends the table.

  $ describe() { "$TESTDIR/../describe" "$@"; }
  $ describe sections lib.so | grep -e "^.dynamic" -e "^.plt"; describe .got lib.so
  .dynamic 10240 a0
  .plt 102ec 40
  00010240 00000000 00000000
  $ feyl -R lib.so | grep JMP_SLOT
  0001031c R_SPARC_JMP_SLOT  hook

The program addresses the library's variable directly, so it gets a copy, which the library then uses too.

  $ object main '.global main; main: save %sp, -96, %sp; set shared, %l0; ld [%l0], %l1; add %l1, 2, %l1' \
  >   'call sum; st %l1, [%l0]; ret; restore %o0, 0, %o0' "$(returns hook 100)"
  $ ld start.o main.o lib.so --hash-style=both -o program; load program lib.so
  123
  $ dynamic_relocations program
  COPY shared
  JMP_SLOT sum
  $ words .plt program; words .interp program
  00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 03000030 30bffff3 01000000 01000000
  2f757372 2f6c6962 2f6c642e 736f2e31 00
  $ feyl -p program | sed -n '/^Dynamic/,/^$/p' | awk '/^ / { print $1 }' | xargs
  NEEDED HASH GNU_HASH STRTAB SYMTAB STRSZ SYMENT DEBUG PLTGOT PLTRELSZ PLTREL JMPREL RELA RELASZ RELAENT

Without the copy, or as a position-independent executable, its code needs relocating.

  $ ld start.o main.o lib.so -z nocopyreloc -o program; load program lib.so
  123
  $ ld -pie start.o main.o lib.so -o program; load program lib.so; dynamic_relocations program | sort
  123
  HI22 shared
  LO10 shared
  WDISP30 sum
  $ ld -pie -z text start.o main.o lib.so -o program
  ld: read-only segment has dynamic relocations.
  [1]

Made of position-independent code, it reaches its own data and the library's through its GOT. The loader places it
above the address where it was linked, so its own slot is relocated too. The sum is 421, of which the status keeps
165.

  $ pic pstart '.global _start' '_start: call main; nop; mov 1, %g1; ta 0x10'
  $ pic pmain "$(begin main)" 'ld [%l7 + shared], %l0; ld [%l0], %l1; ld [%l7 + mine], %l2; ld [%l2], %l2' \
  >   'add %l1, %l2, %l1; call sum; st %l1, [%l0]; ret; restore %o0, 0, %o0' "$(returns hook 100)" \
  >   .data 'mine: .word 300'
  $ ld -pie pstart.o pmain.o lib.so -o program; load program lib.so; dynamic_relocations program
  165
  RELATIVE *ABS*
  GLOB_DAT shared
  JMP_SLOT sum

Bound symbolically, the library keeps to its own variable.

  $ library lib -Bsymbolic; ld start.o main.o lib.so -o program; load program lib.so
  121

Every symbol of a large library is found through either hash table, whether or not its size has been searched for. Its
GOT is addressed from within, so that 13 bits reach twice as many slots.

  $ pic many "$(begin last)" "$(seq -f 'ld [%%l7 + v%g], %%o0' 2000)" "$fetch" .data \
  >   "$(for n in $(seq 2000); do variable v$n $((n / 10)); done)"
  $ object main "$(forwards main last)"
  $ for options in --hash-style=sysv --hash-style=gnu '--hash-style=both -O1'; do
  >   library many $options; ld start.o main.o many.so -o program; load program many.so
  > done
  201
  201
  201

The options that name things reach the dynamic section, in its order.

  $ object arrays "$(returns _init 0)" '.section .init_array, "aw"; .word .text'
  $ library arrays -rpath /a -F filter.so -f aux.so --audit audit.so -Bsymbolic --enable-new-dtags -z now -z nodelete
  $ feyl -p arrays.so | awk '/^Dynamic/,/^$/' | grep -E 'SONAME|SYMBOLIC|PATH|FILTER|AUX|AUDIT|INIT_ARRAYSZ|FLAGS|COUNT' | xargs -L1
  SONAME arrays.so
  SYMBOLIC 0x00000000
  RUNPATH /a
  FILTER filter.so
  AUXILIARY aux.so
  AUDIT audit.so
  INIT_ARRAYSZ 0x00000004
  FLAGS 0x0000000a
  FLAGS_1 0x00000009
  RELACOUNT 0x00000001
A library's audit libraries audit the programs that use it. A run path may also come from the environment, and the
program may name its own loader.

  $ object audited "$(returns f 1)"; library audited --audit one.so --audit two.so --audit one.so
  $ object auditor "$(forwards main f)"
  $ tags() { feyl -p program | awk '/^Dynamic/,/^$/' | grep -E 'AUDIT|PATH' | xargs -L1; }
  $ LD_RUN_PATH=/run ld start.o auditor.o audited.so --dynamic-linker /lib/own.so -o program; tags
  RPATH /run
  DEPAUDIT one.so:two.so
  $ describe .interp program
  2f6c6962 2f6f776e 2e736f00
  $ LD_RUN_PATH=/run ld start.o auditor.o audited.so -rpath /given -o program; tags
  RPATH /given
  DEPAUDIT one.so:two.so

The table ends with a null entry, after those left spare. The count of relative relocations takes a spare one, if
there is one.

  $ for spare in 0 1 5; do
  >   library arrays --spare-dynamic-tags $spare
  >   describe .dynamic arrays.so | tr ' ' '\n' | paste -d' ' - - | awk '$1 == "00000000" || $1 == "6ffffff9"' | uniq -c | xargs
  > done
  1 00000000 00000000
  1 6ffffff9 00000001 1 00000000 00000000
  1 6ffffff9 00000001 5 00000000 00000000

  $ object early '.section .preinit_array, "aw"; .word 0'; library early
  ld: early.o: .preinit_array section is not allowed in DSO
  ld: failed to set dynamic section sizes: Nonrepresentable section on output
  [1]

The stack is executable unless every object says that it need not be.

  $ object calm '.section .note.GNU-stack, ""'
  $ for inputs in calm.o 'calm.o arrays.o'; do ld -shared $inputs -o stack.so; feyl -p stack.so | grep -A1 STACK | grep -o 'flags.*'; done
  flags rw-
  flags rwx
