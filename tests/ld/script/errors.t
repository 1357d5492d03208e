A script that cannot be carried out gives its message, status 1 and no output, not even an old one.

  $ . "$TESTDIR/../layouts.sh"
  $ object in "$(section .a a 1 2 3 4)" "$(section .b a 5)"
  $ refuse() {
  >   while read -r script; do
  >     lay_out "$script" in.o 2>&1 | uniq
  >     test "${PIPESTATUS[0]}" = 1 -a ! -e out || echo "accepted: $script"
  >   done
  > }

While it is read:

  $ refuse <<'END'
  > SECTIONS { .a { *(.a) } }
  > STARTUP(a) STARTUP(b)
  > OUTPUT_ARCH(vax)
  > LD_FEATURE("sane_expr, other")
  > MEMORY { m (q) : o = 0, l = 1 }
  > MEMORY { m : o = x, l = 1 }
  > MEMORY { m : o = 0, l = 1 } REGION_ALIAS("m", m)
  > REGION_ALIAS("a", m)
  > REGION_ALIAS("*default*", m)
  > SECTIONS { .a : ALIGN(4) ALIGN_WITH_INPUT { } }
  > SECTIONS { .a : { } =x }
  > SECTIONS { .a : AT(0) { *(.a .b) } AT> m }
  > PHDRS { p PT_LOAD; q PT_X; } SECTIONS { .a : { *(.a) } :p }
  > PHDRS { p PT_LOAD FLAGS; q PT_LOAD FILEHDR; }
  > VERSION { A { x; }; A { local: x; } B; { }; }
  > VERSION { A { extern "Ada" { x }; local: y; }; }
  > MEMORY { , m : o = 0, l = 1 }
  > HLL(, a)
  > END
  ld:script.ld:1: syntax error
  ld: multiple STARTUP files
  ld: cannot represent machine `vax'
  ld: unknown feature `other'
  ld: invalid syntax in flags
  script.ld:1: nonconstant expression for origin
  ld:script.ld:1: error: redefinition of memory region alias `m'
  ld:script.ld:1: error: memory region `m' for alias `a' does not exist
  ld:script.ld:1: error: alias for default memory region
  ld:script.ld:1: error: align with input and explicit align specified
  script.ld:1: nonconstant expression for fill value
  ld:script.ld:1: warning: memory region `m' not declared
  ld:script.ld:1: section has both a load address and a load region
  ld:script.ld:1: unknown phdr type `PT_X' (try integer literal)
  ld:script.ld:1: PHDRS syntax error at `FLAGS'
  ld:script.ld:1: PHDRS and FILEHDR are not supported when prior PT_LOAD headers lack them
  ld: no sections assigned to phdrs
  ld: unable to find version dependency `B'
  ld: duplicate version tag `A'
  ld: duplicate expression `x' in version information
  ld: anonymous version tag cannot be combined with other version tags
  ld: unknown language `Ada' in version information
  ld:script.ld:1: syntax error
  ld:script.ld:1: syntax error
  ld:script.ld:1: syntax error

While it is carried out:

  $ touch out; refuse <<'END'
  > x = y;
  > x = ADDR(.none);
  > ASSERT(SIZEOF(.a) < 4, "too long")
  > x = ASSERT(0, "not folded away") + 1;
  > PROVIDE(. = 1);
  > SECTIONS { .a : { *(.a) . = 2; } }
  > SECTIONS { .a ADDR(.b) : { *(.a) } .b : { *(.b) } }
  > SECTIONS { .a : AT(LOADADDR(.a)) { *(.a) } }
  > SECTIONS { . = DATA_SEGMENT_ALIGN(4, 4); . = DATA_SEGMENT_ALIGN(4, 4); }
  > SECTIONS { /DISCARD/ : { x = 1; } }
  > SECTIONS { .a 0x10 : { *(.a) } .b 0x13 : { *(.b) } }
  > SECTIONS { .a 0x100 : AT(-4) { *(.a) } .b 0x200 : AT(0xfffffffc) { *(.b) } }
  > MEMORY { m : o = 0, l = 4 } SECTIONS { .a : { *(.a) } > m .b : { *(.b) } > m }
  > MEMORY { m : o = 0, l = 4 } SECTIONS { .a 8 : { *(.a .b) } > m }
  > MEMORY { m : o = 0, l = 4 } SECTIONS { .a : { *(.a) } }
  > PHDRS { p PT_LOAD; } SECTIONS { .a : { *(.a .text .data .bss) } :p .b : { *(.b) } :p :q }
  > SECTIONS { .a 0xfffffffe : { *(.a) } }
  > SECTIONS { .a 0x1000 : AT(0xfffffffd) { *(.a .b) } }
  > PHDRS { p PT_LOAD AT(ADDR(.a)); } SECTIONS { .a 0x1000 : { *(.a) } :p }
  > PHDRS { p PT_LOAD FLAGS(x); } SECTIONS { .a : { *(.a) } :p }
  > END
  script.ld:1: undefined symbol `y' referenced in expression
  script.ld:1: undefined section `.none' referenced in expression
  ld: too long
  ld: not folded away
  script.ld:1 can not PROVIDE assignment to location counter
  script.ld:1 cannot move location counter backwards (from 0000000000000004 to 0000000000000002)
  script.ld:1: non constant or forward reference address expression for section .a
  script.ld:1: nonconstant expression for load base
  script.ld:1 invalid assignment to location counter
  ld: Illegal use of `/DISCARD/' section
  ld: section .b loaded at [0000000000000013,0000000000000013] overlaps section .a loaded at [0000000000000010,0000000000000013]
  ld: section .b loaded at [00000000fffffffc,00000000fffffffc] overlaps section .a loaded at [00000000fffffffc,00000000ffffffff]
  ld: out section `.b' will not fit in region `m'
  ld: region `m' overflowed by 1 bytes
  ld: address 0xd of out section `.a' is not within region `m'
  ld: error: no memory region specified for loadable section `.a'
  ld: section `.b' assigned to non-existent phdr `q'
  ld: section .a runs past the end of the address space
  ld: section .b runs past the end of the address space
  ld: section .a is loaded past the end of the address space
  script.ld:1: nonconstant expression for phdr load address
  script.ld:1: nonconstant expression for phdr flags

What is only odd gets a word and goes ahead.

  $ lay_out 'HLL() SYSLIB(x) FLOAT MAP(x) ENTRY(nowhere) SECTIONS { .text 1 : ALIGN(4) { *(.a) } }' in.o 2>&1 | uniq
  script.ld:1 HLL ignored
  script.ld:1 SYSLIB ignored
  ld: warning: changing start of section .text by 3 bytes
  ld: warning: cannot find entry symbol nowhere; defaulting to 0000000000000004
  $ describe entry out
  4
