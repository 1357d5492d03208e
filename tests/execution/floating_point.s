! Every floating-point instruction of V8.

        .include "checks.s"
        begin

! The first words of small numbers in single, double and quadruple precision.
        S2 = 0x40000000; S3 = 0x40400000; S4 = 0x40800000; S6 = 0x40c00000; S8 = 0x41000000; S9 = 0x41100000
        D2 = 0x40000000; D3 = 0x40080000; D4 = 0x40100000; D6 = 0x40180000; D8 = 0x40200000; D9 = 0x40220000
        Q2 = 0x40000000; Q3 = 0x40008000; Q4 = 0x40010000; Q6 = 0x40018000; Q8 = 0x40020000; Q9 = 0x40022000
        S12 = 0x41400000; D12 = 0x40280000; Q12 = 0x40028000
        MINUS = 0x80000000; NAN = 0x7fffffff

        unary   fmovs,  MINUS+S3, MINUS+S3
        unary   fmovs,  S3, S3
        unary   fnegs,  S3, MINUS+S3
        unary   fnegs,  MINUS+S3, S3
        unary   fabss,  MINUS+S3, S3
        unary   fabss,  S3, S3
        unary   fsqrts, S9, S3
        unary   fsqrtd, "D9, 0", "D3, 0"
        unary   fsqrtq, "Q9, 0, 0, 0", "Q3, 0, 0, 0"

        unary   fitos,  6, S6
        unary   fitod,  6, "D6, 0"
        unary   fitoq,  6, "Q6, 0, 0, 0"
        unary   fstoi,  S6, 6
        unary   fdtoi,  "D6, 1", 6
        unary   fqtoi,  "Q6, 0, 0, 1", 6
        unary   fstod,  S6, "D6, 0"
        unary   fstoq,  S6, "Q6, 0, 0, 0"
        unary   fdtos,  "D6, 0", S6
        unary   fdtoq,  "D6, 0", "Q6, 0, 0, 0"
        unary   fqtos,  "Q6, 0, 0, 0", S6
        unary   fqtod,  "Q6, 0, 0, 0", "D6, 0"

        .macro  six_and_two op, result
        binary  f\op\()s, S6, S2, S\result
        binary  f\op\()d, "D6, 0", "D2, 0", "D\result, 0"
        binary  f\op\()q, "Q6, 0, 0, 0", "Q2, 0, 0, 0", "Q\result, 0, 0, 0"
        .endm

        six_and_two add, 8
        six_and_two sub, 4
        six_and_two mul, 12
        six_and_two div, 3
        binary  fsmuld, S6, S2, "D12, 0"
        binary  fdmulq, "D6, 0", "D2, 0", "Q12, 0, 0, 0"

! Double loads and stores, and the state register.
        load_float 4, 1, 2
        std     %f4, [%fp - 16]
        ldd     [%fp - 16], %l2
        expect  %l2, 1, "std of %f4"
        expect  %l3, 2, "std of %f5"
        ldd     [%fp - 16], %f12
        expect_float ldd, 12, 1, 2
        set     0x40000000, %l0
        st      %l0, [%fp - 16]
        ld      [%fp - 16], %fsr
        nop; nop; nop
        st      %fsr, [%fp - 12]
        ld      [%fp - 12], %l0
        srl     %l0, 30, %l0
        expect  %l0, 1, "the rounding mode in %fsr"

! The numbers differ only in their last word, which a comparison of another width would miss or misread.
        .macro  comparison op, left, right, code
        load_float 4, 9, 9, 9, 9, 0, 0, 0, 0
        load_float 4, \left
        load_float 8, \right
        \op     %f4, %f8
        nop
        st      %fsr, [%fp - 12]
        ld      [%fp - 12], %l0
        srl     %l0, 10, %l0
        and     %l0, 3, %l0
        expect  %l0, \code, \op
        .endm

        .irp    op, fcmp, fcmpe
        comparison \op\()s, S2, S2, 0
        comparison \op\()s, S2, S2+1, 1
        comparison \op\()d, "D2, 0", "D2, 0", 0
        comparison \op\()d, "D2, 0", "D2, 1", 1
        comparison \op\()q, "Q2, 0, 0, 0", "Q2, 0, 0, 1", 1
        comparison \op\()q, "Q2, 0, 0, 1", "Q2, 0, 0, 0", 2
        .endr

! Only the "e" forms take a quiet NaN for an invalid operation.
        .macro  on_nan op, invalid
        clr     [%fp - 16]
        ld      [%fp - 16], %fsr
        comparison \op, "NAN, 0, 0, 0", "0, 0, 0, 0", 3
        ld      [%fp - 12], %l0
        and     %l0, 0x10, %l0
        expect  %l0, \invalid, "\op of a NaN"
        .endm

        .irp    width, s, d, q
        on_nan  fcmp\width, 0
        on_nan  fcmpe\width, 0x10
        .endr

! Each condition after four comparisons: equal, less, greater, unordered.
        .macro  condition name, taken, annulled
        mov     0, %l2
        mov     0, %l3
        .irp    right, S3, S4, S2, NAN
        sll     %l2, 1, %l2
        sll     %l3, 1, %l3
        load_float 4, S3, \right
        fcmps   %f4, %f5
        nop
        fb\name .+12
         inc    %l2
        dec     %l2
        fb\name,a .+8
         inc    %l3
        .endr
        expect  %l2, \taken, fb\name
        .ifb    \annulled
        expect  %l3, \taken, "fb\name annulled"
        .else
        expect  %l3, \annulled, "fb\name annulled"
        .endif
        .endm

        condition a,   0b1111, 0
        condition n,   0b0000
        condition u,   0b0001
        condition g,   0b0010
        condition ug,  0b0011
        condition l,   0b0100
        condition ul,  0b0101
        condition lg,  0b0110
        condition ne,  0b0111
        condition nz,  0b0111
        condition e,   0b1000
        condition z,   0b1000
        condition ue,  0b1001
        condition ge,  0b1010
        condition uge, 0b1011
        condition le,  0b1100
        condition ule, 0b1101
        condition o,   0b1110

        finish
