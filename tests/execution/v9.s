! A sample of each family of V9 and VIS instructions, in a 32-bit process. Only %g and %o registers keep 64 bits there.

        .include "checks.s"
        begin

        .macro  load64 high, low, register
        set     \high, \register
        sllx    \register, 32, \register
        set     \low, %g4
        srl     %g4, 0, %g4
        or      \register, %g4, \register
        .endm

        .macro  expect64 register, high, low, name
        srlx    \register, 32, %l6
        srl     \register, 0, %l7
        expect  %l6, \high, "\name"
        expect  %l7, \low, "\name"
        .endm

! %o0 is 0xfffffffe00000006, %o1 is 2, and the result is in %o2, which starts as 9. "cmp %o0, %o1" has been executed:
! greater in 32 bits, less in 64.
        .macro  integer statement, high, low
        load64  0xfffffffe, 6, %o0
        mov     2, %o1
        mov     9, %o2
        stx     %o0, [%fp - 16]
        sub     %fp, 16, %o3
        cmp     %o0, %o1
        \statement
        expect64 %o2, \high, \low, "\statement"
        .endm

        integer "mulx %o0, %o1, %o2", 0xfffffffc, 12
        integer "udivx %o0, %o1, %o2", 0x7fffffff, 3
        integer "sdivx %o0, 2, %o2", 0xffffffff, 3
        integer "sllx %o0, 33, %o2", 12, 0
        integer "srlx %o0, %o1, %o2", 0x3fffffff, 0x80000001
        integer "srax %o0, 33, %o2", -1, -1
        integer "popc %o0, %o2", 0, 33
        integer "addc %o1, 1, %o2", 0, 3
        integer "signx %o0, %o2", 0, 6
        integer "setx 0x123456789abcdef0, %o4, %o2", 0x12345678, 0x9abcdef0
        integer "rd %ccr, %o2", 0, 0x80
        integer "movg %icc, 1, %o2", 0, 1
        integer "movg %xcc, 1, %o2", 0, 9
        integer "movl %xcc, %o1, %o2", 0, 2
        integer "movrlz %o0, -1, %o2", -1, -1
        integer "movrz %o0, %o1, %o2", 0, 9
        integer "movrgez %o1, %o1, %o2", 0, 2
        integer "bl,a,pn %xcc, .+8; inc %o2", 0, 10
        integer "bl,a,pt %icc, .+8; inc %o2", 0, 9
        integer "brlz,a %o0, .+8; inc %o2", 0, 10
        integer "brgz,a,pn %o0, .+8; inc %o2", 0, 9
        integer "brnz %o1, .+12; nop; inc %o2", 0, 9
        integer "ldx [%o3], %o2", 0xfffffffe, 6
        integer "ldsw [%o3], %o2", -1, -2
        integer "lduw [%o3], %o2", 0, -2
        integer "ldxa [%o3] 0x88, %o2", 0x06000000, 0xfeffffff
        integer "wr %g0, 0x88, %asi; lduha [%o3 + 6] %asi, %o2", 0, 0x0600
        integer "casx [%o3], %o0, %o2; ldx [%o3], %o2", 0, 9
        integer "cas [%o3], %o1, %o2", 0, -2
        integer "prefetch [%o3], 0; membar #StoreLoad | #LoadLoad; flushw", 0, 9
        integer "save %sp, -96, %sp; rd %pc, %l0; return %l0 + 16; inc %o2; dec %o2", 0, 10

        S2 = 0x40000000; S6 = 0x40c00000; D2 = 0x40000000; D6 = 0x40180000; MINUS = 0x80000000

        unary   fmovd, "D6, 1", "D6, 1"
        unary   fnegd, "D6, 1", "MINUS+D6, 1"
        unary   fabsd, "MINUS+D6, 1", "D6, 1"
        unary   fxtod, "0, 6", "D6, 0"
        unary   fxtos, "0, 6", S6
        unary   fdtox, "MINUS+D6, 0", "-1, -6"
        unary   fstox, S6, "0, 6"

        load_float 4, D6, 0, D2, 0
        fmovd   %f4, %f40
        faddd   %f40, %f6, %f62
        fmovd   %f62, %f12
        expect_float "the upper registers", 12, 0x40200000, 0

        fcmpd   %fcc2, %f4, %f6
        fcmpd   %fcc1, %f6, %f4
        integer "fbg,a,pt %fcc2, .+8; inc %o2", 0, 10
        integer "fbg,a,pn %fcc1, .+8; inc %o2", 0, 9
        integer "movl %fcc1, 1, %o2", 0, 1
        load_float 4, 1, 2, 3, 4, 0, 0, 0, 0
        fmovsg  %fcc2, %f4, %f8
        fmovsg  %fcc1, %f5, %f9
        fmovrdz %g0, %f6, %f10
        expect_float "conditional moves", 8, 1, 0, 3, 4

        binary  fpadd16,  "0x0001ffff, 2", "0x00010001, 3", "0x00020000, 5"
        binary  fpadd32,  "0x0001ffff, 2", "0x00010001, 3", "0x00030000, 5"
        binary  fpadd16s, 0x0005ffff, 0x00010001, 0x00060000
        binary  fpsub32s, 0x00050000, 0x00010001, 0x0003ffff
        binary  fand,     "0xc, 0xc", "0xa, 0xa", "8, 8"
        binary  fandnot1, "0xc, 0xc", "0xa, 0xa", "2, 2"
        binary  fandnot2s, 0xc, 0xa, 4
        binary  fors,     0xc, 0xa, 0xe
        binary  fxor,     "0xc, 0xc", "0xa, 0xa", "6, 6"
        binary  fnands,   0xc, 0xa, 0xfffffff7
        binary  fornot1s, 0xc, 0xa, 0xfffffffb
        binary  pdist,    "0x01020304, 0", "0x04030201, 0", "0x55, 0x5d"
        unary   fnot2,    "1, 2", "-2, -3"
        binary  fnors,    0xc, 0xa, 0xfffffff1
        binary  fxnors,   0xc, 0xa, 0xfffffff9
        binary  fornot2s, 0xc, 0xa, 0xfffffffd
        binary  fmul8sux16, "0x02000200, 0x02000200", "0x04000400, 0x04000400", "0x00080008, 0x00080008"
! Some simulators subtract these the wrong way round, so the difference is its own negative.
        binary  fpsub16,  "0x00050001, 3", "0x80058001, 3", "0x80008000, 0"
        unary   fsrc2,    "1, 2", "1, 2"
        unary   fnot1s,   1, -2
        unary   fnegq,    "1, 2, 3, 4", "MINUS+1, 2, 3, 4"
        unary   fxtoq,    "0, 6", "0x40018000, 0, 0, 0"
        unary   fqtox,    "0x40018000, 0, 0, 0", "0, 6"

        load_float 4, 0x00010002, 0x00030004, 0, 0, 0x00010000, 0x00000004
        integer "fcmpeq16 %f4, %f8, %o2", 0, 9
        integer "fcmpne16 %f4, %f8, %o2", 0, 6
        integer "fcmple16 %f4, %f8, %o2", 0, 9
        integer "fcmpgt32 %f4, %f8, %o2", 0, 3
        integer "mov 7, %o4; edge8 %g0, %o4, %o2", 0, 0xff
! Only the first compares its operands as `subcc` does: 0 - 7 is less.
        integer "mov 7, %o4; edge8 %g0, %o4, %o2; movl %icc, 1, %o2", 0, 1
        integer "mov 7, %o4; edge8n %g0, %o4, %o2; movl %icc, 1, %o2", 0, 0xff
        integer "array8 %o1, %g0, %o2", 0, 0
        integer "alignaddr %o2, %o1, %o2", 0, 8
        binary  faligndata, "0x00112233, 0x44556677", "0x8899aabb, 0", "0x33445566, 0x778899aa"
        set     0xfedc0123, %o0
        bmask   %o0, %g0, %g0
        rd      %gsr, %o2
        expect64 %o2, 0xfedc0123, 3, "bmask and %gsr"

        finish
