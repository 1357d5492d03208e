  $ . "$TESTDIR/../setup.sh"
  $ cat > macros.s <<'END'
  > .macro unit version=4, abbrev=0, size=4
  >   .uaword 9f - 8f; 8: .uahalf \version; .uaword \abbrev; .byte \size
  > .endm
  > END
  $ with_macros() { cat macros.s - | show "$@"; }

Every form, and the attributes whose values have a meaning.

  $ with_macros -Wi <<'END'
  > .section .debug_abbrev; .byte 1,0x11,0, 0x13,5, 0x13,5, 0x3e,0x16, 0x20,0xb, 0x32,0xb, 0x17,0xb, 0x4c,0xb, 0x42,0xb
  > .byte 0x36,0xb, 9,0xd, 3,8, 3,0xe, 0x1c,7, 0x49,0x14, 0x49,0x20, 0x49,0x10, 0x18,0x11, 0x18,0x15, 0x38,6, 2,3, 0x2f,9
  > .byte 0x81,0x40,0xa0,0x3e, 0x7f,0xa1,0x3e, 0x3f,0x19, 0,0,0
  > .section .debug_info; unit 3; .byte 1; .uahalf 0x8001, 0x9000; .byte 0x16,0xb,8, 3, 2, 3, 2, 1, 0x40, -1&0x7f
  > .asciz "name"; .uaword 9, 1,2, 0,11, 3,4, 11; .byte 11, 0x7f; .uaword 8; .byte 0,2,0x91,0x7c, 1,0x35; .uaword 5, 6; 9:
  > .section .debug_str; .asciz "x"
  > END
  Contents of the .debug_info section:
    Compilation Unit @ offset 0x0:
     Length:        0x4f (32-bit)
     Version:       3
     Abbrev Offset: 0x0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <c>   DW_AT_language    : 32769|(MIPS assembler)
      <e>   DW_AT_language    : 36864|(implementation defined: 9000)
      <10>   DW_AT_encoding    : DW_FORM_indirect DW_FORM_data1 8|(unsigned char)
      <13>   DW_AT_inline      : 3|(declared as inline and inlined)
      <14>   DW_AT_accessibility: 2|(protected)
      <15>   DW_AT_visibility  : 3|(qualified)
      <16>   DW_AT_virtuality  : 2|(pure_virtual)
      <17>   DW_AT_identifier_case: 1|(up_case)
      <18>   DW_AT_calling_convention: 64|(user defined)
      <19>   DW_AT_ordering    : -1|(undefined)
      <1a>   DW_AT_name        : name
      <1f>   DW_AT_name        :sparc-qel-elf-feyl: Warning: DW_FORM_strp offset too big: 9
   (indirect string, offset: 0x9): <offset is too big>
      <23>   DW_AT_const_value : 0x100000002
      <2b>   DW_AT_type        : 0xb
      <33>   DW_AT_type        : signature: 0x300000004
      <3b>   DW_AT_type        : <0xb>
      <3f>   DW_AT_import      : <0xb>|[Abbrev Number: 1 (DW_TAG_compile_unit)]
      <40>   DW_AT_import      : <0x7f>sparc-qel-elf-feyl: Warning: Offset 7f used as value for DW_AT_import attribute of DIE at offset 40 is too big.
      <41>   DW_AT_data_member_location: 0x8 (location list)
      <45>   DW_AT_location    : 2 byte block: 91 7c |(DW_OP_fbreg: -4) [without DW_AT_frame_base]
      <49>   DW_AT_upper_bound : 1 byte block: 35 |(DW_OP_lit5)
      <4b>   DW_AT_MIPS_fde or DW_AT_HP_unmodifiable: <alt 0x5>
      <4f>   Unknown AT value: 7f: (alt indirect string, offset: 0x6)
      <53>   DW_AT_external    : 1

A form may name a form that names another, as far as the section goes.

  $ with_macros -Wi <<'END' | tail -1 | tee entry | sed 's/\( DW_FORM_indirect\)\{1,\}/ .../'
  > .section .debug_abbrev; .byte 1,0x34,0, 3,0x16, 0,0,0
  > .section .debug_info; unit; .byte 1; .rept 100000; .byte 0x16; .endr; .byte 8; .asciz "x"; 9:
  > END
      <c>   DW_AT_name        : ... DW_FORM_string x
  $ grep -o DW_FORM_indirect entry | wc -l
  100000

Location expressions.

  $ expression() {
  >   printf '.section .debug_abbrev; .byte 1,0x34,0,2,0x18,0,0,0\n.section .debug_info; unit; 9: unit; .byte 1; .uleb128 9f-7f; 7: %s; 9:\n' "$1" |
  >     with_macros -Wi | sed -n -e 's/.*Warning: //p' -e 's/.*|//p'
  > }
  $ expression '.byte 3,0,0,1,0, 9,0xff, 0xb,0xff,0xfe, 0xc,0xff,0,0,0, 0xf,0xff,0xff,0xff,0xff,0,0,0,2, 0x10,0x80,1, 0x11,0x7f'
  (DW_OP_addr: 100; DW_OP_const1s: -1; DW_OP_const2s: -2; DW_OP_const4u: 4278190080; DW_OP_const8s: -1 2; DW_OP_constu: 128; DW_OP_consts: -1)
  $ expression '.byte 0x4f, 0x7e,0x78, 0x90,40, 0x92,40,4, 0x28,0xff,0xfd, 0x9d,8,16, 0x9e,2,0xa,0xb, 0x98,0x80,0, 0x9a,0,0,0,9, 0x9f'
  (DW_OP_lit31; DW_OP_breg14 (r14): -8; DW_OP_regx: 40 (r40); DW_OP_bregx: 40 (r40) 4; DW_OP_bra: -3; DW_OP_bit_piece: size: 8 offset: 16 ; DW_OP_implicit_value 2 byte block: a b ; DW_OP_call2: <0x800b>; DW_OP_call_ref: <0x9>; DW_OP_stack_value)
  $ expression '.byte 0x99,0xff,0xff,0xff,0xf0, 0xe,0,0,0,1,0,0,0,2, 0x94,8, 0x95'
  (DW_OP_call4: <0xfffffffb>; DW_OP_const8u: 1 2; DW_OP_deref_size: 8; DW_OP_xderef_size: 0)
  $ expression '.byte 0xe0, 0xf1,3,0,0,1,0, 0xf2,0,0,0,9,1, 0xf4,1,1,7, 0xf5,8,1, 0xf6,4,1, 0xf7,0, 0xf9,1, 0xfa,0,0,0,1, 0xfb,2'
  (DW_OP_GNU_push_tls_address or DW_OP_HP_unknown; DW_OP_GNU_encoded_addr: fmt:03 addr:00000100 ; DW_OP_GNU_implicit_pointer: <0x9> 1; DW_OP_GNU_const_type: <0xc>  1 byte block: 7 ; DW_OP_GNU_regval_type: 8 (r8) <0xc>; DW_OP_GNU_deref_type: 4 <0xc>; DW_OP_GNU_convert <0x0>; DW_OP_GNU_reinterpret <0xc>; DW_OP_GNU_parameter_ref: <0xc>; DW_OP_GNU_addr_index <0x2>)
  $ expression '.byte 0xf3,9,0x91,4'; expression '.byte 6,0xe7,6'; expression '.byte 4'; expression '.byte 0xc,1,2'
  (DW_OP_GNU_entry_value: (DW_OP_fbreg: 4)) [without DW_AT_frame_base]
  (DW_OP_deref; (User defined location op))
  ((Unknown location op))
  (DW_OP_const4u: 258)
  $ expression '.rept 30000; .byte 0xf3,0xff,0xff,0x7f; .endr' | head -1
  Location expression is nested too deeply

A tree can be cut at a depth, or entered at an offset. Zeros behind the last unit are padding.

  $ with_macros -Wai <<'END'
  > .section .debug_abbrev; .byte 1,0x11,1,0,0, 7,0x2e,1,0,0, 3,0x34,0,0,0, 0
  > .section .debug_info; unit; .byte 1, 7,3,3,0, 7,0, 0, 0,0; 9:
  > END
  Contents of the .debug_abbrev section:
    Number TAG (0x0)
     1      DW_TAG_compile_unit    [has children]
      DW_AT value: 0     DW_FORM value: 0
     7      DW_TAG_subprogram    [has children]
      DW_AT value: 0     DW_FORM value: 0
     3      DW_TAG_variable    [no children]
      DW_AT value: 0     DW_FORM value: 0
  Contents of the .debug_info section:
    Compilation Unit @ offset 0x0:
     Length:        0x11 (32-bit)
     Version:       4
     Abbrev Offset: 0x0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
   <1><c>: Abbrev Number: 7 (DW_TAG_subprogram)
   <2><d>: Abbrev Number: 3 (DW_TAG_variable)
   <2><e>: Abbrev Number: 3 (DW_TAG_variable)
   <2><f>: Abbrev Number: 0
   <1><10>: Abbrev Number: 7 (DW_TAG_subprogram)
   <2><11>: Abbrev Number: 0
   <1><12>: Abbrev Number: 0
  $ brief -Wi --dwarf-depth=1 t.o | grep '^ <'; brief -Wi --dwarf-start=0xd t.o
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
   <1><c>: ...
   <2><d>: Abbrev Number: 3 (DW_TAG_variable)
   <2><e>: Abbrev Number: 3 (DW_TAG_variable)
   <2><f>: Abbrev Number: 0

Each section of a name is shown for itself: type units, 64-bit units, and those of traces.

  $ with_macros --dwarf=info,trace_info <<'END' | grep -v -e Version -e 'Abbrev Offset' -e Pointer
  > .section .debug_abbrev; .byte 1,0x41,0,0,0,0
  > .section .trace_abbrev; .byte 1,0x34,0,0,0,0
  > .section .debug_types; unit; .uaword 1,2, 23; .byte 1; 9:
  > .section .debug_info; .uaword -1, 0,12; .uahalf 4; .uaword 0,0; .byte 4, 1
  > .section .gnu.linkonce.wi.x; unit; .byte 1; 9:
  > .section .trace_info; unit; .byte 1; 9:
  > END
  Contents of the .debug_types section:
    Compilation Unit @ offset 0x0:
     Length:        0x14 (32-bit)
     Signature:     0x100000002
     Type Offset:   0x17
   <0><17>: Abbrev Number: 1 (DW_TAG_type_unit)
  Contents of the .debug_info section:
    Compilation Unit @ offset 0x0:
     Length:        0xc (64-bit)
   <0><17>: Abbrev Number: 1 (DW_TAG_type_unit)
  Contents of the .debug_info section:
    Compilation Unit @ offset 0x0:
     Length:        0x8 (32-bit)
   <0><b>: Abbrev Number: 1 (DW_TAG_type_unit)
  Contents of the .trace_info section:
    Compilation Unit @ offset 0x0:
     Length:        0x8 (32-bit)
   <0><b>: Abbrev Number: 1 (DW_TAG_variable)

Damage is warned of, and the status stays 0.

  $ with_macros -Wi <<'END' | grep -e Warning -e Error
  > .section .debug_abbrev; .byte 1,0x34,0,0,0, 2,0x34,0,2,0xa,3,0x7f,0,0, 0
  > .section .debug_info; unit 5; 9: unit 4,99,1; 9: unit; .byte 0,0,0,0,1; 9: unit; .byte 2,9,0; 9:
  > .section .gnu.linkonce.wi.a; unit; .byte 5; 9:
  > .section .gnu.linkonce.wi.b; .uaword -1, -1,-12; .uahalf 4; .uaword 0,0; .byte 4
  > END
  feyl: Warning: CU at offset 0 contains corrupt or unsupported version number: 5.
  feyl: Warning: Invalid pointer size (1) in compunit header, using 4 instead
  feyl: Warning: Debug info is corrupted, abbrev offset (63) is larger than abbrev section size (f)
  feyl: Warning: Bogus end-of-siblings marker detected at offset 21 in .debug_info section
  feyl: Warning: Bogus end-of-siblings marker detected at offset 22 in .debug_info section
  feyl: Warning: Bogus end-of-siblings marker detected at offset 23 in .debug_info section
  feyl: Warning: Further warnings about bogus end-of-sibling markers suppressed
      <32>   DW_AT_location    :sparc-qel-elf-feyl: Warning: Corrupt attribute block length: 9
      <34>   DW_AT_name        :sparc-qel-elf-feyl: Warning: Corrupt attribute
  feyl: Warning: DIE at offset b refers to abbreviation number 5 which does not exist
  feyl: Warning: Debug info is corrupted, length of CU at 0 extends beyond end of section (length = fffffffffffffff4)
  $ with_macros -Wi <<'END' | tail -1
  > .section .debug_abbrev; .byte 1,0x11,0, 0x1c,7, 0,0,0
  > .section .debug_info; .uaword 11; .uahalf 4; .uaword 0; .byte 4, 1; .byte 1,2,3
  > END
      <c>   DW_AT_const_value : 0x0
  $ echo '.section .debug_abbrev; .byte 1,0x34,0,3,8,2' | show -Wa
  Contents of the .debug_abbrev section:
  feyl: Error: .debug_abbrev section not zero terminated
    Number TAG (0x0)
     1      DW_TAG_variable    [no children]
      DW_AT_name         DW_FORM_string

An indexed address counts from the base of its unit, or of the skeleton with the same number.

  $ with_macros -Wi --dwarf=addr <<'END' | grep -e addr_index -e '^|' -e 'For comp'
  > .section .debug_abbrev; .byte 1,0x11,0, 0x11,0x81,0x3e, 0xb1,0x42,0xb, 0xb3,0x42,0xb, 0,0,0
  > .section .debug_info; unit; .byte 1,0,7,8; 9: unit; .byte 1,1,5,0; 9:
  > .section .debug_abbrev.dwo; .byte 1,0x11,0, 0x11,0x81,0x3e, 0xb1,0x42,0xb, 0,0,0
  > .section .debug_info.dwo; unit; .byte 1,0,7; 9:
  > .section .debug_addr; .uaword 0x100, 0x104, 0x200
  > END
      <c>   DW_AT_low_pc      : (addr_index: 0x0): 200
      <1b>   DW_AT_low_pc      : (addr_index: 0x1): 104
      <c>   DW_AT_low_pc      : (addr_index: 0x0): 200
    For compilation unit at offset 0xf:
  |Index|Address
  |0:|00000100 
  |1:|00000104 
    For compilation unit at offset 0x0:
  |Index|Address
  |0:|00000200 

A package's index gives each unit its abbreviations and strings, and serves no other file.

  $ cat > package.s <<'END'
  > .section .debug_abbrev.dwo; .byte 1,0x34,0,3,0x82,0x3e,0,0,0,  1,0x11,0,3,0x82,0x3e,0,0,0
  > .section .debug_info.dwo; unit; .byte 1,0; 9:
  > .section .debug_str_offsets.dwo; .uaword 0, 6
  > .section .debug_str.dwo; .asciz "first", "second"
  > .section .debug_cu_index; .uaword 2,3,1,2,  0,0, 0xa,0xb,  0,1,  1,3,6,  0,9,4,  13,9,4
  > END
  $ head -4 package.s | cat macros.s - | as -o plain.o
  $ with_macros -Wi --dwarf=cu_index < package.s; brief -Wi t.o plain.o | grep DW_AT_name
  Contents of the .debug_info.dwo section:
    Compilation Unit @ offset 0x0:
     Length:        0x9 (32-bit)
     Version:       4
     Abbrev Offset: 0x0
     Pointer Size:  4
     Section contributions:
      .debug_abbrev.dwo:       0x9  0x9
      .debug_line.dwo:         0x0  0x0
      .debug_loc.dwo:          0x0  0x0
      .debug_str_offsets.dwo:  0x4  0x4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <c>   DW_AT_name        : (indexed string: 0x0): second
  Contents of the .debug_cu_index section:
    Version:                 2
    Number of columns:       3
    Number of used entries:  1
    Number of slots:         2
    Offset table
    slot  dwo_id                 info   abbrev  str_off
    [  1] 0xa0000000b        0        9        4
    Size table
    slot  dwo_id                 info   abbrev  str_off
    [  1] 0xa0000000b       13        9        4
      <c>   DW_AT_name        : (indexed string: 0x0): second
      <c>   DW_AT_name        : (indexed string: 0x0): first

Lists are found through the units, which may refer to them in any order.

  $ with_macros -WoR --dwarf-check <<'END'
  > .section .debug_abbrev; .byte 1,0x11,0, 0x11,1, 2,0x17, 2,0x17, 2,0x17, 0x55,0x17, 0x55,0x17, 0,0,0
  > .section .debug_info; unit; .byte 1; .uaword 0x100, 44,0,0, 8,8; 9:
  > .section .debug_loc; .uaword 4,4; .byte 0,2,0x91,0; .uaword -1,0x2000, 8,4; .byte 0,1,0x50; .uaword 0,0; .byte 0,0,0,0,0
  > .section .debug_ranges; .uaword 0,0, 1,1, -1,0x1000, 0,8, 0,0
  > END
  Contents of the .debug_loc section:
      Offset   Begin    End      Expression
      00000000 00000104 00000104 (DW_OP_fbreg: 0) [without DW_AT_frame_base] (start == end)
      0000000c ffffffff 00002000 (base address)
      00000014 00002008 00002004 (DW_OP_reg0 (r0)) (start > end)
      0000001f <End of list>
  feyl: Warning: There is a hole [0x27 - 0x2c] in .debug_loc section.
  feyl: Warning: Offset 0x2c is bigger than .debug_loc section size.
  feyl: Warning: Range lists in .debug_ranges section start at 0x8
  Contents of the .debug_ranges section:
      Offset   Begin    End
      00000008 00000101 00000101 (start == end)
      00000008 ffffffff 00001000 (base address)
      00000008 00001000 00001008 
      00000008 <End of list>
A unit that runs past the end of the section ends the walk, and only the units before it are read by.

  $ with_macros -Wo <<'END'
  > .section .debug_abbrev; .byte 1,0x11,0, 2,0x17, 0,0,0
  > .section .debug_info; unit; .byte 1; .uaword 0; 9: .uaword 99; .uahalf 4; .uaword 0; .byte 4, 1; .uaword 0
  > .section .debug_loc; .uaword 4,8; .byte 0,1,0x50; .uaword 0,0
  > END
  feyl: Warning: Debug info is corrupted, length of CU at 10 extends beyond end of section (length = 63)
  Contents of the .debug_loc section:
      Offset   Begin    End      Expression
      00000000 00000004 00000008 (DW_OP_reg0 (r0))
      0000000b <End of list>
  $ with_macros -Wo <<'END' | grep Warning
  > .section .debug_abbrev; .byte 1,0x11,0, 2,0x17, 2,0x17, 0,0,0
  > .section .debug_info; unit; .byte 1; .uaword 16,8; 9:
  > .section .debug_loc; .skip 24
  > END
  feyl: Warning: Location lists in .debug_loc section start at 0x8
  $ with_macros -Wo <<'END'
  > .section .debug_abbrev; .byte 1,0x11,0, 2,0x17, 0,0,0
  > .section .debug_info; unit; .byte 1; .uaword 0; 9:
  > .section .debug_loc.dwo; .byte 1,3, 2,1,2,0,1,0x50, 3,1,0,0,0,8,0,0, 4,0,0,0,1,0,0,0,2,0,0, 0
  > END
  Contents of the .debug_loc.dwo section:
      Offset   Begin    End      Expression
      00000000      [3]          (base address selection entry)
      00000002      [1]      [2] (DW_OP_reg0 (r0))
      00000008      [1] 00000008 ()
      00000010 00000001 00000002 ()
      0000001b <End of list>
  $ echo '.section .debug_loc; .word 0; .section .debug_ranges; .section .debug_str; .ascii "a\1b"' | show -WoRs
  feyl: Warning: Unable to load/parse the .debug_info section, so cannot interpret the .debug_loc section.
  The .debug_ranges section is empty.
  Contents of the .debug_str section:
    0x00000000 610162                              a.b
