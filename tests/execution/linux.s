! The least that a program needs to run as a Linux process.

        .text
        .global _start, write
_start: call    main
         nop
        mov     1, %g1
        ta      0x10

write:  mov     4, %g1
        ta      0x10
        retl
         nop
