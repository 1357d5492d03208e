! The beginnings of _init and _fini. Objects add calls to these two sections, and crtn.o ends them.

        .macro  begin name, section
        .section \section, "ax", @progbits
        .align  4
        .global \name
        .type   \name, #function
\name:  save    %sp, -96, %sp
        .endm

        begin   _init, .init
        begin   _fini, .fini
