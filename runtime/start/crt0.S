! The entry of every program. Whatever loaded it has set up a stack, the initialised data and the zeroed data.

        .section .text._start, "ax", @progbits
        .align  4
        .global _start
        .type   _start, #function
_start:
        save    %sp, -96, %sp           ! A window of its own, so that the frame can be marked as the outermost:
        clr     %fp                     ! a saved frame whose frame pointer is zero has no caller to unwind to.
        call    __run_program
         andn   %sp, 7, %sp
        ta      0                       ! Reached only without the C library's exit; the status is in %o0.
        .size   _start, . - _start
