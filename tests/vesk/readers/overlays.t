While overlay debugging is off, which it is at start, the commands that name a section refuse, nothing is listed as
mapped, and the mode commands answer only when verbose.

  $ sparc-qel-elf-vesk -nx -q -batch -ex 'overlay map-overlay .ovly0' -ex 'ov unmap-overlay .ovly0' \
  >   -ex 'ovly list-overlays' -ex 'overlay load-target' -ex 'overlay manual' -ex 'overlay map-overlay' \
  >   -ex 'set verbose on' -ex 'overlay auto' -ex 'overlay off' -ex 'overlay manual'
  Overlay debugging not enabled.  Use either the 'overlay auto' or
  the 'overlay manual' command.
  Overlay debugging not enabled.  Use either the 'overlay auto' or
  the 'overlay manual' command.
  No sections are mapped.
  This target does not know how to read its overlay state.
  Argument required: name of an overlay section
  Automatic overlay debugging enabled.
  Overlay debugging disabled.
  Overlay debugging enabled.
  $ sparc-qel-elf-vesk -nx -q -batch -ex 'overlay' | head -3
  "overlay" must be followed by the name of an overlay command.
  List of overlay subcommands:
  

A program with two overlays that share one run address and are stored apart. In manual mode mapping one unmaps the
other, a section whose load address is its run address is no overlay, and only a mapped one can be unmapped.

  $ cat > ov.s <<'END'
  > 	.text
  > 	.global start
  > start:	nop
  > 	.section .ovly0,"ax"
  > 	nop
  > 	nop
  > 	.section .ovly1,"ax"
  > 	nop
  > END
  $ cat > ov.ld <<'END'
  > SECTIONS {
  >   .text 0x40000000 : { *(.text) }
  >   .ovly0 0x40001000 : AT(0x40002000) { *(.ovly0) }
  >   .ovly1 0x40001000 : AT(0x40003000) { *(.ovly1) }
  > }
  > END
  $ sparc-qel-elf-as ov.s -o ov.o
  $ sparc-qel-elf-ld -T ov.ld -e start -o ov ov.o
  $ sparc-qel-elf-vesk -nx -q -batch -ex "file $PWD/ov" -ex 'overlay manual' -ex 'overlay list-overlays' \
  >   -ex 'overlay map-overlay .ovly0' -ex 'overlay list-overlays' -ex 'set verbose on' -ex 'overlay map .ovly1' \
  >   -ex 'overlay list' -ex 'overlay unmap .ovly0' -ex 'overlay unmap .ovly1' -ex 'overlay list' \
  >   -ex 'overlay map .text' -ex 'overlay map .nothing' -ex 'overlay off' -ex 'overlay list'
  No sections are mapped.
  Section .ovly0, loaded at 0x40002000 - 0x40002008, mapped at 0x40001000 - 0x40001008
  Note: section .ovly0 unmapped by overlap
  Section .ovly1, loaded at 0x40003000 - 0x40003004, mapped at 0x40001000 - 0x40001004
  Section .ovly0 is not mapped
  No sections are mapped.
  No overlay section called .text
  No overlay section called .nothing
  Overlay debugging disabled.
  No sections are mapped.
