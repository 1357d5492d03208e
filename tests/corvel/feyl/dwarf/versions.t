  $ . "$TESTDIR/../setup.sh"

A small program in each version of DWARF that the compiler writes, as an object and linked. The compiler's name and
version are replaced, so that the offsets of strings do not depend on them.

  $ printf '#define STEP 1\nint counter;\nint bump(int by) { return counter += by; }\nvoid _start(void) { bump(STEP); }\n' > bump.c
  $ for version in 2 3 4; do
  >   clang-19 --target=sparc-unknown-elf -S -fno-integrated-as -fno-addrsig -fdebug-macro -gdwarf-$version \
  >     -fdebug-compilation-dir=. bump.c -o - | sed 's/"[^"]*clang version [^"]*"/"clang"/' > bump$version.s
  >   as bump$version.s -o bump$version.o; ld -Ttext=0x1000 bump$version.o -o bump$version
  > done

Compressed, each shows the same.

  $ for file in bump2.o bump3.o bump4.o bump2 bump3 bump4; do
  >   trasker --compress-debug-sections $file small; feyl -s small | grep -q zdebug_info || echo not compressed
  >   brief -W -WLF $file > plain; brief -W -WLF small | sed 's/\.zdebug/.debug/' | diff plain - && echo same
  > done | xargs
  same same same same same same

Version 2 and its abbreviations. The object's addresses are those of its sections, and its references to strings and
lines are resolved.

  $ brief -Wai bump2.o
  Contents of the .debug_abbrev section:
    Number TAG (0x0)
     1      DW_TAG_compile_unit    [has children]
      DW_AT_producer     DW_FORM_strp
      DW_AT_language     DW_FORM_data2
      DW_AT_name         DW_FORM_strp
      DW_AT_stmt_list    DW_FORM_data4
      DW_AT_comp_dir     DW_FORM_strp
      DW_AT_low_pc       DW_FORM_addr
      DW_AT_high_pc      DW_FORM_addr
      DW_AT_macro_info   DW_FORM_data4
      DW_AT value: 0     DW_FORM value: 0
     2      DW_TAG_variable    [no children]
      DW_AT_name         DW_FORM_strp
      DW_AT_type         DW_FORM_ref4
      DW_AT_external     DW_FORM_flag
      DW_AT_decl_file    DW_FORM_data1
      DW_AT_decl_line    DW_FORM_data1
      DW_AT_location     DW_FORM_block1
      DW_AT value: 0     DW_FORM value: 0
     3      DW_TAG_base_type    [no children]
      DW_AT_name         DW_FORM_strp
      DW_AT_encoding     DW_FORM_data1
      DW_AT_byte_size    DW_FORM_data1
      DW_AT value: 0     DW_FORM value: 0
     4      DW_TAG_subprogram    [has children]
      DW_AT_low_pc       DW_FORM_addr
      DW_AT_high_pc      DW_FORM_addr
      DW_AT_frame_base   DW_FORM_block1
      DW_AT_name         DW_FORM_strp
      DW_AT_decl_file    DW_FORM_data1
      DW_AT_decl_line    DW_FORM_data1
      DW_AT_prototyped   DW_FORM_flag
      DW_AT_type         DW_FORM_ref4
      DW_AT_external     DW_FORM_flag
      DW_AT value: 0     DW_FORM value: 0
     5      DW_TAG_formal_parameter    [no children]
      DW_AT_location     DW_FORM_block1
      DW_AT_name         DW_FORM_strp
      DW_AT_decl_file    DW_FORM_data1
      DW_AT_decl_line    DW_FORM_data1
      DW_AT_type         DW_FORM_ref4
      DW_AT value: 0     DW_FORM value: 0
     6      DW_TAG_subprogram    [no children]
      DW_AT_low_pc       DW_FORM_addr
      DW_AT_high_pc      DW_FORM_addr
      DW_AT_frame_base   DW_FORM_block1
      DW_AT_name         DW_FORM_strp
      DW_AT_decl_file    DW_FORM_data1
      DW_AT_decl_line    DW_FORM_data1
      DW_AT_prototyped   DW_FORM_flag
      DW_AT_external     DW_FORM_flag
      DW_AT value: 0     DW_FORM value: 0
  Contents of the .debug_info section:
    Compilation Unit @ offset 0x0:
     Length:        0x79 (32-bit)
     Version:       2
     Abbrev Offset: 0x0
     Pointer Size:  4
   <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
      <c>   DW_AT_producer    : (indirect string, offset: 0x0): clang
      <10>   DW_AT_language    : 29|(Unknown: 1d)
      <12>   DW_AT_name        : (indirect string, offset: 0x6): bump.c
      <16>   DW_AT_stmt_list   : 0x0
      <1a>   DW_AT_comp_dir    : (indirect string, offset: 0xd): .
      <1e>   DW_AT_low_pc      : 0x0
      <22>   DW_AT_high_pc     : 0x38
      <26>   DW_AT_macro_info  : 0x0
   <1><2a>: Abbrev Number: 2 (DW_TAG_variable)
      <2b>   DW_AT_name        : (indirect string, offset: 0xf): counter
      <2f>   DW_AT_type        : <0x3c>
      <33>   DW_AT_external    : 1
      <34>   DW_AT_decl_file   : 1
      <35>   DW_AT_decl_line   : 2
      <36>   DW_AT_location    : 5 byte block: 3 0 0 0 0 |(DW_OP_addr: 0)
   <1><3c>: Abbrev Number: 3 (DW_TAG_base_type)
      <3d>   DW_AT_name        : (indirect string, offset: 0x17): int
      <41>   DW_AT_encoding    : 5|(signed)
      <42>   DW_AT_byte_size   : 4
   <1><43>: Abbrev Number: 4 (DW_TAG_subprogram)
      <44>   DW_AT_low_pc      : 0x0
      <48>   DW_AT_high_pc     : 0x24
      <4c>   DW_AT_frame_base  : 1 byte block: 6e |(DW_OP_reg30 (r30))
      <4e>   DW_AT_name        : (indirect string, offset: 0x1b): bump
      <52>   DW_AT_decl_file   : 1
      <53>   DW_AT_decl_line   : 3
      <54>   DW_AT_prototyped  : 1
      <55>   DW_AT_type        : <0x3c>
      <59>   DW_AT_external    : 1
   <2><5a>: Abbrev Number: 5 (DW_TAG_formal_parameter)
      <5b>   DW_AT_location    : 2 byte block: 91 7c |(DW_OP_fbreg: -4)
      <5e>   DW_AT_name        : (indirect string, offset: 0x27): by
      <62>   DW_AT_decl_file   : 1
      <63>   DW_AT_decl_line   : 3
      <64>   DW_AT_type        : <0x3c>
   <2><68>: Abbrev Number: 0
   <1><69>: Abbrev Number: 6 (DW_TAG_subprogram)
      <6a>   DW_AT_low_pc      : 0x24
      <6e>   DW_AT_high_pc     : 0x38
      <72>   DW_AT_frame_base  : 1 byte block: 6e |(DW_OP_reg30 (r30))
      <74>   DW_AT_name        : (indirect string, offset: 0x20): _start
      <78>   DW_AT_decl_file   : 1
      <79>   DW_AT_decl_line   : 4
      <7a>   DW_AT_prototyped  : 1
      <7b>   DW_AT_external    : 1
   <1><7c>: Abbrev Number: 0

Linked, the addresses are those of the program.

  $ brief -Wi bump2 | grep -e low_pc -e DW_OP_addr
      <1e>   DW_AT_low_pc      : 0x1000
      <36>   DW_AT_location    : 5 byte block: 3 0 1 10 38 |(DW_OP_addr: 11038)
      <44>   DW_AT_low_pc      : 0x1000
      <6a>   DW_AT_low_pc      : 0x1024
  $ feyl -h bump2 | grep -o '\.bss *[0-9a-f]* *[0-9a-f]*'
  .bss          00000008  00011038

Version 3 is written with the same forms; version 4 gives the end of a function as its length, and its flags and
expressions have forms of their own.

  $ diff <(brief -Wai bump2.o | grep -v Version:) <(brief -Wai bump3.o | grep -v Version:); brief -Wi bump3.o | grep Version:
     Version:       3
  $ brief -Wai bump4.o | sed -n -e '/^   4 /,/value: 0/p' -e '/<1><42>/,/<2><57>/p'
     4      DW_TAG_subprogram    [has children]
      DW_AT_low_pc       DW_FORM_addr
      DW_AT_high_pc      DW_FORM_data4
      DW_AT_frame_base   DW_FORM_exprloc
      DW_AT_name         DW_FORM_strp
      DW_AT_decl_file    DW_FORM_data1
      DW_AT_decl_line    DW_FORM_data1
      DW_AT_prototyped   DW_FORM_flag_present
      DW_AT_type         DW_FORM_ref4
      DW_AT_external     DW_FORM_flag_present
      DW_AT value: 0     DW_FORM value: 0
   <1><42>: Abbrev Number: 4 (DW_TAG_subprogram)
      <43>   DW_AT_low_pc      : 0x0
      <47>   DW_AT_high_pc     : 0x24
      <4b>   DW_AT_frame_base  : 1 byte block: 6e |(DW_OP_reg30 (r30))
      <4d>   DW_AT_name        : (indirect string, offset: 0x1b): bump
      <51>   DW_AT_decl_file   : 1
      <52>   DW_AT_decl_line   : 3
      <53>   DW_AT_prototyped  : 1
      <53>   DW_AT_type        : <0x3b>
      <57>   DW_AT_external    : 1
   <2><57>: Abbrev Number: 5 (DW_TAG_formal_parameter)

Call frames: the object's descriptions are relocated to their functions, and the program's lie at the functions'
addresses. Each function saves its register window and returns through %i7 (r31).

  $ brief -Wf bump2.o
  Contents of the .debug_frame section:
  00000000 0000000c ffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 15
    DW_CFA_def_cfa: r14 ofs 0
  00000010 00000014 00000000 FDE cie=00000000 pc=00000000..00000024
    DW_CFA_advance_loc: 4 to 00000004
    DW_CFA_def_cfa_register: r30
    DW_CFA_GNU_window_save
    DW_CFA_register: r15 in r31
    DW_CFA_nop
  00000028 00000014 00000000 FDE cie=00000000 pc=00000024..00000038
    DW_CFA_advance_loc: 4 to 00000028
    DW_CFA_def_cfa_register: r30
    DW_CFA_GNU_window_save
    DW_CFA_register: r15 in r31
    DW_CFA_nop
  $ brief -WF bump4
  Contents of the .debug_frame section:
  00000000 0000000c ffffffff CIE "" cf=4 df=-4 ra=15
     LOC   CFA      
  00000000 r14+0    
  00000010 00000014 00000000 FDE cie=00000000 pc=00001000..00001024
     LOC   CFA      ra      
  00001000 r14+0    u     
  00001004 r30+0    r31   
  00000028 00000014 00000000 FDE cie=00000000 pc=00001024..00001038
     LOC   CFA      ra      
  00001024 r14+0    u     
  00001028 r30+0    r31   

Lines: the assembler writes the program, in version 2 for every version of the rest.

  $ brief -Wl bump3
  Raw dump of debug contents of section .debug_line:
    Offset:                      0x0
    Length:                      73
    DWARF Version:               2
    Prologue Length:             31
    Minimum Instruction Length:  4
    Initial value of 'is_stmt':  1
    Line Base:                   -5
    Line Range:                  14
    Opcode Base:                 13
   Opcodes:
    Opcode 1 has 0 args
    Opcode 2 has 1 args
    Opcode 3 has 1 args
    Opcode 4 has 1 args
    Opcode 5 has 1 args
    Opcode 6 has 0 args
    Opcode 7 has 0 args
    Opcode 8 has 0 args
    Opcode 9 has 1 args
    Opcode 10 has 0 args
    Opcode 11 has 0 args
    Opcode 12 has 1 args
   The Directory Table (offset 0x1b):
    1|.
   The File Name Table (offset 0x1e):
    Entry|Dir|Time|Size|Name
    1|1|0|0|bump.c
   Line Number Statements:
    [0x00000029]  Extended opcode 2: set Address to 0x1000
    [0x00000030]  Special opcode 7: advance Address by 0 to 0x1000 and Line by 2 to 3
    [0x00000031]  Set column to 38
    [0x00000033]  Set prologue_end to true
    [0x00000034]  Special opcode 33: advance Address by 8 to 0x1008 and Line by 0 to 3
    [0x00000035]  Set column to 35
    [0x00000037]  Set is_stmt to 0
    [0x00000038]  Special opcode 19: advance Address by 4 to 0x100c and Line by 0 to 3
    [0x00000039]  Set column to 20
    [0x0000003b]  Special opcode 61: advance Address by 16 to 0x101c and Line by 0 to 3
    [0x0000003c]  Set column to 0
    [0x0000003e]  Set is_stmt to 1
    [0x0000003f]  Special opcode 34: advance Address by 8 to 0x1024 and Line by 1 to 4
    [0x00000040]  Set column to 21
    [0x00000042]  Set prologue_end to true
    [0x00000043]  Special opcode 19: advance Address by 4 to 0x1028 and Line by 0 to 4
    [0x00000044]  Set column to 33
    [0x00000046]  Set is_stmt to 0
    [0x00000047]  Special opcode 33: advance Address by 8 to 0x1030 and Line by 0 to 4
    [0x00000048]  Advance PC by 8 to 0x1038
    [0x0000004a]  Extended opcode 1: End of Sequence
  $ brief -WL bump2.o
  Decoded dump of debug contents of section .debug_line:
  CU: ./bump.c:
  File name                            Line number    Starting address
  bump.c                                         3                   0
  bump.c                                         3                 0x8
  bump.c                                         3                 0xc
  bump.c                                         3                0x1c
  bump.c                                         4                0x24
  bump.c                                         4                0x28
  bump.c                                         4                0x30

Strings and macros.

  $ brief -Ws bump4
  Contents of the .debug_str section:
    0x00000000 636c616e 67006275 6d702e63 002e0063 clang.bump.c...c
    0x00000010 6f756e74 65720069 6e740062 756d7000 ounter.int.bump.
    0x00000020 5f737461 72740062 7900              _start.by.
  $ brief -Wm bump3.o | grep -v 'lineno : 0 '
  Contents of the .debug_macinfo section:
   DW_MACINFO_start_file - lineno: 0 filenum: 1
   DW_MACINFO_define - lineno : 1 macro : STEP 1
   DW_MACINFO_end_file
