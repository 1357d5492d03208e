! Macros for programs that execute instructions and compare the outcome with values worked out by hand.
! Each failure prints the name of its check; `finish` prints "done". %g4 belongs to the checks.

        .macro  say text
        .pushsection .rodata
8:      .ascii  "\text\n"
9:      .popsection
        save    %sp, -96, %sp
        mov     1, %o0
        set     8b, %o1
        call    write
         mov    9b-8b, %o2
        restore
        .endm

        .macro  expect register, value, name
        sethi   %hi(\value), %g4
        or      %g4, %lo(\value), %g4
        cmp     \register, %g4
        be      7f
         nop
        say     "\name"
7:
        .endm

! The condition codes as a number: N is 8, Z 4, V 2 and C 1.
        .macro  read_flags register
        mov     0, \register
        bneg,a  .+8
         or     \register, 8, \register
        be,a    .+8
         or     \register, 4, \register
        bvs,a   .+8
         or     \register, 2, \register
        bcs,a   .+8
         or     \register, 1, \register
        .endm

! Puts words into consecutive floating-point registers, and compares such registers with words.
        .macro  load_float first, word, rest:vararg
        set     (\word) & 0xffffffff, %g4
        st      %g4, [%fp - 8]
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        .if     \n == \first
        ld      [%fp - 8], %f\n
        .endif
        .endr
        .ifnb   \rest
        load_float (\first+1), \rest
        .endif
        .endm

        .macro  expect_float name, first, word, rest:vararg
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        .if     \n == \first
        st      %f\n, [%fp - 8]
        .endif
        .endr
        ld      [%fp - 8], %l7
        expect  %l7, \word, "\name"
        .ifnb   \rest
        expect_float "\name", (\first+1), \rest
        .endif
        .endm

! The operands are in %f4 and %f8, the result in %f12.
        .macro  unary op, operand, result
        load_float 8, \operand
        load_float 12, 0x55, 0x55, 0x55, 0x55
        \op     %f8, %f12
        expect_float \op, 12, \result
        .endm

        .macro  binary op, left, right, result
        load_float 4, \left
        load_float 8, \right
        load_float 12, 0x55, 0x55, 0x55, 0x55
        \op     %f4, %f8, %f12
        expect_float \op, 12, \result
        .endm

        .macro  begin
        .text
        .global main
main:   save    %sp, -128, %sp
        mov     1, %l0
        expect  %l0, 2, "a wrong value is noticed"
        .endm

        .macro  finish
        say     done
        ret
         restore %g0, 0, %o0
        .endm
