Firmware becomes an image for a ROM. Its data run at 0x40000000, but are loaded at 0x110, behind a gap.

  $ . "$TESTDIR/setup.sh"
  $ object rom '.global go' 'go: .word 0x01020304, 0x05060708' '.data' '.word 0xa1a2a3a4' '.bss' '.skip 64'
  $ echo 'ENTRY(go) SECTIONS { .text 0x100 : { *(.text) } .data 0x40000000 : AT(0x110) { *(.data) }
  >   .bss : { *(.bss) } }' > rom.ld
  $ ld -T rom.ld rom.o -o rom
  $ raw() { trasker -O binary "$@" rom image && xxd -p -c 64 image; }
  $ raw
  01020304050607080000000000000000a1a2a3a4
  $ raw --gap-fill 0xff --pad-to 0x118
  0102030405060708ffffffffffffffffa1a2a3a4ffffffff
  $ raw --pad-to 0x104 -j .text
  0102030405060708
  $ raw --gap-fill 0x1ee --change-section-lma .data-6
  trasker: Warning: truncating gap-fill from 0x00000000000001ee to 0xee
  0102030405060708eeeea1a2a3a4
  $ raw --reverse-bytes 4
  04030201080706050000000000000000a4a3a2a1
  $ raw --reverse-bytes 2 --reverse-bytes 8
  trasker: Warning: ignoring previous --reverse-bytes value of 2
  trasker: cannot reverse bytes: length of section .data must be evenly divisible by 8
  [1]

A fill is longer than the buffer that it is written from.

  $ trasker -O binary --gap-fill 0x55 --pad-to 0x5100 rom image; wc -c < image; tail -c +21 image | tr -d U | wc -c
  20480
  0

The records carry the load addresses and the start address. Their check sums were worked out by hand.

  $ trasker -O srec rom r; tr -d '\r' < r
  S00400007289
  S10B01000102030405060708CF
  S1070110A1A2A3A45D
  S9030100FB
  $ trasker -O srec --srec-forceS3 --srec-len 4 -j .text --set-start 0x100 --change-addresses 0x10 rom r; tr -d '\r' < r
  S00400007289
  S3090000011001020304DB
  S3090000011405060708C7
  S70500000110E9
  $ trasker -O ihex rom rom.hex; tr -d '\r' < rom.hex
  :080100000102030405060708D3
  :04011000A1A2A3A461
  :0400000300000100F8
  :00000001FF

Verilog hex holds the load addresses as well. Tektronix hex names the sections and keeps each byte at its run-time
address; the newest block of 8 KB comes first. Every check sum was worked out by hand.

  $ trasker -O verilog rom rom.v; tr -d '\r' < rom.v | sed 's/$/$/'
  @00000100$
  01 02 03 04 05 06 07 08 $
  @00000110$
  A1 A2 A3 A4 $
  $ trasker -O tekhex rom rom.tek; cat rom.tek
  %4E656840000000A1A2A3A400000000000000000000000000000000000000000000000000000000
  %4963B31000102030405060708000000000000000000000000000000000000000000000000
  %143255.text131003108
  %1E3105.data1840000000840000004
  %1D3FD4.bss1840000004840000044
  %1632D5.text75.text3100
  %1B3E55.data85.data840000000
  %193B34.bss84.bss840000004
  %133805.text32go3100
  %0781010
  $ trasker -I tekhex -O tekhex rom.tek again.tek && cmp rom.tek again.tek

A program's comments and debugging information lie in no address space, and Tektronix hex, which names its sections,
cannot hold them: such a section is refused, and nothing is written, until it is removed.

  $ object note '.section .comment' '.asciz "made here"'
  $ ld main.o answer.o note.o -o noted && section_names noted
  .text .data .bss .comment .debug_aranges .debug_info .debug_abbrev .debug_line
  $ trasker -O tekhex noted noted.tek
  trasker:noted.tek[.comment]: Nonrepresentable section on output
  [1]
  $ test -e noted.tek
  [1]
  $ trasker -O tekhex -R .comment -R '.debug*' noted noted.tek && section_names noted.tek && symbols noted.tek
  .text .data .bss
  b .bss d .data t .text B __bss_start D _edata B _end T _start T answer a answer.o t leave a main.o b spare d value
  $ trasker -O binary noted direct.bin && trasker -I tekhex -O binary noted.tek back.bin
  $ cmp -n $(wc -c < direct.bin) direct.bin back.bin

Each of them reads back as the same image.

  $ trasker -O binary rom rom.bin
  $ for format in srec symbolsrec ihex; do
  >   trasker -O $format rom text && trasker -I $format -O binary text back.bin && cmp -n 20 rom.bin back.bin
  > done

A damaged record names its line, with nothing after the message.

  $ printf 'S00400007289\nS1070110A1A2A3A45E\n' > bent; trasker -O binary bent back.bin
  trasker: bent:2: Bad checksum in S-record file
  trasker:bent: Bad value
  [1]

Memory made of several chips takes one image for each. All the load addresses shrink, and the gaps with them.

  $ raw -i 2 -b 0
  0103050700000000a1a3
  $ raw --interleave -b 2 --interleave-width 2 -j .text
  03040708
  $ raw -i 4 -b 3 --gap-fill 0xff
  0408ffffa4

A last block that is not whole gives zeros, never the bytes of another chip.

  $ printf abcde > five
  $ trasker -F binary -i 4 -b 0 --interleave-width 2 five lane; xxd -p lane
  61626500

Any file can become an object that a program links with.

  $ trasker -I binary -O elf32-sparc -B sparc --rename-section .data=.rodata,alloc,load,readonly five five.o
  $ nm five.o
  00000005 R _binary_five_end
  00000005 A _binary_five_size
  00000000 R _binary_five_start
  $ object user '.global _start' '_start: set _binary_five_end, %o0; ldub [%o0 - 1], %o0; mov 1, %g1; ta 0x10'
  $ ld user.o five.o -o user; qemu-sparc user
  [101]
