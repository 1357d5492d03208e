! Ends the .ctors and .dtors lists; see crtbegin.c.

        .irp    section, .ctors, .dtors
        .section \section, "aw", @progbits
        .align  4
        .word   0
        .endr
