! .umul and .mul, for processors without a multiplier: %o0 times %o1, low word in %o0 and high word in %o1.

! Leaves the low word in %y and, in %o4, the high word of %o0 (taken as unsigned) times %o1 (taken as signed).
        .macro  multiply name
        .section .text\name, "ax", @progbits
        .align  4
        .global \name
        .type   \name, #function
\name:  wr      %o0, %y
        andcc   %g0, %g0, %o4
        nop                             ! A write to %y takes up to three instructions.
        nop
        .rept   32
        mulscc  %o4, %o1, %o4
        .endr
        mulscc  %o4, %g0, %o4
        .endm

        multiply .umul
        sra     %o1, 31, %o2            ! A negative %o1 was really 2^32 more.
        and     %o0, %o2, %o2
        rd      %y, %o0
        retl
         add    %o4, %o2, %o1
        .size   .umul, . - .umul

        multiply .mul
        sra     %o0, 31, %o2            ! A negative %o0 was really 2^32 less.
        and     %o1, %o2, %o2
        rd      %y, %o0
        retl
         sub    %o4, %o2, %o1
        .size   .mul, . - .mul
