! The LEON3 board's trap table, its reset code and the handlers that keep the register windows going.
! A handler runs with traps off and has only its own locals: %l1 and %l2 are the trapped PC and next PC.

#define WINDOWS         8
#define PSR_FPU_BIT     12
#define PSR_FPU         (1 << PSR_FPU_BIT)
#define PSR_NO_INTERRUPTS 0xf00
#define PSR_SUPERVISOR  0x80
#define PSR_TRAPS       0x20
#define HALT_SIGNATURE  0x48414c54

! A write to a state register takes up to three instructions.
        .macro  write value, register
        wr      \value, \register
        nop
        nop
        nop
        .endm

        .macro  store_window
        std     %l0, [%sp]
        std     %l2, [%sp + 8]
        std     %l4, [%sp + 16]
        std     %l6, [%sp + 24]
        std     %i0, [%sp + 32]
        std     %i2, [%sp + 40]
        std     %i4, [%sp + 48]
        std     %i6, [%sp + 56]
        .endm

! Turns a mask of windows COUNT places towards the callers; WINDOWS - 1 places is one towards the callees.
        .macro  rotate mask, count, scratch
        srl     \mask, WINDOWS - (\count), \scratch
        sll     \mask, \count, \mask
        or      \mask, \scratch, \mask
        and     \mask, (1 << WINDOWS) - 1, \mask
        .endm

! Copies to the bytes from START to END what lies at FROM, a unit of SIZE bytes at a time; FROM may be START itself.
        .macro  copy from, start, end, load, store, size
        set     \from, %o0
        set     \start, %o1
        set     \end, %o2
1:      cmp     %o1, %o2
        bgeu    2f
         nop
        \load   [%o0], %o3
        \store  %o3, [%o1]
        add     %o0, \size, %o0
        ba      1b
         add    %o1, \size, %o1
2:
        .endm

! Zeroes the bytes from START to END, a unit of SIZE bytes at a time.
        .macro  zero start, end, store, size
        set     \start, %o1
        set     \end, %o2
1:      cmp     %o1, %o2
        bgeu    2f
         nop
        \store  %g0, [%o1]
        ba      1b
         add    %o1, \size, %o1
2:
        .endm

        .macro  vectors count, handler
        .rept   \count
        ba,a    \handler
        .skip   12
        .endr
        .endm

        .section .text.traps, "ax", @progbits
        .align  4096
        .global __reset
        .type   __reset, #function
__reset:
        vectors 1, start_board
        vectors 4, halt
        vectors 1, window_overflow      ! 0x05
        vectors 1, window_underflow     ! 0x06
        vectors 0x83-0x07, halt
        vectors 1, flush_windows        ! 0x83, "ta 3"
        vectors 0x100-0x84, halt
        .size   __reset, . - __reset

! A linker script of the program's own need not place thread-local data.
        .weak   __tdata_load, __tdata_start, __tdata_end, __tbss_start, __tbss_end, __thread_pointer

start_board:
        set     PSR_FPU | PSR_NO_INTERRUPTS | PSR_SUPERVISOR, %g1
        write   %g1, %psr               ! Window 0. The FPU bit stays clear where there is no FPU.
        write   2, %wim
        set     __reset, %g2
        write   %g2, %tbr
        set     __stack_top - 96, %sp

#ifndef _SOFT_FLOAT
        rd      %psr, %g2               ! The floating-point state is undefined after a reset: round to nearest,
        srl     %g2, PSR_FPU_BIT, %g2   ! and no exception traps. The bit is shifted down, since an immediate of
        btst    1, %g2                  ! 0x1000 would be sign-extended and take in the processor's version bits.
        bz      3f
         nop
        set     no_floating_point_traps, %g2
        ld      [%g2], %fsr
#endif

        ! In a ROM image, the initialised data have yet to be moved to RAM.
3:      copy    __data_load, __data_start, _edata, ld, st, 4
        zero    __bss_start, _end, st, 4
        ! So have the one thread's thread-local data: by the byte, since their sections need not be aligned to words.
        copy    __tdata_load, __tdata_start, __tdata_end, ldub, stb, 1
        zero    __tbss_start, __tbss_end, stb, 1
        set     __thread_pointer, %g7
        or      %g1, PSR_TRAPS, %g1
        write   %g1, %psr
        call    __console_start
         nop
        call    _start
         nop
        ta      0                       ! A start file of the program's own may return, with its status in %o0.

window_overflow:
        mov     %g1, %l7
        rd      %wim, %g1
        rotate  %g1, WINDOWS-1, %l3
        save                            ! Into the oldest window.
        write   %g1, %wim
        store_window
        restore
        mov     %l7, %g1
        jmp     %l1
         rett   %l2

window_underflow:
        rd      %wim, %l3
        rotate  %l3, 1, %l4
        write   %l3, %wim
        restore
        restore                         ! Into the window that the program wants back.
        ldd     [%sp], %l0
        ldd     [%sp + 8], %l2
        ldd     [%sp + 16], %l4
        ldd     [%sp + 24], %l6
        ldd     [%sp + 32], %i0
        ldd     [%sp + 40], %i2
        ldd     [%sp + 48], %i4
        ldd     [%sp + 56], %i6
        save
        save
        jmp     %l1
         rett   %l2

! Stores every window in use on its stack, and leaves only the trapped one valid.
flush_windows:
        mov     %g1, %l4
        mov     %g2, %l5
        mov     %g3, %l6
        mov     %g4, %l7
        rd      %psr, %g1
        rd      %wim, %g2
        mov     1, %l3
        sll     %l3, %g1, %l3           ! This window's bit: a shift takes the low five bits, which are the CWP.
        mov     %l3, %g3
        write   0, %wim
1:      rotate  %g3, 1, %g4
        btst    %g3, %g2
        bnz     2f
         nop
        restore
        store_window
        ba,a    1b
2:      write   %g1, %psr               ! Back to this window, with the program's condition codes.
        rotate  %l3, 2, %g4
        write   %l3, %wim
        mov     %l4, %g1
        mov     %l5, %g2
        mov     %l6, %g3
        mov     %l7, %g4
        jmp     %l2
         rett   %l2 + 4

! Any other trap stops the processor; "ta 0" is how a program ends. A debugger, or standins/board/simulate, then finds
! the signature in %g4, the trap's type in %g1, its address in %g2 and the program's %o0, its exit status, in %g3.
halt:
        rd      %tbr, %g1
        srl     %g1, 4, %g1
        and     %g1, 0xff, %g1
        mov     %l1, %g2
        mov     %i0, %g3
        set     HALT_SIGNATURE, %g4
        ta      0

#ifndef _SOFT_FLOAT
        .section .rodata.traps, "a", @progbits
        .align  4
no_floating_point_traps:
        .word   0
#endif
