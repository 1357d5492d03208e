! The entry of every program. Whatever loaded it has set up a stack, the initialised data and the zeroed data.

        .section .text._start, "ax", @progbits
        .align  4
        .global _start
        .type   _start, #function
        ! Its frame has no caller: call-frame information says so, for a debugger to end a backtrace here. It goes in
        ! .debug_frame, which is never loaded, so that the program's image does not grow by it.
        .cfi_sections .debug_frame
_start:
        .cfi_startproc
        .cfi_undefined %o7
        clr     %fp                     ! The end of the chain of frame pointers. In the window of the code that
        andn    %sp, 7, %sp             ! called this, so the stack pointer of the invalid window above it, which a
                                        ! save into that window sets before it holds a frame.
        call    __run_program
         sub    %sp, 96, %sp
        ta      0                       ! Reached only without the C library's exit; the status is in %o0.
        .cfi_endproc
        .size   _start, . - _start
