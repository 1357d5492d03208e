A program of several objects and an archive, linked for a LEON3 board whose memory starts at 0x40000000, runs there
and prints what it computes on the serial port.

  $ . "$TESTDIR/../layouts.sh"
  $ cat > board.ld <<'END'
  > MEMORY { ram (rwx) : ORIGIN = 0x40000000, LENGTH = 1M }
  > ENTRY(reset)
  > SECTIONS {
  >   .text : { *(.text .text.*) } > ram
  >   .data : { *(.data) } > ram
  >   .bss : { *(.bss) *(COMMON) } > ram
  >   stack_top = ORIGIN(ram) + LENGTH(ram);
  > }
  > END

The reset code makes every register window valid, sets up a stack, calls main and writes its result as a digit. With
traps off, the trap at the end stops the board.

  $ object reset '.global reset' 'reset: wr %g0, 0, %wim; nop; nop; nop' 'set stack_top - 96, %sp' 'call main; nop' \
  >   'set 0x80000100, %g2; mov 3, %g3; st %g3, [%g2 + 8]' 'add %o0, 48, %o0; st %o0, [%g2]' \
  >   'mov 10, %g3; st %g3, [%g2]; ta 0'
  $ object main "$(forwards main f)"; object f "$(forwards f g)"
  $ object g '.global g' 'g: set value, %o1; ld [%o1], %o0; set count, %o1; ld [%o1], %o2; retl; add %o0, %o2, %o0' \
  >   '.data; .align 4; value: .word 4' '.common count, 4, 4'
  $ ar rcs lib.a g.o f.o
  $ ld -T board.ld reset.o main.o lib.a -o out -Map map
  $ describe sections out; describe entry out
  .text 40000000 8c
  .data 4000008c 4
  .bss 40000090 4
  40000000
  $ sed -n '/^Archive member/,/^$/p;/^lib/p' map
  Archive member included to satisfy reference by file (symbol)
  
  lib.a(f.o)                    main.o (f)
  lib.a(g.o)                    lib.a(f.o) (g)
  $ timeout 300 qemu-system-sparc -M leon3_generic -nographic -no-reboot -monitor none -kernel out < /dev/null 2> /dev/null
  6
