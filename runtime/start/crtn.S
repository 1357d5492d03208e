! The ends of _init and _fini; see crti.S.

        .irp    section, .init, .fini
        .section \section, "ax", @progbits
        ret
         restore
        .endr
