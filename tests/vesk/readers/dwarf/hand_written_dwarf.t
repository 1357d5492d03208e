DWARF that the compiler does not write, written here by hand: type units, an alternate file, a package file, and
damaged units.

  $ . "$TESTDIR/../../one_function.sh"
  $ psymbols() {
  >   sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex "file $PWD/$1" -ex "maintenance print psymbols $PWD/$1.ps" \
  >     2>&1 | sed "s#$PWD#/WORK#g"
  >   grep -e '^Partial symtab for' -e '`' "$1.ps" | sed 's/ (object 0x[0-9a-f]*)//'
  > }

A type unit holds one type, named by its signature, that a compilation unit refers to. Of two type units with one
signature the later is kept; type units without a line table form groups of their own.

  $ start_source typed <<'END'
  > 	.data
  > 	.global	a_shape
  > a_shape:	.word	1, 2
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x13		! DW_AT_language
  > 	.uleb128 0xb		! DW_FORM_data1
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x49		! DW_AT_type
  > 	.uleb128 0x20		! DW_FORM_ref_sig8
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19
  > 	.uleb128 0x2		! DW_AT_location
  > 	.uleb128 0x18		! DW_FORM_exprloc
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x41		! DW_TAG_type_unit
  > 	.byte 1
  > 	.uleb128 0x13
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.uleb128 4
  > 	.uleb128 0x13		! DW_TAG_structure_type
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0xb		! DW_AT_byte_size
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"typed.c"
  > 	.byte	0xc
  > 	.uleb128 2
  > 	.asciz	"a_shape"
  > 	.word	0x0000abcd, 0x00001234
  > 	.uleb128 5
  > 	.byte	3		! DW_OP_addr
  > 	.word	a_shape
  > 	.byte	0
  > .Lend:
  > 
  > 	.section	.debug_types
  > .Ltu1:	.word	.Ltu1_end - .Ltu1 - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.word	0x0000abcd, 0x00001234
  > 	.word	.Ltype1 - .Ltu1
  > 	.uleb128 3
  > 	.byte	0xc
  > .Ltype1:	.uleb128 4
  > 	.asciz	"shape"
  > 	.byte	8
  > 	.byte	0
  > .Ltu1_end:
  > .Ltu2:	.word	.Ltu2_end - .Ltu2 - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.word	0x0000abcd, 0x00001234
  > 	.word	.Ltype2 - .Ltu2
  > 	.uleb128 3
  > 	.byte	0xc
  > .Ltype2:	.uleb128 4
  > 	.asciz	"shape_again"
  > 	.byte	8
  > 	.byte	0
  > .Ltu2_end:
  > END
  $ link_start typed
  $ psymbols typed
  During symbol reading...debug type entry at offset 0x22 is duplicate to the entry at offset 0x0, signature 0xabcd00001234...
  Partial symtab for source file typed.c
      `a_shape', static, 0x40010008
      `shape_again', struct domain, type, 0x0
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/typed" -ex 'maintenance info psymtabs' | grep '{ psymtab' |
  >   sed 's/ ((struct.*//'
    { psymtab typed.c
    { psymtab 
    { psymtab <type_units_0>
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/typed" -ex "save vesk-index $PWD"
  $ od -A d -t u4 --endian=little -N 24 typed.vesk-index
  0000000          8         24         40         64
  0000016         64       8256
  0000024

A type offset must name an entry of its unit, past the header: one that points into the header is an error in the
header, as a bad length is, and the program's debugging information is not read.

  $ sed 's/\.word\t\.Ltype1 - \.Ltu1/.word\t0/' typed.s > offset_zero.s
  $ link_start offset_zero
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/offset_zero" -ex 'maintenance expand-symtabs' -ex 'ptype a_shape' \
  >   2>&1 | sed "s#$PWD#/WORK#g"
  Dwarf Error: bad type offset (0x0) in type unit header (offset 0x0) [in module /WORK/offset_zero]
  type = <data variable, no debug info>

An alternate file, named with its build ID by the program's ".gnu_debugaltlink" section, holds strings that the
program's units use. One whose build ID differs is not used. The index cannot be made for such a program.

  $ cat > alt.s <<'END'
  > 	.text
  > 	.global	other
  > other:	retl
  > 	 nop
  > 	.section	.debug_str,"MS",@progbits,1
  > 	.asciz	"padding"
  > .Lname:	.asciz	"from_the_alternate.c"
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.byte	0
  > .Lend:
  > 	.section	.debug_abbrev
  > 	.byte	0
  > END
  $ sparc-qel-elf-as alt.s -o alt.o && sparc-qel-elf-ld --build-id=0x0102030405060708 -Ttext 0x50000000 -e other -o alt.debug alt.o
  $ start_source with_alt <<'END'
  > 	.section	.gnu_debugaltlink
  > 	.asciz	"alt.debug"
  > 	.byte 1, 2, 3, 4, 5, 6, 7, 8
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 0
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x1f21		! DW_FORM_GNU_strp_alt
  > 	.uleb128 0x11
  > 	.uleb128 0x1
  > 	.uleb128 0x12
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.word	8
  > 	.word	start
  > 	.word	start + 8
  > .Lend:
  > END
  $ link_start with_alt
  $ psymbols with_alt
  Partial symtab for source file from_the_alternate.c
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/with_alt" -ex "save vesk-index $PWD" 2>&1 | sed "s#$PWD#/WORK#g"
  Error while writing index for `/WORK/with_alt': Cannot make an index when the file has an alternate debug file
  $ sed 's/7, 8$/7, 9/' with_alt.s > wrong_alt.s && link_start wrong_alt
  $ psymbols wrong_alt
  warning: File "/WORK/alt.debug" has a different build-id, file skipped
  could not find '.gnu_debugaltlink' file for /WORK/wrong_alt

A unit's reference in an alternate file is the alternate file's own: a sibling of an entry there is refused as an
absolute one, as the entries that the main file's units import from it are read.

  $ cat > shared_types.s <<'END'
  > 	.text
  > 	.global	other
  > other:	retl
  > 	 nop
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x3c		! DW_TAG_partial_unit
  > 	.byte 1
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x24		! DW_TAG_base_type
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x1		! DW_AT_sibling
  > 	.uleb128 0x13		! DW_FORM_ref4
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x24
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.byte 0
  > 	.section	.debug_info
  > .Lunit:	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.uleb128 2
  > 	.asciz	"first_shared"
  > 	.word	.Lnext - .Lunit
  > .Lnext:	.uleb128 3
  > 	.asciz	"second_shared"
  > 	.byte	0
  > .Lend:
  > END
  $ sparc-qel-elf-as shared_types.s -o shared_types.o &&
  >   sparc-qel-elf-ld --build-id=0x0807060504030201 -Ttext 0x50000000 -e other -o shared_types.debug shared_types.o
  $ start_source importing <<'END'
  > 	.section	.gnu_debugaltlink
  > 	.asciz	"shared_types.debug"
  > 	.byte 8, 7, 6, 5, 4, 3, 2, 1
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x3d		! DW_TAG_imported_unit
  > 	.byte 0
  > 	.uleb128 0x18		! DW_AT_import
  > 	.uleb128 0x1f20		! DW_FORM_GNU_ref_alt
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"importing.c"
  > 	.uleb128 2
  > 	.word	0
  > 	.byte	0
  > .Lend:
  > END
  $ link_start importing
  $ psymbols importing
  During symbol reading...ignoring absolute DW_AT_sibling...
  Partial symtab for source file 
      `first_shared', type, 0x0
      `second_shared', type, 0x0
  Partial symtab for source file importing.c

A four-byte size that is all ones is the compiler's mark for no size, told as the entries are first read.

  $ start_source unsized <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x13		! DW_TAG_structure_type
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0xb		! DW_AT_byte_size
  > 	.uleb128 0x6		! DW_FORM_data4
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"unsized.c"
  > 	.uleb128 2
  > 	.asciz	"unsized"
  > 	.word	0xffffffff
  > 	.byte	0
  > .Lend:
  > END
  $ link_start unsized
  $ psymbols unsized
  During symbol reading...Suspicious DW_AT_byte_size value treated as zero instead of 0xffffffff...
  Partial symtab for source file unsized.c
      `unsized', struct domain, type, 0x0

A package file beside the program holds the entries of its split units, found through the package's index of
units (here of version 2).

  $ start_source packaged <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 0
  > 	.uleb128 0x2130		! DW_AT_GNU_dwo_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x2131		! DW_AT_GNU_dwo_id
  > 	.uleb128 0x7		! DW_FORM_data8
  > 	.uleb128 0x11
  > 	.uleb128 0x1
  > 	.uleb128 0x12
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"packaged.dwo"
  > 	.word	0x11223344, 0x55667788
  > 	.word	start
  > 	.word	start + 8
  > .Lend:
  > END
  $ cat > package.s <<'END'
  > 	.section	.debug_abbrev.dwo
  > .Labbrev:
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x1f02		! DW_FORM_GNU_str_index
  > 	.uleb128 0x2131		! DW_AT_GNU_dwo_id
  > 	.uleb128 0x7
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19
  > 	.uleb128 0x11
  > 	.uleb128 0x1
  > 	.uleb128 0x12
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.byte 0
  > .Labbrev_end:
  > 
  > 	.section	.debug_info.dwo
  > .Linfo:	.word	.Linfo_end - .Linfo - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.uleb128 0
  > 	.word	0x11223344, 0x55667788
  > 	.uleb128 2
  > 	.asciz	"packaged"
  > 	.word	0x40000000
  > 	.word	0x40000008
  > 	.byte	0
  > .Linfo_end:
  > 
  > 	.section	.debug_str.dwo
  > .Lname:	.asciz	"from_the_package.c"
  > 
  > 	.section	.debug_str_offsets.dwo
  > .Loffsets:
  > 	.word	0
  > .Loffsets_end:
  > 
  > 	.section	.debug_cu_index
  > 	.word	2, 3, 1, 2
  > 	.word	0x11223344, 0x55667788, 0, 0
  > 	.word	1, 0
  > 	.word	1, 3, 6
  > 	.word	0, 0, 0
  > 	.word	.Linfo_end - .Linfo, .Labbrev_end - .Labbrev, .Loffsets_end - .Loffsets
  > END
  $ link_start packaged && sparc-qel-elf-as package.s -o packaged.dwp
  $ psymbols packaged
  Partial symtab for source file from_the_package.c
      `packaged', function, 0x40000000

A reference into the last unit finds its entry there; one past the last unit's end is refused.

  $ start_source spec <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram, a definition
  > 	.byte 0
  > 	.uleb128 0x47		! DW_AT_specification
  > 	.uleb128 0x10		! DW_FORM_ref_addr
  > 	.uleb128 0x11		! DW_AT_low_pc
  > 	.uleb128 0x1
  > 	.uleb128 0x12		! DW_AT_high_pc
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x2e		! DW_TAG_subprogram, a declaration
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19		! DW_FORM_flag_present
  > 	.uleb128 0x3c		! DW_AT_declaration
  > 	.uleb128 0x19
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > .Lcu1:	.word	.Lcu1_end - .Lcu1 - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"first.c"
  > 	.uleb128 2
  > 	.word	TARGET
  > 	.word	start
  > 	.word	start + 8
  > 	.byte	0
  > .Lcu1_end:
  > .Lcu2:	.word	.Lcu2_end - .Lcu2 - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"second.c"
  > .Ldecl:	.uleb128 3
  > 	.asciz	"in_second"
  > 	.byte	0
  > .Lcu2_end:
  > END
  $ sed 's/TARGET/.Ldecl/' spec.s > inside.s && link_start inside
  $ psymbols inside
  Partial symtab for source file second.c
  Partial symtab for source file first.c
      `in_second', function, 0x40000000
  $ sed 's/TARGET/.Lcu2_end+4/' spec.s > beyond.s && link_start beyond
  $ psymbols beyond
  invalid dwarf2 offset 71

A scope that an entry takes from a unit its specification leads to is kept with the entry, and stays good after that
unit is let go and read again: the enumerators of colour, defined in b.cc and declared in c.cc, are named in the scope
of the declaration when a.cc, and later d.cc, refer to them.

  $ start_source scopes <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x13		! DW_AT_language
  > 	.uleb128 0xb		! DW_FORM_data1
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x39		! DW_TAG_namespace
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x4		! DW_TAG_enumeration_type, declared
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3c		! DW_AT_declaration
  > 	.uleb128 0x19		! DW_FORM_flag_present
  > 	.byte 0, 0
  > 	.uleb128 4
  > 	.uleb128 0x4		! DW_TAG_enumeration_type, defined
  > 	.byte 1
  > 	.uleb128 0x47		! DW_AT_specification
  > 	.uleb128 0x10		! DW_FORM_ref_addr
  > 	.uleb128 0xb		! DW_AT_byte_size
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.uleb128 5
  > 	.uleb128 0x28		! DW_TAG_enumerator
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x1c		! DW_AT_const_value
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.uleb128 6
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 0
  > 	.uleb128 0x47		! DW_AT_specification
  > 	.uleb128 0x10		! DW_FORM_ref_addr
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19
  > 	.uleb128 0x11		! DW_AT_low_pc
  > 	.uleb128 0x1
  > 	.uleb128 0x12		! DW_AT_high_pc
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.uleb128 7
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3f
  > 	.uleb128 0x19
  > 	.uleb128 0x3c
  > 	.uleb128 0x19
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > .La:	.word	.La_end - .La - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"a.cc"
  > 	.byte	4
  > 	.uleb128 6
  > 	.word	.Lred
  > 	.word	start
  > 	.word	start + 4
  > 	.byte	0
  > .La_end:
  > .Lc:	.word	.Lc_end - .Lc - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"c.cc"
  > 	.byte	4
  > 	.uleb128 2
  > 	.asciz	"first_space"
  > 	.uleb128 2
  > 	.asciz	"second_space"
  > .Ldecl:	.uleb128 3
  > 	.asciz	"colour"
  > 	.byte	0
  > 	.byte	0
  > 	.byte	0
  > 	.byte	0
  > .Lc_end:
  > .Ld:	.word	.Ld_end - .Ld - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"d.cc"
  > 	.byte	4
  > 	.rept	4
  > 	.uleb128 7
  > 	.asciz	"declared_elsewhere"
  > 	.endr
  > 	.uleb128 6
  > 	.word	.Lgreen
  > 	.word	start + 4
  > 	.word	start + 8
  > 	.byte	0
  > .Ld_end:
  > .Lb:	.word	.Lb_end - .Lb - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"b.cc"
  > 	.byte	4
  > 	.uleb128 4
  > 	.word	.Ldecl
  > 	.byte	4
  > .Lred:	.uleb128 5
  > 	.asciz	"red"
  > 	.byte	0
  > .Lgreen:	.uleb128 5
  > 	.asciz	"green"
  > 	.byte	1
  > 	.byte	0
  > 	.byte	0
  > .Lb_end:
  > END
  $ link_start scopes
  $ psymbols scopes | grep green
      `first_space::second_space::green', constant int, 0x0
      `first_space::second_space::green', function, 0x40000004

A value that the section's end cuts short is refused, and the file is left without partial symbol tables.

  $ start_source cut <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x11		! DW_AT_low_pc
  > 	.uleb128 0x1		! DW_FORM_addr
  > 	.uleb128 0x12		! DW_AT_high_pc
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"cut.c"
  > 	.word	start
  > 	.word	start + 8
  > 	.uleb128 2
  > 	.ascii	"no_end"
  > .Lend:
  > END
  $ link_start cut
  $ psymbols cut
  Dwarf Error: debug info runs off end of .debug_info section [in module /WORK/cut]

So is a block that claims more bytes than the section holds, and a number whose last byte is missing.

  $ sed -e '/DW_TAG_subprogram/,/DW_FORM_string/s/0x8[[:space:]]*! DW_FORM_string/0x4/' \
  >   -e 's/\.ascii[[:space:]]*"no_end"/.word 0x7fffffff/' cut.s > block.s
  $ link_start block && psymbols block
  Dwarf Error: debug info runs off end of .debug_info section [in module /WORK/block]
  $ sed -e '/DW_TAG_subprogram/,/DW_FORM_string/s/0x8[[:space:]]*! DW_FORM_string/0xf/' \
  >   -e 's/\.ascii[[:space:]]*"no_end"/.byte 0x80, 0x80/' cut.s > number.s
  $ link_start number && psymbols number
  Dwarf Error: debug info runs off end of .debug_info section [in module /WORK/number]

Expanding a unit reads each string of ".debug_str" that its entries name: one that starts past the section's last NUL
runs off its end, while one that ends at that NUL, and an empty one, are read.

  $ cat > strings.s <<'END'
  > 	.text
  > 	.global	start
  > 	.type	start, #function
  > start:	retl
  > 	 nop
  > 	.size	start, .-start
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x11		! DW_AT_low_pc
  > 	.uleb128 0x1		! DW_FORM_addr
  > 	.uleb128 0x12		! DW_AT_high_pc
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x11
  > 	.uleb128 0x1
  > 	.uleb128 0x12
  > 	.uleb128 0x1
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0xe		! DW_FORM_strp
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_str
  > 	.byte	0x61, 0x62, 0x63, 0, 0x64, 0x65, 0x66
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"strings.c"
  > 	.word	start
  > 	.word	start + 8
  > 	.uleb128 2
  > 	.asciz	"start"
  > 	.word	start
  > 	.word	start + 8
  > 	.uleb128 3
  > 	.word	NAME
  > 	.byte	0
  > 	.byte	0
  > .Lend:
  > END
  $ for name in 0 3 4; do
  >   sed "s/NAME/$name/" strings.s > strings$name.s && link_start strings$name
  >   sparc-qel-elf-vesk -nx -q -batch -readnow -ex "file $PWD/strings$name" -ex 'info scope start' 2>&1 |
  >     sed "s#$PWD#/WORK#g"
  > done
  Scope for start:
  Symbol abc is optimized out.
  Scope for start contains no locals or arguments.
  DW_FORM_strp pointing outside of .debug_str section [in module /WORK/strings4]
  No symbol table is loaded.  Use the "file" command.

A partial unit that a compilation unit imports gets a table of its own, which the importer depends on; its symbols
are its own, not the importer's.

  $ start_source imports <<'END'
  > 	.data
  > own:	.word	1
  > shared:	.word	2
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x3c		! DW_TAG_partial_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19
  > 	.uleb128 0x2		! DW_AT_location
  > 	.uleb128 0x18		! DW_FORM_exprloc
  > 	.byte 0, 0
  > 	.uleb128 4
  > 	.uleb128 0x3d		! DW_TAG_imported_unit
  > 	.byte 0
  > 	.uleb128 0x18		! DW_AT_import
  > 	.uleb128 0x10		! DW_FORM_ref_addr
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > .Lcu1:	.word	.Lcu1_end - .Lcu1 - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"importer.c"
  > 	.uleb128 4
  > 	.word	.Lpu
  > 	.uleb128 3
  > 	.asciz	"own"
  > 	.uleb128 5
  > 	.byte	3
  > 	.word	own
  > 	.byte	0
  > .Lcu1_end:
  > .Lpu:	.word	.Lpu_end - .Lpu - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 2
  > 	.asciz	"shared.h"
  > 	.uleb128 3
  > 	.asciz	"shared_var"
  > 	.uleb128 5
  > 	.byte	3
  > 	.word	shared
  > 	.byte	0
  > .Lpu_end:
  > END
  $ link_start imports
  $ psymbols imports
  Partial symtab for source file shared.h
      `shared_var', static, 0x4001000c
  Partial symtab for source file importer.c
      `own', static, 0x40010008
  $ grep Depends imports.ps
    Depends on 0 other partial symtabs.
    Depends on 1 other partial symtabs.

A chain of a hundred thousand specifications, which only damaged DWARF holds, ends with a complaint.

  $ python3 - > chain.s <<'END'
  > n = 100000
  > print("\t.text\n\t.global\tstart\nstart:\tretl\n\t nop")
  > print("\t.section\t.debug_abbrev")
  > for line in ("1 0x11 1 0x3 0x8 0 0", "2 0x2e 0 0x47 0x13 0x11 0x1 0x12 0x1 0 0", "3 0x2e 0 0x47 0x13 0 0",
  >              "4 0x2e 0 0x3 0x8 0 0", "0"):
  >     print("".join(f"\t.uleb128 {word}\n" for word in line.split()), end="")
  > print("\t.section\t.debug_info\n.Lcu:\t.word\t.Lend - .Lcu - 4\n\t.half\t4\n\t.word\t0\n\t.byte\t4")
  > print("\t.uleb128 1\n\t.asciz\t\"chain.c\"\n\t.uleb128 2\n\t.word\t.L0 - .Lcu\n\t.word\tstart, start + 8")
  > for i in range(n):
  >     print(f".L{i}:\t.uleb128 3\n\t.word\t.L{i + 1} - .Lcu")
  > print(f".L{n}:\t.uleb128 4\n\t.asciz\t\"deep\"\n\t.byte\t0\n.Lend:")
  > END
  $ link_start chain
  $ psymbols chain | sed -e 's/\.\.\./\n/g' | sed -e 's/ at DIE 0x[0-9a-f]*//' -e '/^$/d' | sort | uniq -c
       10 DW_AT_specification chain too long [in module /WORK/chain]
        1 During symbol reading
        1 Partial symtab for source file chain.c

A type unit's entry that damaged DWARF puts inside a compilation unit is a complaint, and the unit is still read.

  $ start_source stray <<'END'
  > 	.data
  > 	.global	after
  > after:	.word	7
  > 	.section	.debug_abbrev
  > 	.byte	1, 0x11, 1, 0x03, 0x08, 0x13, 0x0b, 0x11, 0x01, 0x12, 0x01, 0, 0
  > 	.byte	2, 0x41, 0, 0x13, 0x0b, 0, 0	! DW_TAG_type_unit
  > 	.byte	3, 0x24, 0, 0x03, 0x08, 0x3e, 0x0b, 0x0b, 0x0b, 0, 0
  > 	.byte	4, 0x34, 0, 0x03, 0x08, 0x49, 0x13, 0x3f, 0x19, 0x02, 0x0a, 0, 0
  > 	.byte	0
  > 	.section	.debug_info
  > .Lcu:	.word	.Lcu_end - .Lcu - 4
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"stray.c"
  > 	.byte	0x0c
  > 	.word	start, start + 8
  > 	.uleb128 2
  > 	.byte	0x0c
  > .Lint:	.uleb128 3
  > 	.asciz	"int"
  > 	.byte	5, 4
  > 	.uleb128 4
  > 	.asciz	"after"
  > 	.word	.Lint - .Lcu
  > 	.byte	5, 0x03
  > 	.word	after
  > 	.byte	0
  > .Lcu_end:
  > END
  $ link_start stray
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex "file $PWD/stray" -ex 'maintenance expand-symtabs' \
  >   -ex 'info variables after' 2>&1 | sed "s#$PWD#/WORK#g"
  During symbol reading, unexpected tag 'DW_TAG_type_unit' in DIE at 0x1d [in module /WORK/stray].
  All variables matching regular expression "after":
  
  File stray.c:
  int after;

So is a compilation unit's entry inside a type unit.

  $ sed 's/^\.Ltype2:/	.uleb128 1\n	.asciz	"inner.c"\n	.byte	0xc, 0\n.Ltype2:/' typed.s > inner.s && link_start inner
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex "file $PWD/inner" -ex 'maintenance expand-symtabs' \
  >   -ex 'ptype struct shape_again' 2>&1 | sed "s#$PWD#/WORK#g"
  During symbol reading...debug type entry at offset 0x22 is duplicate to the entry at offset 0x0, signature 0xabcd00001234...
  During symbol reading, unexpected tag 'DW_TAG_compile_unit' in DIE at 0x3b [in module /WORK/inner].
  type = struct shape_again {
      <no data fields>
  }

A header that some of a unit's code comes from gets a table of its own, which depends on the unit's; a header that
the line table lists but no row names gets none.

  $ cat > lines.s <<'END'
  > 	.text
  > 	.global	start
  > 	.type	start, #function
  > start:	retl
  > 	 nop
  > 	.size	start, .-start
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 0
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.uleb128 0x10		! DW_AT_stmt_list
  > 	.uleb128 0x6		! DW_FORM_data4
  > 	.uleb128 0x11		! DW_AT_low_pc
  > 	.uleb128 0x1		! DW_FORM_addr
  > 	.uleb128 0x12		! DW_AT_high_pc
  > 	.uleb128 0x1		! DW_FORM_addr
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	2
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"lines.c"
  > 	.word	0
  > 	.word	start
  > 	.word	start + 8
  > .Lend:
  > 
  > 	.section	.debug_line
  > 	.word	.Lline_end - .Lline_start
  > .Lline_start:
  > 	.half	2
  > 	.word	.Lprogram - .Lheader
  > .Lheader:
  > 	.byte	4, 1, -5, 14, 13	! instruction length, is_stmt, line base and range, opcode base
  > 	.byte	0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1
  > 	.byte	0			! no directories
  > 	.asciz	"lines.c"
  > 	.byte	0, 0, 0
  > 	.asciz	"inline.h"
  > 	.byte	0, 0, 0
  > 	.asciz	"unused.h"
  > 	.byte	0, 0, 0
  > 	.byte	0
  > .Lprogram:
  > 	.byte	0, 5, 2			! DW_LNE_set_address
  > 	.word	start
  > 	.byte	0x14			! a row of lines.c
  > 	.byte	4, 2			! DW_LNS_set_file inline.h
  > 	.byte	0x21			! a row of inline.h
  > 	.byte	2, 1			! DW_LNS_advance_pc
  > 	.byte	0, 1, 1			! DW_LNE_end_sequence
  > .Lline_end:
  > END
  $ link_start lines && psymbols lines
  Partial symtab for source file inline.h
  Partial symtab for source file lines.c

Rows that name a file the table lacks are passed over with a complaint, and a file that the program itself defines
gets a table of its own when rows name it.

  $ sed -e 's/^\t\.byte\t4, 2\t\t\t! DW_LNS_set_file inline.h/\t.byte\t4, 7\n\t.byte\t0x21\n\t.byte\t0, 14, 3\n\t.asciz\t"defined.h"\n\t.byte\t0, 0, 0\n\t.byte\t4, 4/' lines.s > defined.s
  $ link_start defined && psymbols defined
  During symbol reading....debug_line section has line data without a file....debug_line section has line data without a file...
  Partial symtab for source file defined.h
  Partial symtab for source file lines.c

A line advanced below the first wraps around: the code of that row has no line that can be known, with a complaint,
and no breakpoint or lookup shows a line below 1; the next row keeps its line.

  $ sed -e 's/^\t\.byte\t0x14\t\t\t! a row of lines.c/\t.byte\t3, 0x79, 1/' \
  >   -e 's/^\t\.byte\t4, 2\t\t\t! DW_LNS_set_file inline.h/\t.byte\t3, 12, 2, 1, 1/' lines.s > below.s
  $ link_start below && sparc-qel-elf-vesk -nx -q -batch -ex 'set complaints 10' -ex "file $PWD/below" \
  >   -ex 'info line *start' -ex 'info line *start+4' -ex 'break *start' 2>&1 | sed "s#$PWD#/WORK#g"
  During symbol reading, .debug_line section has a row of line -6, before the first line.
  No line number information available for address 0x40000000 <start>
  Line 6 of "lines.c" starts at address 0x40000004 <start+4> and ends at 0x40000008.
  Breakpoint 1 at 0x40000000

An entry that names an abbreviation the table lacks is an error even where partial reading passes over it, below a
function; no table is kept.

  $ cat > missing.s <<'END'
  > 	.text
  > 	.global	start
  > 	.type	start, #function
  > start:	retl
  > 	 nop
  > 	.size	start, .-start
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	2
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"missing.c"
  > 	.uleb128 2
  > 	.asciz	"start"
  > 	.uleb128 9		! no such abbreviation
  > 	.byte	0
  > 	.byte	0
  > .Lend:
  > END
  $ link_start missing && psymbols missing
  Dwarf Error: Could not find abbrev number 9 [in module /WORK/missing]

The entries below a function that partial reading passes over are measured without being read, whatever their
forms: the variable after them is found where it is. A value there that claims more bytes than the unit holds, or a
form that no reader knows, is still an error.

  $ start_source passed <<'END'
  > 	.data
  > 	.global	after
  > after:	.word	1
  > 
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3		! DW_AT_name
  > 	.uleb128 0x8		! DW_FORM_string
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x2e		! DW_TAG_subprogram
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x5		! DW_TAG_formal_parameter
  > 	.byte 0
  > 	.uleb128 0x2		! DW_AT_location
  > 	.uleb128 0x18		! DW_FORM_exprloc
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x1c		! DW_AT_const_value
  > 	.uleb128 0xa		! DW_FORM_block1
  > 	.uleb128 0x3b		! DW_AT_decl_line
  > 	.uleb128 0xd		! DW_FORM_sdata
  > 	.uleb128 0x3a		! DW_AT_decl_file
  > 	.uleb128 0xf		! DW_FORM_udata
  > 	.uleb128 0x49		! DW_AT_type
  > 	.uleb128 0x10		! DW_FORM_ref_addr
  > 	.byte 0, 0
  > 	.uleb128 4
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19		! DW_FORM_flag_present
  > 	.uleb128 0x2
  > 	.uleb128 0x18
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > 	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"passed.c"
  > 	.uleb128 2
  > 	.asciz	"start"
  > 	.uleb128 3
  > 	.uleb128 3		! an expression of three bytes
  > 	.byte	0x91, 0x80, 0x7f
  > 	.asciz	"count"
  > 	.byte	2, 0xff, 0xff	! a block of two bytes
  > 	.byte	0x7f		! -1
  > 	.byte	0x81, 0x01	! 129
  > 	.word	0		! the unit's first byte: never followed
  > 	.byte	0
  > 	.uleb128 4
  > 	.asciz	"after"
  > 	.uleb128 5
  > 	.byte	3
  > 	.word	after
  > 	.byte	0
  > .Lend:
  > END
  $ link_start passed && psymbols passed
  Partial symtab for source file passed.c
      `after', static, 0x* (glob)
  $ sed 's/\.uleb128 3\t\t! an expression of three bytes/.uleb128 0x7fff/' passed.s > long.s
  $ link_start long && psymbols long
  Dwarf Error: debug info runs off end of .debug_info section [in module /WORK/long]
  $ sed 's/\.uleb128 0xd\t\t! DW_FORM_sdata/.uleb128 0x7e/' passed.s > unknown.s
  $ link_start unknown && psymbols unknown
  Dwarf Error: Cannot handle DW_FORM_<unknown> in DWARF reader [in module /WORK/unknown]

A unit whose first entry is the null entry holds nothing: an index that names it for an address expands no table
there, and the address is looked up as if the program had no debugging information for it.

  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/lines" -ex "save vesk-index $PWD"
  $ sed '/^\t\.section\t\.debug_info$/,/^\.Lend:$/s/^\t\.uleb128 1$/\t.uleb128 0/' lines.s > nulled.s
  $ link_start nulled
  $ sparc-qel-elf-trasker --add-section .vesk_index=lines.vesk-index nulled nulled-indexed
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/nulled-indexed" -ex 'maintenance print objfiles' | grep vesk_index
  .vesk_index: version 8
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/nulled-indexed" -ex 'info line start' -ex 'info line start' \
  >   -ex 'maintenance expand-symtabs' -ex 'maintenance info symtabs' -ex 'print 6 * 7' 2>&1 | sed "s#$PWD#/WORK#g"
  No line number information available for address 0x40000000 <start>
  No line number information available for address 0x40000000 <start>
  $1 = 42

A typed constant of a location names its type by the offset of an entry of the unit. The type is found whether the
unit is still held when the value is computed, as it is after it was just read, or was let go at once.

  $ start_source typedconst <<'END'
  > 	.section	.debug_abbrev
  > 	.uleb128 1
  > 	.uleb128 0x11		! DW_TAG_compile_unit
  > 	.byte 1
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x13		! DW_AT_language
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.uleb128 2
  > 	.uleb128 0x24		! DW_TAG_base_type
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0xb		! DW_AT_byte_size
  > 	.uleb128 0xb
  > 	.uleb128 0x3e		! DW_AT_encoding
  > 	.uleb128 0xb
  > 	.byte 0, 0
  > 	.uleb128 3
  > 	.uleb128 0x34		! DW_TAG_variable
  > 	.byte 0
  > 	.uleb128 0x3
  > 	.uleb128 0x8
  > 	.uleb128 0x49		! DW_AT_type
  > 	.uleb128 0x13		! DW_FORM_ref4
  > 	.uleb128 0x3f		! DW_AT_external
  > 	.uleb128 0x19
  > 	.uleb128 0x2		! DW_AT_location
  > 	.uleb128 0x18		! DW_FORM_exprloc
  > 	.byte 0, 0
  > 	.byte 0
  > 
  > 	.section	.debug_info
  > .Lcu:	.word	.Lend - .Lstart
  > .Lstart:
  > 	.half	4
  > 	.word	0
  > 	.byte	4
  > 	.uleb128 1
  > 	.asciz	"typedconst.c"
  > 	.byte	0xc
  > .Lint:	.uleb128 2
  > 	.asciz	"int"
  > 	.byte	4, 5
  > 	.uleb128 3
  > 	.asciz	"v"
  > 	.word	.Lint - .Lcu
  > 	.uleb128 .Lexpr_end - .Lexpr
  > .Lexpr:	.byte	0xf4		! DW_OP_GNU_const_type
  > 	.uleb128 .Lint - .Lcu
  > 	.byte	4
  > 	.word	42
  > 	.byte	0x9f		! DW_OP_stack_value
  > .Lexpr_end:
  > 	.byte	0
  > .Lend:
  > END
  $ link_start typedconst
  $ for age in 5 0; do
  >   sparc-qel-elf-vesk -nx -q -batch -ex "maintenance set dwarf max-cache-age $age" -ex "file $PWD/typedconst" \
  >     -ex 'maintenance expand-symtabs' -ex 'print v' -ex 'print v + 1' 2>&1
  > done
  $1 = 42
  $2 = 43
  $1 = 42
  $2 = 43
