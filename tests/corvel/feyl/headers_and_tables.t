  $ . "$TESTDIR/setup.sh"
  $ cat > t.s <<'END'
  > .file "t.s"
  > .global _Z1fi; .type _Z1fi, #function
  > _Z1fi: call _Z1gv; nop
  > .size _Z1fi, 8
  > .data
  > word: .word word - 4; .ascii "sixteen letters\177"
  > .section .gnu.linkonce.r.x, "a"; .byte 1
  > .comm shared, 16, 8
  > END
  $ as t.s -o t.o

  $ feyl -x t.o
  
  t.o:     file format elf32-sparc
  t.o
  architecture: sparc, flags 0x00000011:
  HAS_RELOC, HAS_SYMS
  start address 0x00000000
  
  Sections:
  Idx Name          Size      VMA       LMA       File off  Algn
    0 .text         00000008  00000000  00000000  00000034  2**0
                    CONTENTS, ALLOC, LOAD, RELOC, READONLY, CODE
    1 .data         00000014  00000000  00000000  0000003c  2**0
                    CONTENTS, ALLOC, LOAD, RELOC, DATA
    2 .bss          00000000  00000000  00000000  00000050  2**0
                    ALLOC
    3 .gnu.linkonce.r.x 00000001  00000000  00000000  00000050  2**0
                    CONTENTS, ALLOC, LOAD, READONLY, DATA, LINK_ONCE_DISCARD
  SYMBOL TABLE:
  00000000 l    df *ABS*|00000000 t.s
  00000000 l    d  .text|00000000 .text
  00000000 l    d  .data|00000000 .data
  00000000 l    d  .bss|00000000 .bss
  00000000 l       .data|00000000 word
  00000000 l    d  .gnu.linkonce.r.x|00000000 .gnu.linkonce.r.x
  00000000 g     F .text|00000008 _Z1fi
  00000000         *UND*|00000000 _Z1gv
  00000010       O *COM*|00000008 shared
  
  
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  00000000 R_SPARC_WDISP30   _Z1gv
  
  
  RELOCATION RECORDS FOR [.data]:
  OFFSET   TYPE              VALUE 
  00000000 R_SPARC_32        .data-0x00000004
  
  
  $ brief -hw -j .data --adjust-vma=0x100 t.o
  Sections:
  Idx Name          Size      VMA       LMA       File off  Algn  Flags
    1 .data         00000014  00000100  00000100  0000003c  2**0  CONTENTS, ALLOC, LOAD, RELOC, DATA
  $ brief -trC -j .text t.o
  SYMBOL TABLE:
  00000000 l    d  .text|00000000 .text
  00000000 g     F .text|00000008 f(int)
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  00000000 R_SPARC_WDISP30   g()
  $ brief -r --start-address=1 t.o
  RELOCATION RECORDS FOR [.text]:
  OFFSET   TYPE              VALUE 
  RELOCATION RECORDS FOR [.data]:
  OFFSET   TYPE              VALUE 

Contents begin exactly at the start address, and addresses are as wide as they need to be.

  $ brief -s -j .data t.o
  Contents of section .data:
   0000 00000000 73697874 65656e20 6c657474  ....sixteen lett
   0010 6572737f                             ers.            
  $ brief -s -j .bss t.o; echo "status $?"
  status 0
  $ brief -sF -j .data --adjust-vma=0x12340 --start-address=0x12345 --stop-address=0x1234b t.o
  Contents of section .data:  (Starting at file offset: 0x41)
   12345 697874 65656e                        ixteen          

A section that lies outside its file fails the run.

  $ cp t.o cut.o; printf '\177' | dd of=cut.o bs=1 conv=notrunc status=none seek=$(($(od -An -tu4 --endian=big -j32 -N4 t.o) + 56))
  $ brief -s -j .text cut.o
  Contents of section .text:
  feyl: Reading section failed
  [1]
  $ brief -d cut.o
  feyl: Reading section failed
  [1]

Only dynamic objects have dynamic tables. Their stubs get labels of their own.

  $ brief -T t.o
  feyl: t.o: not a dynamic object
  DYNAMIC SYMBOL TABLE:
  no symbols
  [1]
  $ printf '.global f\nf: call g; nop\n' | as -K PIC -o pic.o; ld -shared pic.o -o pic.so
  $ brief -T pic.so | grep -e TABLE -e ' g$'
  DYNAMIC SYMBOL TABLE:
  00000000      D  *UND*|00000000 g
  $ brief -R pic.so | sed 's/^0......./ADDRESS /'
  DYNAMIC RELOCATION RECORDS
  OFFSET   TYPE              VALUE 
  ADDRESS  R_SPARC_JMP_SLOT  g
  $ brief -dR pic.so | grep -o -e '<g@plt>.*' -e 'R_SPARC.*'
  <g@plt>
  <g@plt>:
  R_SPARC_JMP_SLOT|g
  $ brief -fp pic.so | grep -c -e 'HAS_SYMS, DYNAMIC, D_PAGED' -e '^Program Header:' -e '^Dynamic Section:'
  3

Stabs: each unit's strings follow those of the unit before, also in the next section.

  $ cat > stabs.s <<'END'
  > .section .stab;   .word 1, 0x00000002, 7,  3, 0x64000000, 0x40,  99, 0x01020003, 0
  > .section .stab.1; .word 1, 0x00000001, 3,  1, 0x44000009, 4
  > .section .stabs;  .word 0, 0, 0
  > .section .stabstr; .asciz "", "a", "a.c", "", "b"
  > END
  $ as stabs.s -o t.o; feyl -G t.o
  
  t.o:     file format elf32-sparc
  
  Contents of .stab section:
  
  Symnum n_type n_othr n_desc n_value  n_strx String
  
  -1     HdrSym 0      2      00000007 1     
  0      SO     0      0      00000040 3      a.c
  1      1      2      3      00000000 99     *
  
  Contents of .stab.1 section:
  
  Symnum n_type n_othr n_desc n_value  n_strx String
  
  -1     HdrSym 0      1      00000003 1     
  0      SLINE  0      9      00000004 1      b
  
  $ head -1 stabs.s | show -G
  No .stabstr section present
  [1]

A stab section whose header gives it no place in the file has no entries, whatever size the header says; one whose
place lies past the file's end is refused.

  $ as stabs.s -o stabs.o && sparc-qel-rtems4.11-trasker -O coff-sparc stabs.o t.coff
  $ stab_header() { python3 -c '
  > import struct, sys
  > data = bytearray(open(sys.argv[1], "rb").read())
  > at = 20 + struct.unpack(">H", data[16:18])[0]
  > while data[at:at + 8] != b".stab\0\0\0": at += 40
  > data[at + 16:at + 24] = struct.pack(">II", int(sys.argv[2], 0), int(sys.argv[3], 0))
  > open(sys.argv[4], "wb").write(data)' t.coff "$@"; }
  $ coff() { sparc-qel-rtems4.11-feyl "$@" 2>&1 | sed 's/^sparc-qel-rtems4.11-//'; return "${PIPESTATUS[0]}"; }
  $ stab_header 0x04000000 0 none.coff && coff -G none.coff | grep -v '^$'
  none.coff:     file format coff-sparc
  Contents of .stab section:
  Symnum n_type n_othr n_desc n_value  n_strx String
  Contents of .stab.1 section:
  Symnum n_type n_othr n_desc n_value  n_strx String
  -1     HdrSym 0      1      00000003 1     
  0      SLINE  0      9      00000004 1      a
  $ stab_header 0x04000000 0x100 far.coff && coff -G far.coff
  feyl: far.coff: File truncated
  [1]
