  $ . "$TESTDIR/../setup.sh"
  $ cat > macros.s <<'END'
  > .section .debug_frame
  > .macro cie version=1, sizes; .uaword 9f - 8f; 8: .uaword -1; .byte \version, 0; .ifnb \sizes; .uahalf \sizes; .endif; .byte 4, 0x7c, 15; .endm
  > .macro fde cie=0; .uaword 9f - 8f; 8: .uaword \cie, 0x1000, 0x100; .endm
  > END
  $ with_macros() { cat macros.s - | show "$@"; }

Every instruction, and the table that they make. A rule of the CIE holds until the FDE changes it, and a register
beyond the columns of the CIE has no rule to restore.

  $ with_macros -Wf <<'END'
  > cie; .byte 0xc,14,0, 0x81,1; 9:
  > fde; .byte 0x41, 0x81,2, 5,20,3, 9,15,31, 0xa, 2,1, 0x12,30,0x7e, 0xc1, 6,20, 8,15, 3,0,1, 0xb, 4,0,0,0,1
  > .byte 0xf,2,0x7e,8, 0x10,1,1,0x9a, 0x16,15,1,0x30, 0x14,20,1, 1,0,0,0x10,0x80, 0xd,14, 0xe,96, 0x13,0x7f, 0x11,1,0x7f
  > .byte 0x2f,15,2, 0x15,20,0x7f, 7,2, 0x2d, 0x2e,8, 0; 9: .uaword 0
  > END
  Contents of the .debug_frame section:
  00000000 0000000e ffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 15
    DW_CFA_def_cfa: r14 ofs 0
    DW_CFA_offset: r1 at cfa-4
  00000012 00000052 00000000 FDE cie=00000000 pc=00001000..00001100
    DW_CFA_advance_loc: 4 to 00001004
    DW_CFA_offset: r1 at cfa-8
    DW_CFA_offset_extended: r20 at cfa-12
    DW_CFA_register: r15 in r31
    DW_CFA_remember_state
    DW_CFA_advance_loc1: 4 to 00001008
    DW_CFA_def_cfa_sf: r30 ofs 8
    DW_CFA_restore: r1
    DW_CFA_restore_extended: bad register: r20
    DW_CFA_same_value: r15
    DW_CFA_advance_loc2: 4 to 0000100c
    DW_CFA_restore_state
    DW_CFA_advance_loc4: 4 to 00001010
    DW_CFA_def_cfa_expression (DW_OP_breg14 (r14): 8)
    DW_CFA_expression: r1 ((DW_OP_call_ref in frame info))
    DW_CFA_val_expression: r15 (DW_OP_lit0)
    DW_CFA_val_offset: r20 at cfa-4
    DW_CFA_set_loc: 00001080
    DW_CFA_def_cfa_register: r14
    DW_CFA_def_cfa_offset: 96
    DW_CFA_def_cfa_offset_sf: 4
    DW_CFA_offset_extended_sf: r1 at cfa+4
    DW_CFA_GNU_negative_offset_extended: r15 at cfa+8
    DW_CFA_val_offset_sf: r20 at cfa+4
    DW_CFA_undefined: r2
    DW_CFA_GNU_window_save
    DW_CFA_GNU_args_size: 8
    DW_CFA_nop
  00000068 ZERO terminator
  $ brief -WF t.o
  Contents of the .debug_frame section:
  00000000 0000000e ffffffff CIE "" cf=4 df=-4 ra=15
     LOC   CFA      r1    
  00000000 r14+0    c-4   
  00000012 00000052 00000000 FDE cie=00000000 pc=00001000..00001100
     LOC   CFA      r1    r2    ra      r20   
  00001000 r14+0    c-4   u     u     u     
  00001004 r14+0    c-8   u     r31   c-12  
    DW_CFA_restore_extended: bad register: r20
  00001008 r30+8    c-4   u     s     c-12  
  0000100c r14+0    c-8   u     r31   c-12  
  00001010 exp      exp   u     vexp  v-4   
  00001080 r14+4    c+4   u     c+8   v+4   
  00000068 ZERO terminator

A huge register number gets no column, and an unknown instruction ends its record.

  $ with_macros -WF <<'END'
  > cie; 9: fde; .byte 7,0xff,0xff,0xff,0xff,3, 0xb, 0x20,0xb; 9: fde; .byte 0x18; 9:
  > END
  Contents of the .debug_frame section:
  00000000 00000009 ffffffff CIE "" cf=4 df=-4 ra=15
     LOC   CFA      
  00000000 r0+0     
  0000000d 00000015 00000000 FDE cie=00000000 pc=00001000..00001100
    DW_CFA_undefined: bad register: r1073741823
  Mismatched DW_CFA_restore_state
    DW_CFA_??? (User defined call frame op: 0x20)
     LOC   CFA      
  00001000 r0+0     
  00000026 0000000d 00000000 FDE cie=00000000 pc=00001000..00001100
  feyl: Warning: Unsupported or unknown Dwarf Call Frame Instruction number: 0x18
     LOC   CFA      
  00001000 r0+0     

Sizes that nothing can be read by, a pointer forward, and a length beyond the section.

  $ with_macros -Wf <<'END'
  > cie 4, 0x0900; 9: fde; 9: .uaword 14, 49; .uahalf 7; .uaword 0x1000, 4; cie 4, 0x0402; 9: .uaword 99, 49, 0
  > END
  Contents of the .debug_frame section:
  feyl: Warning: Invalid pointer size (9) in CIE at 00000000
  feyl: Warning: Invalid CIE pointer 0x00000000 in FDE at 0x00000f
  0000000f 0000000c 00000000 FDE cie=00000000 pc=00001000..00001100
  0000001f 0000000e 00000031 FDE cie=00000031 pc=0007:00001000..00001004
  00000031 0000000b ffffffff CIE
    Version:               4
    Augmentation:          ""
    Pointer Size:          4
    Segment Size:          2
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 15
  feyl: Warning: Invalid length 0x00000063 in FDE at 0x000040
  feyl: Warning: Encoded value extends past end of section
  00000040 00000063 00000031 FDE cie=00000031 pc=0000:00000000..00000000

The delta in the opcode is multiplied by the code alignment factor in 32 bits, and the others in 64.

  $ show -Wf <<'END' | tail -2
  > .section .debug_frame
  > .uaword 9f - 8f; 8: .uaword -1; .byte 1, 0, 0x80,0x80,0x80,0x80,8, 0x7c, 15; 9:
  > .uaword 9f - 8f; 8: .uaword 0, 0x1000, 0x100; .byte 0x42, 2,2; 9:
  > END
    DW_CFA_advance_loc: 0 to 00001000
    DW_CFA_advance_loc1: 4294967296 to 00001000

The exception form: each letter of the augmentation has its data, and the pointer to the CIE and the addresses count
from their own places. Records of 64 bits.

  $ show -Wf <<'END'
  > .section .eh_frame,"a",@progbits
  > .uaword 0x18, 0; .byte 1; .asciz "zPLR"; .byte 4, 0x7c, 15, 7, 0; .uaword 0x1234; .byte 0x1b, 0x1b, 0xc,14,0
  > .uaword 0x14, 0x20, 0xfdc, 0x10; .byte 4; .uaword 0; .byte 0x41, 0xd,30
  > .section .debug_frame
  > .uaword -1, 0, 13, -1, -1; .byte 1, 0, 4, 0x7c, 15
  > .uaword -1, 0, 17, 0, 0, 0x1000, 0x100; .byte 0x41
  > END
  Contents of the .eh_frame section:
  00000000 00000018 00000000 CIE
    Version:               1
    Augmentation:          "zPLR"
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 15
    Augmentation data:     00 00 00 12 34 1b 1b
    DW_CFA_def_cfa: r14 ofs 0
  0000001c 00000014 00000020 FDE cie=00000000 pc=00001000..00001010
    Augmentation data:     00 00 00 00
    DW_CFA_advance_loc: 4 to 00001004
    DW_CFA_def_cfa_register: r30
  Contents of the .debug_frame section:
  00000000 0000000d ffffffffffffffff CIE
    Version:               1
    Augmentation:          ""
    Code alignment factor: 4
    Data alignment factor: -4
    Return address column: 15
  00000019 00000011 0000000000000000 FDE cie=00000000 pc=00001000..00001100
    DW_CFA_advance_loc: 4 to 00001004

A length of 64 bits that would wrap round is taken to reach the end of the section.

  $ printf '.section .debug_frame\n.uaword -1, -1, -12, 0, 0, 0x1000, 0x100\n' | show -Wf
  Contents of the .debug_frame section:
  feyl: Warning: Invalid length 0xfffffffffffffff4 in FDE at 00000000
  feyl: Warning: Invalid CIE pointer 0x0000000000000000 in FDE at 00000000
  00000000 fffffff4 0000000000000000 FDE cie=00000000 pc=00001000..00001100
