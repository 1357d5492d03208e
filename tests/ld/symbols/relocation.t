  $ . "$TESTDIR/../programs.sh"
  $ ASFLAGS=-Av8plus
  $ echo 'SECTIONS { .text 0x1000 : { *(.text) } }' > script
  $ text() { ld -T script "$@" -o program && words .text program; }

Each field gets its bits of the value.

  $ object fields 'sethi %hi(x), %g0; or %g0, %lo(x), %g0; or %g0, small, %g0; call x; ba near' \
  >   'sethi %hix(high), %g0; xor %g0, %lox(high), %g0; .word x + 1, %r_disp32(x); .half small; .byte small, 0'
  $ text fields.o --defsym x=0x12345678 --defsym small=0x7f --defsym near=0x1000 --defsym high=0xfffffabc
  01048d15 80102278 8010207f 448d119b 10bffffc 01000001 80183ebc 12345679 12344658 007f7f00

A value that does not fit fails the link.

  $ object far 'ba x; or %g0, x, %g0'
  $ text far.o --defsym x=0x1000000
  far.o:(.text+0x0): relocation truncated to fit: R_SPARC_WDISP22 against symbol `x' defined in *ABS* section in program
  far.o:(.text+0x4): relocation truncated to fit: R_SPARC_13 against symbol `x' defined in *ABS* section in program
  [1]

An immediate given by a symbol takes what the instruction reads as the same number, as a constant written there
would: 13 bits read as signed hold -4096 to 4095, and no more than the value's 32 bits count.

  $ object immediate 'or %g0, value, %o2'
  $ for value in 4095 -4096 0xfffff000 4096 -4097 8191; do text immediate.o --defsym value=$value || echo failed; done
  94102fff
  94103000
  94103000
  immediate.o:(.text+0x0): relocation truncated to fit: R_SPARC_13 against symbol `value' defined in *ABS* section in program
  failed
  immediate.o:(.text+0x0): relocation truncated to fit: R_SPARC_13 against symbol `value' defined in *ABS* section in program
  failed
  immediate.o:(.text+0x0): relocation truncated to fit: R_SPARC_13 against symbol `value' defined in *ABS* section in program
  failed
  $ object others 'movrz %g1, value, %g2; move %icc, value, %g2'
  $ for value in 511 -512 512 -1025; do text others.o --defsym value=$value 2>&1 | sed 's/ against.*//'; done
  857865ff 856461ff
  85786600 85646600
  others.o:(.text+0x0): relocation truncated to fit: R_SPARC_10
  others.o:(.text+0x0): relocation truncated to fit: R_SPARC_10
  others.o:(.text+0x4): relocation truncated to fit: R_SPARC_11

The 22 bits of a `sethi` are the high bits of a register, which no negative number fills.

  $ object high 'sethi value, %g1'
  $ for value in 0x3fffff -1; do text high.o --defsym value=$value 2>&1 | sed 's/ against.*//'; done
  033fffff
  high.o:(.text+0x0): relocation truncated to fit: R_SPARC_22

A shift's count is five bits, six for the 64-bit shifts, and one given by a symbol is checked against them, at
every level of the architecture.

  $ for flags in '' -Av8; do ASFLAGS=$flags object shift 'sll %o0, count, %o1; srl %o0, count, %o1'
  >   text shift.o --defsym count=31; text shift.o --defsym count=40 || echo failed; done
  932a201f 9332201f
  shift.o:(.text+0x0): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  shift.o:(.text+0x4): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  failed
  932a201f 9332201f
  shift.o:(.text+0x0): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  shift.o:(.text+0x4): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  failed
  $ object shift 'sllx %o0, count, %o1'
  $ text shift.o --defsym count=63; text shift.o --defsym count=64
  932a303f
  shift.o:(.text+0x0): relocation truncated to fit: R_SPARC_6 against symbol `count' defined in *ABS* section in program
  [1]

A negative count is no count either: the processor would read its low bits as a large one. The assembler refuses
one that it knows itself, and the link one that a symbol gives.

  $ object shift 'sll %o0, count, %o1; sllx %o0, count, %o1'
  $ for count in 0 -1 -32; do text shift.o --defsym count=$count || echo failed; done
  932a2000 932a3000
  shift.o:(.text+0x0): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  shift.o:(.text+0x4): relocation truncated to fit: R_SPARC_6 against symbol `count' defined in *ABS* section in program
  failed
  shift.o:(.text+0x0): relocation truncated to fit: R_SPARC_5 against symbol `count' defined in *ABS* section in program
  shift.o:(.text+0x4): relocation truncated to fit: R_SPARC_6 against symbol `count' defined in *ABS* section in program
  failed

In a word that is neither a shift nor a compare-and-branch, which share the relocation, the field keeps the table's
check, which takes either sign: the shift here made an `or` of an immediate.

  $ object or 'sll %o0, count, %o1'
  $ patch or.o "$(word or.o "$(header or.o 1) + 16")" 92122000
  $ text or.o --defsym count=-1
  9212201f

A real compare-and-branch reads its immediate as signed, -16 to 15; the assembler itself refuses a negative count
that it knows.

  $ ASFLAGS=-Asparc4 object compare '.reloc 0, R_SPARC_5, count; cwbe %g1, 0, .'
  $ for count in -1 -16 15 16; do text compare.o --defsym count=$count 2>&1 | sed 's/ against.*//'; done
  12c0601f
  12c06010
  12c0600f
  compare.o:(.text+0x0): relocation truncated to fit: R_SPARC_5
  $ object known 'sll %o0, -1, %o1' 2>&1 | grep -o 'Error: .*'
  Error: relocation overflow

So does a relocation outside its section, of any kind. (Section 2 holds the relocations, which begin with their offsets.)

  $ for statement in '.word x' 'sethi %hix(x), %g0' 'call __tls_get_addr, %tldm_call(x)'; do
  >   object bad "$statement"; patch bad.o "$(word bad.o "$(header bad.o 2) + 16")" 00000002
  >   text bad.o --defsym x=0 --defsym __tls_get_addr=0 2>&1 | head -1
  > done
  ld: bad.o(.text+0x2): relocation R_SPARC_32 is out of range
  ld: bad.o(.text+0x2): relocation R_SPARC_HIX22 is out of range
  ld: bad.o(.text+0x2): relocation R_SPARC_TLS_LDM_CALL is out of range
  $ test ! -e program

And one whose symbol lies in no known section. (Section 6 holds the symbols; the last one's section ends the table.)

  $ object lost '.reloc 0, R_SPARC_32, here; .word 0; here:'
  $ end=$(($(word lost.o "$(header lost.o 6) + 16") + $(word lost.o "$(header lost.o 6) + 20")))
  $ for index in 0100 ffff; do patch lost.o $end-2 $index; text lost.o 2>&1 | head -1; done
  ld: lost.o(.text+0x0): relocation R_SPARC_32 refers to a symbol of an unknown section
  ld: lost.o symbol number 4 references nonexistent SHT_SYMTAB_SHNDX section

On request, a call that never returns here becomes a branch if it is near, and no longer needs its return address put back.

  $ object tail 'call near; restore; call near; nop; call far; restore' 'or %o7, %g0, %g1; call near; or %g1, %g0, %o7'
  $ text --relax tail.o --defsym near=0x1100 --defsym far=0x1001010
  10800040 81e80000 4000003e 01000000 40400000 81e80000 8213c000 10800039 01000000

A symbol of an expression type is named by its expression, which the link works out; one of the signed type reads
its values as signed. Here an undefined symbol is given such a name and type, and its data lies a page above its code.

  $ cat > expression.py <<'PY'
  > import struct, sys
  > path, text, kind = sys.argv[1], sys.argv[2].encode(), int(sys.argv[3])
  > data = bytearray(open(path, "rb").read())
  > shoff, shnum = struct.unpack_from(">I", data, 32)[0], struct.unpack_from(">H", data, 48)[0]
  > headers = [struct.unpack_from(">10I", data, shoff + 40 * index) for index in range(shnum)]
  > symbols = next(header for header in headers if header[1] == 2)
  > strings = headers[symbols[6]][4]
  > for at in range(symbols[4], symbols[4] + symbols[5], 16):
  >     name = strings + struct.unpack_from(">I", data, at)[0]
  >     if data[name:].startswith(b"placeholder_of_twenty\0"):
  >         data[name : name + 21] = text.ljust(21, b"\0")
  >         data[at + 12] = data[at + 12] & 0xF0 | kind
  > open(path, "wb").write(data)
  > PY
  $ object plain '.global foo; foo: nop; nop' '.data; .word placeholder_of_twenty'
  $ evaluate() {
  >   cp plain.o complex.o; python3 expression.py complex.o "$@"; ld complex.o -e foo -o program && words .data program
  > }
  $ evaluate '+s3:foo:#10' 8; evaluate '-S5:.data:s3:foo' 8; evaluate '-S9:.text.end:s3:foo' 8
  00010084
  00010008
  00000008
  $ evaluate '>>0-#10:#3c' 8; evaluate '>>0-#10:#3c' 9; evaluate '<0-#1:#1' 8; evaluate '<0-#1:#1' 9
  0000000f
  ffffffff
  00000000
  00000001

What cannot be worked out fails the link.

  $ rm program
  $ evaluate '/#1:#0' 8; evaluate '?#1' 8; evaluate '+s3:bar:#1' 8; evaluate '+s9:foo:#1' 8
  ld: division by zero in complex symbol
  ld: final link failed: Bad value
  ld: unknown operator '?' in complex symbol
  ld: final link failed: Invalid operation
  ld: undefined symbol reference in complex symbol: bar
  ld: final link failed: Invalid operation
  [1]
  $ test ! -e program
