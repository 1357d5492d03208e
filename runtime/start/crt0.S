! The entry of every program. Whatever loaded it has set up a stack, the initialised data and the zeroed data.

        .section .text._start, "ax", @progbits
        .align  4
        .global _start
        .type   _start, #function
_start:
        clr     %fp                     ! The outermost frame.
        andn    %sp, 7, %sp
        call    __run_program
         sub    %sp, 96, %sp
        ta      0                       ! Reached only without the C library's exit; the status is in %o0.
        .size   _start, . - _start
