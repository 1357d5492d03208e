Each SPARC relocation puts into its field exactly the bits that its definition names, and refuses exactly the values
that do not fit. One relocation at a time is linked at 0x1000 against a symbol x whose value is given, into a word
that holds the rest of the instruction; the word (or two, for 64-bit fields) is shown, or "truncated" when the link
reports the overflow and fails.

  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } }' > script
  $ relocate() {
  >   while read -r type value base; do
  >     printf '.reloc 0, %s, x\n.word %s, 0\n' "$type" "${base:-0}" | sparc-qel-elf-as -Av9 -o in.o
  >     if sparc-qel-elf-ld -T script in.o --defsym x="$value" -o out 2> /dev/null; then
  >       echo "$type $(xxd -s 0x1000 -l 8 -p out | sed 's/^\(.\{8\}\)/\1 /')"
  >     else
  >       echo "$type truncated"
  >       test ! -e out
  >     fi
  >     rm -f out
  >   done
  > }

Data of every width, absolute and relative to the place. The field starts at the first byte of the word.

  $ relocate <<'EOF'
  > R_SPARC_8 0x7f
  > R_SPARC_16 0xbeef
  > R_SPARC_UA16 0x1234
  > R_SPARC_32 0x12345678
  > R_SPARC_UA32 0xfedcba98
  > R_SPARC_PLT32 0x12345678
  > R_SPARC_64 0x12345678
  > R_SPARC_UA64 0x80000000
  > R_SPARC_PLT64 0x12345678
  > R_SPARC_DISP8 0x1010
  > R_SPARC_DISP16 0xff0
  > R_SPARC_DISP32 0x1100
  > R_SPARC_DISP64 0x1100
  > EOF
  R_SPARC_8 7f000000 00000000
  R_SPARC_16 beef0000 00000000
  R_SPARC_UA16 12340000 00000000
  R_SPARC_32 12345678 00000000
  R_SPARC_UA32 fedcba98 00000000
  R_SPARC_PLT32 12345678 00000000
  R_SPARC_64 00000000 12345678
  R_SPARC_UA64 00000000 80000000
  R_SPARC_PLT64 00000000 12345678
  R_SPARC_DISP8 10000000 00000000
  R_SPARC_DISP16 fff00000 00000000
  R_SPARC_DISP32 00000100 00000000
  R_SPARC_DISP64 00000000 00000100

Immediate fields keep the rest of the instruction. The halves of an address: %hi is bits 10 to 31 and %lo bits 0 to 9;
%h44, %m44 and %l44 are bits 22 to 43, 12 to 21 and 0 to 11; %h34 is bits 12 to 33; %hh and %hm, bits 42 to 63 and 32
to 41, are 0 for a 32-bit address. %hix and %lox build a negative number from its complement and a sign-extending xor.

  $ relocate <<'EOF'
  > R_SPARC_5 0x1f 0x81282000
  > R_SPARC_6 0x2a 0x83287000
  > R_SPARC_7 0x41 0x91d02000
  > R_SPARC_10 0xffffffff 0x82102000
  > R_SPARC_11 0xfffffda5 0x83642000
  > R_SPARC_13 0xfffff000 0x82102000
  > R_SPARC_22 0x2abcde 0x03000000
  > R_SPARC_HI22 0x12345678 0x03000000
  > R_SPARC_LM22 0x12345678 0x03000000
  > R_SPARC_LO10 0x12345678 0x82106000
  > R_SPARC_H44 0x12345678 0x03000000
  > R_SPARC_M44 0x12345678 0x82106000
  > R_SPARC_L44 0x12345678 0x82106000
  > R_SPARC_H34 0x12345678 0x03000000
  > R_SPARC_HH22 0x12345678 0x03000000
  > R_SPARC_HM10 0x12345678 0x82106000
  > R_SPARC_HIX22 0xfffffabc 0x03000000
  > R_SPARC_LOX10 0xfffffabc 0x82186000
  > R_SPARC_HIX22 0x1000 0x03000000
  > R_SPARC_LOX10 0x1000 0x82186000
  > EOF
  R_SPARC_5 8128201f 00000000
  R_SPARC_6 8328702a 00000000
  R_SPARC_7 91d02041 00000000
  R_SPARC_10 821023ff 00000000
  R_SPARC_11 836425a5 00000000
  R_SPARC_13 82103000 00000000
  R_SPARC_22 032abcde 00000000
  R_SPARC_HI22 03048d15 00000000
  R_SPARC_LM22 03048d15 00000000
  R_SPARC_LO10 82106278 00000000
  R_SPARC_H44 03000048 00000000
  R_SPARC_M44 82106345 00000000
  R_SPARC_L44 82106678 00000000
  R_SPARC_H34 03012345 00000000
  R_SPARC_HH22 03000000 00000000
  R_SPARC_HM10 82106000 00000000
  R_SPARC_HIX22 03000001 00000000
  R_SPARC_LOX10 82187ebc 00000000
  R_SPARC_HIX22 033ffffb 00000000
  R_SPARC_LOX10 82187c00 00000000

Displacements count words from the place, for calls and for each kind of branch; %pc10 and %pc22 are the halves of a
byte distance, and the %pc_hh, %pc_hm and %pc_lm forms its parts above, between and below bit 32.

  $ relocate <<'EOF'
  > R_SPARC_WDISP30 0x1100 0x40000000
  > R_SPARC_WPLT30 0x800 0x40000000
  > R_SPARC_WDISP22 0x1100 0x10800000
  > R_SPARC_WDISP19 0xff0 0x10480000
  > R_SPARC_WDISP16 0x1100 0x02c80000
  > R_SPARC_WDISP16 0xfff0 0x02c80000
  > R_SPARC_WDISP16 0xffff0000 0x02c80000
  > R_SPARC_WDISP10 0x10fc 0x0ee00000
  > R_SPARC_WDISP10 0xff0 0x0ee00000
  > R_SPARC_PC10 0x1234 0x82106000
  > R_SPARC_PC22 0x12345678 0x03000000
  > R_SPARC_PC_LM22 0x12345678 0x03000000
  > R_SPARC_PC_HM10 0x800 0x82106000
  > R_SPARC_PC_HH22 0x800 0x03000000
  > EOF
  R_SPARC_WDISP30 40000040 00000000
  R_SPARC_WPLT30 7ffffe00 00000000
  R_SPARC_WDISP22 10800040 00000000
  R_SPARC_WDISP19 104ffffc 00000000
  R_SPARC_WDISP16 02c80040 00000000
  R_SPARC_WDISP16 02c83bfc 00000000
  R_SPARC_WDISP16 02e83c00 00000000
  R_SPARC_WDISP10 0ee007e0 00000000
  R_SPARC_WDISP10 0ef81f80 00000000
  R_SPARC_PC10 82106234 00000000
  R_SPARC_PC22 03048d11 00000000
  R_SPARC_PC_LM22 03048d11 00000000
  R_SPARC_PC_HM10 821063ff 00000000
  R_SPARC_PC_HH22 033fffff 00000000

A field of n bits takes any value from -2^n to 2^n - 1, which read as signed or unsigned fits; but the 10-, 11- and
13-bit immediates, which the processor reads as signed, take -2^(n-1) to 2^(n-1) - 1, and the 22 bits of a `sethi`,
the 7 of a trap and the count of a shift only what they hold unsigned, while the 5-bit immediate of a compare-and-branch
is signed. A signed displacement of n bits reaches -2^(n-1) to 2^(n-1) - 1 units; %h44 and %h34 take any 32-bit
address. Each boundary on both sides, with the word that the field belongs to where the field depends on it:

  $ relocate <<'EOF'
  > R_SPARC_8 0xff
  > R_SPARC_8 0x100
  > R_SPARC_8 0xffffff00
  > R_SPARC_8 0xfffffeff
  > R_SPARC_16 0xffff0000
  > R_SPARC_16 0x10000
  > R_SPARC_5 0xffffffe0
  > R_SPARC_5 0x20
  > R_SPARC_6 0x3f
  > R_SPARC_6 0x40
  > R_SPARC_7 0x7f
  > R_SPARC_7 0x80
  > R_SPARC_7 0x7f 0x91d02000
  > R_SPARC_7 0xffffffff 0x91d02000
  > R_SPARC_5 0xf 0x12c06000
  > R_SPARC_5 0x10 0x12c06000
  > R_SPARC_5 0xfffffff0 0x12c06000
  > R_SPARC_5 0xffffffef 0x12c06000
  > R_SPARC_10 0x1ff
  > R_SPARC_10 0x200
  > R_SPARC_10 0xfffffe00
  > R_SPARC_10 0xfffffdff
  > R_SPARC_11 0x3ff
  > R_SPARC_11 0x400
  > R_SPARC_11 0xfffffc00
  > R_SPARC_11 0xfffffbff
  > R_SPARC_13 0xfff
  > R_SPARC_13 0x1000
  > R_SPARC_13 0xfffff000
  > R_SPARC_13 0xffffefff
  > R_SPARC_22 0x3fffff
  > R_SPARC_22 0x400000
  > R_SPARC_22 0xffc00000
  > R_SPARC_22 0xffbfffff
  > R_SPARC_22 0x3fffff 0x03000000
  > R_SPARC_22 0xffffffff 0x03000000
  > R_SPARC_DISP8 0x107f
  > R_SPARC_DISP8 0x1080
  > R_SPARC_DISP8 0xf80
  > R_SPARC_DISP8 0xf7f
  > R_SPARC_DISP16 0x8fff
  > R_SPARC_DISP16 0x9000
  > R_SPARC_DISP16 0xffff9000
  > R_SPARC_DISP16 0xffff8fff
  > R_SPARC_WDISP22 0x800ffc
  > R_SPARC_WDISP22 0x801000
  > R_SPARC_WDISP22 0xff801000
  > R_SPARC_WDISP22 0xff800ffc
  > R_SPARC_WDISP19 0x100ffc
  > R_SPARC_WDISP19 0x101000
  > R_SPARC_WDISP19 0xfff01000
  > R_SPARC_WDISP19 0xfff00ffc
  > R_SPARC_WDISP16 0x20ffc
  > R_SPARC_WDISP16 0x21000
  > R_SPARC_WDISP16 0xfffe1000
  > R_SPARC_WDISP16 0xfffe0ffc
  > R_SPARC_WDISP10 0x17fc
  > R_SPARC_WDISP10 0x1800
  > R_SPARC_WDISP10 0x800
  > R_SPARC_WDISP10 0x7fc
  > R_SPARC_WDISP30 0xfffffffc
  > R_SPARC_32 0xffffffff
  > R_SPARC_H44 0xffffffff
  > R_SPARC_H34 0xffffffff
  > EOF
  R_SPARC_8 ff000000 00000000
  R_SPARC_8 truncated
  R_SPARC_8 00000000 00000000
  R_SPARC_8 truncated
  R_SPARC_16 00000000 00000000
  R_SPARC_16 truncated
  R_SPARC_5 00000000 00000000
  R_SPARC_5 truncated
  R_SPARC_6 0000003f 00000000
  R_SPARC_6 truncated
  R_SPARC_7 0000007f 00000000
  R_SPARC_7 truncated
  R_SPARC_7 91d0207f 00000000
  R_SPARC_7 truncated
  R_SPARC_5 12c0600f 00000000
  R_SPARC_5 truncated
  R_SPARC_5 12c06010 00000000
  R_SPARC_5 truncated
  R_SPARC_10 000001ff 00000000
  R_SPARC_10 truncated
  R_SPARC_10 00000200 00000000
  R_SPARC_10 truncated
  R_SPARC_11 000003ff 00000000
  R_SPARC_11 truncated
  R_SPARC_11 00000400 00000000
  R_SPARC_11 truncated
  R_SPARC_13 00000fff 00000000
  R_SPARC_13 truncated
  R_SPARC_13 00001000 00000000
  R_SPARC_13 truncated
  R_SPARC_22 003fffff 00000000
  R_SPARC_22 truncated
  R_SPARC_22 00000000 00000000
  R_SPARC_22 truncated
  R_SPARC_22 033fffff 00000000
  R_SPARC_22 truncated
  R_SPARC_DISP8 7f000000 00000000
  R_SPARC_DISP8 truncated
  R_SPARC_DISP8 80000000 00000000
  R_SPARC_DISP8 truncated
  R_SPARC_DISP16 7fff0000 00000000
  R_SPARC_DISP16 truncated
  R_SPARC_DISP16 80000000 00000000
  R_SPARC_DISP16 truncated
  R_SPARC_WDISP22 001fffff 00000000
  R_SPARC_WDISP22 truncated
  R_SPARC_WDISP22 00200000 00000000
  R_SPARC_WDISP22 truncated
  R_SPARC_WDISP19 0003ffff 00000000
  R_SPARC_WDISP19 truncated
  R_SPARC_WDISP19 00040000 00000000
  R_SPARC_WDISP19 truncated
  R_SPARC_WDISP16 00103fff 00000000
  R_SPARC_WDISP16 truncated
  R_SPARC_WDISP16 00200000 00000000
  R_SPARC_WDISP16 truncated
  R_SPARC_WDISP10 00081fe0 00000000
  R_SPARC_WDISP10 truncated
  R_SPARC_WDISP10 00100000 00000000
  R_SPARC_WDISP10 truncated
  R_SPARC_WDISP30 3ffffbff 00000000
  R_SPARC_32 ffffffff 00000000
  R_SPARC_H44 000003ff 00000000
  R_SPARC_H34 000fffff 00000000

Against the GOT, a slot's offset from _GLOBAL_OFFSET_TABLE_ fills the field of %got13, or the halves of %got22 and
%got10. A symbol of the program itself needs no slot for %gdop: its distance from the GOT, here -0x1000, is built by
the complement of its high part and an xor, and the load from the GOT becomes an add. (The first word of the GOT is
its header, and the second the slot that x would have had.)

  $ printf '%s\n' '.global _start' '_start: sethi %gdop_hix22(x), %l1' 'xor %l1, %gdop_lox10(x), %l1' \
  >   'ld [%l7 + %l1], %o0, %gdop(x)' '.reloc ., R_SPARC_GOT13, y; ld [%l7 + 0], %o1' \
  >   '.reloc ., R_SPARC_GOT22, y; sethi 0, %o2' '.reloc ., R_SPARC_GOT10, y; or %o2, 0, %o2' \
  >   '.data; .global x, y; x: .word 1; y: .word 2' | sparc-qel-elf-as -o got.o
  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } .data 0x2000 : { *(.data) } .got 0x3000 : { *(.got) } }' > script
  $ sparc-qel-elf-ld -T script got.o -o out
  $ words() { sparc-qel-elf-feyl -s -j $1 out | sed -n 's/^ [0-9a-f]* \(.\{35\}\).*/\1/p' | xargs; }
  $ words .text; words .got
  23000003 a21c7c00 9005c011 d205e008 15000000 9412a008
  00000000 00000000 00002004

Type 56 in an object with no other part of a general-dynamic access after it is the older meaning of that number: the
word plus the value, stored in little-endian order. The newer number of that type is not accepted from an object.

  $ printf '.reloc 0, R_SPARC_TLS_GD_HI22, x + 1\n.word 0x10000000, 0\n' | sparc-qel-elf-as -o old.o
  $ sparc-qel-elf-ld -T script old.o --defsym x=0x12345678 -o out; words .text
  79563422 00000000
  $ printf '.reloc 0, R_SPARC_REV32, x\n.word 0\n' | sparc-qel-elf-as -o new.o
  $ sparc-qel-elf-ld -T script new.o --defsym x=1 -o out
  sparc-qel-elf-ld: new.o(.text+0x0): relocation R_SPARC_REV32 is not supported
  sparc-qel-elf-ld: final link failed: Bad value
  [1]
  $ test ! -e out
