! Every integer instruction of V8 that a user program may execute, and the synthetic ones.

        .include "checks.s"
        begin

! Runs `op` with a register and with an immediate, from a given %y and with only the carry set. `flags` is 1 for an
! instruction that leaves the codes alone.
        .macro  alu op, left, right, result, flags=1, y=0, new_y
        .irp    second, %l1, \right
        set     \y, %l0
        wr      %l0, %y
        mov     1, %l0
        cmp     %l0, -1
        set     \left, %l0
        mov     \right, %l1
        \op     %l0, \second, %l2
        read_flags %l3
        rd      %y, %l4
        expect  %l2, \result, \op
        expect  %l3, \flags, "\op flags"
        .ifnb   \new_y
        expect  %l4, \new_y, "\op y"
        .endif
        .endr
        .endm

        alu     add,     100, -30, 70
        alu     addcc,   0x7fffffff, 1, 0x80000000, 10
        alu     addx,    100, 30, 131
        alu     addxcc,  -31, 30, 0, 5
        alu     sub,     100, 30, 70
        alu     subcc,   30, 100, -70, 9
        alu     subx,    100, 30, 69
        alu     subxcc,  31, 30, 0, 4
        alu     and,     0xc, 0xa, 0x8
        alu     andcc,   0xc, 0xa, 0x8, 0
        alu     andn,    0xc, 0xa, 0x4
        alu     andncc,  0xc, 0xa, 0x4, 0
        alu     or,      0xc, 0xa, 0xe
        alu     orcc,    0xc, 0xa, 0xe, 0
        alu     orn,     0xc, 0xa, 0xfffffffd
        alu     orncc,   0xc, 0xa, 0xfffffffd, 8
        alu     xor,     0xc, 0xa, 0x6
        alu     xorcc,   0xc, 0xa, 0x6, 0
        alu     xnor,    0xc, 0xa, 0xfffffff9
        alu     xnorcc,  0xc, 0xa, 0xfffffff9, 8
        alu     sll,     0x80000011, 4, 0x110
        alu     srl,     0x80000011, 4, 0x08000001
        alu     sra,     0x80000011, 4, 0xf8000001
        alu     taddcc,  8, 5, 13, 2
        alu     tsubcc,  8, 5, 3, 2
        alu     taddcctv, 8, 4, 12, 0
        alu     tsubcctv, 8, 8, 0, 4
        alu     umul,    3, -2, -6, 1, 0, 2
        alu     smul,    3, -2, -6, 1, 0, -1
        alu     umulcc,  3, -2, -6, 8, 0, 2
        alu     smulcc,  3, -2, -6, 8, 0, -1
        alu     udiv,    0, 2, 0x80000000, 1, 1
        alu     sdiv,    -7, 2, -3, 1, -1
        alu     udivcc,  0, 2, 0x80000000, 8, 1
        alu     sdivcc,  0, 2, 0x7fffffff, 2, 1
        alu     mulscc,  9, 3, 7, 0, 5, 0x80000002

        sethi   0x2aaaaa, %l0
        expect  %l0, 0xaaaaa800, sethi
        mov     0xc, %l0
        wr      %l0, 0xa, %y
        nop; nop; nop
        mov     %y, %l1
        expect  %l1, 6, "wr is an exclusive or"

! The register windows.
        mov     5, %o0
        save    %sp, -96, %sp
        restore %i0, 2, %o1
        expect  %o1, 7, "save and restore"

! Calls and jumps leave their own address behind, and execute the delay slot.
1:      call    2f
         mov    1, %l0
        mov     2, %l0
2:      expect  %o7, 1b, "call's link"
        expect  %l0, 1, call
        set     2f-8, %l1
1:      jmpl    %l1 + 8, %l2
         mov    3, %l0
        mov     4, %l0
2:      expect  %l2, 1b, "jmpl's link"
        expect  %l0, 3, jmpl
        stbar
        flush   %l1

! Loads and stores, with both kinds of address.
        .data
        .align  8
memory: .skip   16
        .text

        .macro  access op, register, first, second, loaded_first, loaded_second
        .irp    address, %l0+%l1, %l0+8
        set     memory, %l0
        mov     8, %l1
        set     0x81828384, %l2
        st      %l2, [%l0 + 8]
        set     0x05060708, %l2
        st      %l2, [%l0 + 12]
        set     0x11223344, %l2
        set     0x55667788, %l3
        .ifc    \register, into
        \op     [\address], %l2
        .else
        \op     %l2, [\address]
        .endif
        expect  %l2, \loaded_first, \op
        expect  %l3, \loaded_second, \op
        ld      [%l0 + 8], %l4
        expect  %l4, \first, "\op memory"
        ld      [%l0 + 12], %l4
        expect  %l4, \second, "\op memory"
        .endr
        .endm

        access  ldsb,   into, 0x81828384, 0x05060708, 0xffffff81, 0x55667788
        access  ldub,   into, 0x81828384, 0x05060708, 0x00000081, 0x55667788
        access  ldsh,   into, 0x81828384, 0x05060708, 0xffff8182, 0x55667788
        access  lduh,   into, 0x81828384, 0x05060708, 0x00008182, 0x55667788
        access  ld,     into, 0x81828384, 0x05060708, 0x81828384, 0x55667788
        access  ldd,    into, 0x81828384, 0x05060708, 0x81828384, 0x05060708
        access  ldstub, into, 0xff828384, 0x05060708, 0x00000081, 0x55667788
        access  swap,   into, 0x11223344, 0x05060708, 0x81828384, 0x55667788
        .irp    op, stb, stub, stsb
        access  \op,    from, 0x44828384, 0x05060708, 0x11223344, 0x55667788
        .endr
        .irp    op, sth, stuh, stsh
        access  \op,    from, 0x33448384, 0x05060708, 0x11223344, 0x55667788
        .endr
        access  st,     from, 0x11223344, 0x05060708, 0x11223344, 0x55667788
        access  std,    from, 0x11223344, 0x55667788, 0x11223344, 0x55667788

        set     memory + 8, %l0
        clrb    [%l0 + 1]
        clrh    [%l0 + 6]
        ldd     [%l0], %l2
        expect  %l2, 0x11003344, clrb
        expect  %l3, 0x55660000, clrh
        clr     [%l0]
        ld      [%l0], %l2
        expect  %l2, 0, clr

! Synthetic instructions, on %l0 = 12 and %l1 = 10, with only the carry set.
        .macro  synthetic statement, result, flags=1
        mov     12, %l0
        mov     10, %l1
        cmp     %l0, -1
        \statement
        read_flags %l3
        expect  %l0, \result, "\statement"
        expect  %l3, \flags, "\statement flags"
        .endm

        synthetic "not %l0", -13
        synthetic "not %l1, %l0", -11
        synthetic "neg %l0", -12
        synthetic "neg %l1, %l0", -10
        synthetic "inc %l0", 13
        synthetic "inc 5, %l0", 17
        synthetic "inccc %l0", 13, 0
        synthetic "inccc -12, %l0", 0, 5
        synthetic "dec %l0", 11
        synthetic "dec 5, %l0", 7
        synthetic "deccc %l0", 11, 0
        synthetic "deccc 13, %l0", -1, 9
        synthetic "bset %l1, %l0", 14
        synthetic "bclr %l1, %l0", 4
        synthetic "btog %l1, %l0", 6
        synthetic "bset 3, %l0", 15
        synthetic "bclr 4, %l0", 8
        synthetic "btog 5, %l0", 9
        synthetic "btst 3, %l0", 12, 4
        synthetic "btst %l1, %l0", 12, 0
        synthetic "tst %g0", 12, 4
        synthetic "cmp %l1, %l0", 12, 9
        synthetic "clr %l0", 0
        synthetic "mov %l1, %l0", 10
        synthetic "nop", 12

! Each condition after seven comparisons, which leave: no flag, Z, NC, N, C, V, NVC.
        .macro  after_each_comparison action
        mov     0, %l2
        .irp    pair, "2, 1", "1, 1", "1, 2", "-1, 1", "1, -1", "0x80000000, 1", "0x7fffffff, -1"
        compare \pair
        \action
        .endr
        .endm

        .macro  compare left, right
        sll     %l2, 1, %l2
        set     \left, %l0
        cmp     %l0, \right
        .endm

        .macro  note_branch op
        \op     .+12
         inc    %l2
        dec     %l2
        .endm

! An annulled delay slot is executed only when a conditional branch is taken.
        .macro  note_annulled op
        \op,a   .+8
         inc    %l2
        .endm

! The trap asks for the process's number, which is never 0.
        .macro  note_trap op
        mov     20, %g1
        mov     0, %o0
        \op     0x10
        cmp     %g0, %o0
        addx    %l2, 0, %l2
        .endm

        .macro  condition name, taken, annulled
        after_each_comparison "note_branch b\name"
        expect  %l2, \taken, b\name
        after_each_comparison "note_annulled b\name"
        .ifb    \annulled
        expect  %l2, \taken, "b\name annulled"
        .else
        expect  %l2, \annulled, "b\name annulled"
        .endif
        after_each_comparison "note_trap t\name"
        expect  %l2, \taken, t\name
        .endm

        condition a,   0b1111111, 0
        condition n,   0b0000000
        condition ne,  0b1011111
        condition nz,  0b1011111
        condition e,   0b0100000
        condition z,   0b0100000
        condition g,   0b1000101
        condition le,  0b0111010
        condition ge,  0b1100101
        condition l,   0b0011010
        condition gu,  0b1001010
        condition leu, 0b0110101
        condition cc,  0b1101010
        condition geu, 0b1101010
        condition cs,  0b0010101
        condition lu,  0b0010101
        condition pos, 0b1100110
        condition neg, 0b0011001
        condition vc,  0b1111100
        condition vs,  0b0000011

        finish
