  $ . "$TESTDIR/../setup.sh"

Address ranges and names: a length that would wrap round ends the display.

  $ show -Wrp <<'END'
  > .section .debug_aranges; .uaword 28; .byte 0,2, 0,0,0,0, 8,0; .uaword 0, 1,2, 0,3;  .uaword -1, -1,-12
  > .section .debug_pubnames; .uaword 2; .uahalf 4; .uaword 2; .uahalf 4; .uaword -1, -1,-12
  > .section .debug_gnu_pubnames; .uaword 21; .uahalf 2; .uaword 0, 9, 11; .byte 0xa0; .asciz "v"; .uaword 0
  > END
  Contents of the .debug_aranges section:
    Length:                   28
    Version:                  2
    Offset into .debug_info:  0x0
    Pointer Size:             8
    Segment Size:             0
      Address            Length
      0000000100000002 0000000000000003 
  feyl: Warning: Corrupt unit length (0xfffffffffffffff4) found in section .debug_aranges
  Contents of the .debug_pubnames section:
  feyl: Warning: Only DWARF 2 and 3 pubnames are currently supported
  feyl: Warning: Corrupt unit length (0xfffffffffffffff4) found in section .debug_pubnames
  Contents of the .debug_gnu_pubnames section:
    Length:                              21
    Version:                             2
    Offset into .debug_info section:     0x0
    Size of area in .debug_info section: 9
      Offset  Kind          Name
      b       s,variable    v

Line programs, opcode by opcode and as rows. The third has a line range of 0, and the last an unknown version.

  $ cat > lines.s <<'END'
  > .macro program version, range
  >   .uaword 9f - 8f; 8: .uahalf \version; .uaword 0; .byte 4; .if \version == 4; .byte 2; .endif
  >   .byte 1, -5, \range, 14, 0,1,1,1,1,0,0,0,1,0,0,1,2
  > .endm
  > .section .debug_line
  > program 3, 14; .asciz "dir", "", "a.c"; .byte 1,2,3; .asciz "a_name_of_forty_characters_in_all_told.c"; .byte 7,0,0, 0
  > .byte 0,5,2,0,0,1,0, 1, 2,3, 3,9, 8, 9,0,2, 7, 11, 12,1, 13,1,2, 4,2, 34, 4,9, 34
  > .byte 0,6,3,'b',0,0,0,0, 4,3, 0,2,4,5, 0,1,0x11, 0,4,0x80,1,2,9, 0,2,0x90,7, 0,1,1; 9:
  > program 4, 14; .byte 0,0, 2,3, 34; 9: program 2, 0; .byte 0,0, 34; 9: program 5, 14; 9:
  > END
  $ show -Wl < lines.s | grep -v 'Opcode [0-9]* has' | sed '/Offset: .*0x[1-9]/,/Opcode Base/{/Max/!d}'
  Raw dump of debug contents of section .debug_line:
    Offset:                      0x0
    Length:                      140
    DWARF Version:               3
    Prologue Length:             0
    Minimum Instruction Length:  4
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  14
    Opcode Base:                 14
   Opcodes:
   The Directory Table (offset 0x1c):
    1|dir
   The File Name Table (offset 0x21):
    Entry|Dir|Time|Size|Name
    1|1|2|3|a.c
    2|7|0|0|a_name_of_forty_characters_in_all_told.c
   Line Number Statements:
    [0x00000055]  Extended opcode 2: set Address to 0x100
    [0x0000005c]  Copy
    [0x0000005d]  Advance PC by 12 to 0x10c
    [0x0000005f]  Advance Line by 9 to 10
    [0x00000061]  Advance PC by constant 68 to 0x150
    [0x00000062]  Advance PC by fixed size amount 2 to 0x152
    [0x00000065]  Set basic block
    [0x00000066]  Set epilogue_begin to true
    [0x00000067]  Set ISA to 1
    [0x00000069]  Unknown opcode 13 with operands: 0x1, 0x2
    [0x0000006c]  Set File Name to entry 2 in the File Name Table
    [0x0000006e]  Special opcode 20: advance Address by 4 to 0x156 and Line by 1 to 11
    [0x0000006f]  Set File Name to entry 9 in the File Name Table
    [0x00000071]  Special opcode 20: advance Address by 4 to 0x15a and Line by 1 to 12
    [0x00000072]  Extended opcode 3: define new File Table entry
    Entry|Dir|Time|Size|Name
     3|0|0|0|b
    [0x0000007a]  Set File Name to entry 3 in the File Name Table
    [0x0000007c]  Extended opcode 4: set Discriminator to 5
    [0x00000080]  Extended opcode 17: DW_LNE_HP_negate_is_UV_update
    [0x00000083]  Extended opcode 128: DW_LNE_HP_source_file_correlation
      DW_LNE_HP_SFC_formfeed
      DW_LNE_HP_SFC_set_listing_line (9)
    [0x00000089]  Extended opcode 144: user defined: length 1 [ 07]
    [0x0000008d]  Extended opcode 1: End of Sequence
    Maximum Ops per Instruction: 2
   Opcodes:
   The Directory Table is empty.
   The File Name Table is empty.
   Line Number Statements:
    [0x000000af]  Advance PC by 3 to 0x4[1]
    [0x000000b1]  Special opcode 20: advance Address by 1 to 0x8[0] and Line by 1 to 2
    Offset:                      0xb2
    Length:                      27
    DWARF Version:               2
    Prologue Length:             0
    Minimum Instruction Length:  4
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  0
    Opcode Base:                 14
  feyl: Warning: Line range of 0 is invalid; skipping the line number program at offset 0xb2
  feyl: Warning: Only DWARF version 2, 3 and 4 line info is currently supported.
  $ brief -WL t.o; brief -w -WL t.o | grep ^a_name
  Decoded dump of debug contents of section .debug_line:
  CU: dir/a.c:
  File name                            Line number    Starting address
  a.c                                            1               0x100
    Set ISA to 1
    Unknown opcode 13 with operands: 0x1, 0x2
  <unknown>/a_name_of_forty_characters_in_all_told.c:
  e_of_forty_characters_in_all_told.c           11               0x156
  <unknown>:
  <unknown>                                     12               0x15a
  ./b:[++]
  UNKNOWN (17): length 1
  UNKNOWN (128): length 4
  UNKNOWN (144): length 2
  <unknown>                                      2                 0x8[0]
  feyl: Warning: Line range of 0 is invalid; skipping the line number program at offset 0xb2
  feyl: Warning: Only DWARF version 2, 3 and 4 line info is currently supported.
  a_name_of_forty_characters_in_all_told.c           11               0x156

Macros, in both forms.

  $ cat lines.s - <<'END' | show -Wm
  > .section .debug_macinfo; .byte 3,0,1, 1,2; .asciz "A 1"; .byte 2,3; .asciz "A"; .byte 255,7; .asciz "v"; .byte 4, 0
  > .section .debug_str; .asciz "B 2"
  > .section .debug_macro; .byte 0,4,6, 0,0,0,0, 2, 0xe0,2,0xf,8, 0xe1,0
  > .byte 3,0,1, 3,0,5, 1,1,'A',0, 5,2,0,0,0,0, 7,0,0,0,9, 9,3,0,0,0,8, 0xe0,5,'x',0, 0xe1, 4, 0
  > .byte 0,4,0, 3,0,1, 0xe0
  > END
  Contents of the .debug_macinfo section:
   DW_MACINFO_start_file - lineno: 0 filenum: 1
   DW_MACINFO_define - lineno : 2 macro : A 1
   DW_MACINFO_undef - lineno : 3 macro : A
   DW_MACINFO_vendor_ext - constant : 7 string : v
   DW_MACINFO_end_file
  Contents of the .debug_macro section:
    Offset:                      0x0
    Version:                     4
    Offset size:                 4
    Offset into .debug_line:     0x0
    Extension opcode arguments:
      DW_MACRO_GNU_e0 arguments: DW_FORM_udata, DW_FORM_string
      DW_MACRO_GNU_e1 has no arguments
   DW_MACRO_GNU_start_file - lineno: 0 filenum: 1 filename: dir/a.c
   DW_MACRO_GNU_start_file - lineno: 0 filenum: 5
   DW_MACRO_GNU_define - lineno : 1 macro : A
   DW_MACRO_GNU_define_indirect - lineno : 2 macro : B 2
   DW_MACRO_GNU_transparent_include - offset : 0x9
   DW_MACRO_GNU_undef_indirect_alt - lineno : 3 macro offset : 0x8
   DW_MACRO_GNU_e0 - 5, x
   DW_MACRO_GNU_e1
   DW_MACRO_GNU_end_file
    Offset:                      0x30
    Version:                     4
    Offset size:                 4
  feyl: Error: DW_MACRO_GNU_start_file used, but no .debug_line offset provided.
   DW_MACRO_GNU_start_file - lineno: 0 filenum: 1
  feyl: Error:  Unknown macro opcode e0 seen

The debugger's index is little-endian.

  $ show --dwarf=vesk_index <<'END'
  > .macro le values:vararg; .irp v, \values; .byte \v & 255, (\v >> 8) & 255, (\v >> 16) & 255, \v >> 24; .endr; .endm
  > .section .vesk_index; le 6, 24, 40, 64, 84, 116
  > le 0,0, 0x20,0;  le 0,0, 0x17,0, 2,1;  le 0x1000,0, 0x1020,0, 0
  > le 0,0, 20,0, 22,8, 99,99;  le 1,0x90000000, 2,0x30000000,0x20000001; .asciz "t", "f"
  > END
  Contents of the .vesk_index section:
  Version 6
  feyl: Warning: Version 6 does not include symbol attributes.
  CU table:
  [  0] 0x0 - 0x1f
  TU table:
  [  0] 0x0 0x17 0000000100000002 
  Address table:
  0000000000001000 0000000000001020 0
  Symbol table:
  [  1] t: 0 [static, type]
  [  2] f:
  |0 [global, function]
  |T0 [global, variable]
  [  3] <corrupt>:
  feyl: Warning: The units of a symbol lie outside the constant pool.

A package index of version 1, and one that is too small.

  $ show --dwarf=cu_index <<'END'
  > .section .debug_cu_index; .uaword 1,0,1,2, 0,0, 1,2, 0,1, 0,4,5,0
  > .section .debug_tu_index; .uaword 2,-1,-1,0
  > END
  Contents of the .debug_cu_index section:
    Version:                 1
    Number of used entries:  1
    Number of slots:         2
    [  1] Signature:  0x100000002  Sections:  4 5
  Contents of the .debug_tu_index section:
    Version:                 2
    Number of columns:       -1
    Number of used entries:  -1
    Number of slots:         0
  feyl: Warning: Section .debug_tu_index too small for offset and size tables
