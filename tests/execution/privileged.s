! The privileged instructions, and LEON's own, on the board. Every window overflow exercises `rett`.

        .include "checks.s"
        begin

        SUPERVISOR_DATA = 0x0b

        rd      %psr, %l0
        srl     %l0, 24, %l1
        expect  %l1, 0xf3, "LEON3's name in %psr"
        set     0xf00000, %l1
        andn    %l0, %l1, %l0
        set     0xa00000, %l1
        wr      %l0, %l1, %psr
        nop; nop; nop
        read_flags %l2
        expect  %l2, 10, "wr %psr"

        rd      %wim, %l0
        wr      %l0, 0xff, %wim
        nop; nop; nop
        rd      %wim, %l1
        wr      %l0, %wim
        nop; nop; nop
        xor     %l0, %l1, %l1
        expect  %l1, 0xff, "wr and rd %wim"

        rd      %tbr, %l0
        set     0x12345000, %l1
        wr      %l1, %tbr
        nop; nop; nop
        rd      %tbr, %l1
        wr      %l0, %tbr
        nop; nop; nop
        andn    %l0, 0xfff, %l0
        andn    %l1, 0xfff, %l1
        expect  %l0, __reset, "rd %tbr"
        expect  %l1, 0x12345000, "wr %tbr"

        rd      %asr17, %l0
        and     %l0, 0x1f, %l0
        expect  %l0, 7, "the number of windows in %asr17"

        .macro  access statement, first, second, loaded_first, loaded_second
        sub     %fp, 24, %l0
        mov     8, %l1
        add     %l0, %l1, %l5
        set     0x81828384, %l6
        set     0x05060708, %l7
        std     %l6, [%l5]
        set     0x11223344, %l2
        set     0x55667788, %l3
        \statement
        ldd     [%l5], %l6
        expect  %l2, \loaded_first, "\statement"
        expect  %l3, \loaded_second, "\statement"
        expect  %l6, \first, "\statement memory"
        expect  %l7, \second, "\statement memory"
        .endm

        access  "ldsba [%l0+%l1] SUPERVISOR_DATA, %l2",   0x81828384, 0x05060708, 0xffffff81, 0x55667788
        access  "lduba [%l0+%l1] SUPERVISOR_DATA, %l2",   0x81828384, 0x05060708, 0x00000081, 0x55667788
        access  "ldsha [%l0+%l1] SUPERVISOR_DATA, %l2",   0x81828384, 0x05060708, 0xffff8182, 0x55667788
        access  "lduha [%l0+%l1] SUPERVISOR_DATA, %l2",   0x81828384, 0x05060708, 0x00008182, 0x55667788
        access  "lda [%l0+%l1] SUPERVISOR_DATA, %l2",     0x81828384, 0x05060708, 0x81828384, 0x55667788
        access  "ldda [%l0+%l1] SUPERVISOR_DATA, %l2",    0x81828384, 0x05060708, 0x81828384, 0x05060708
        access  "ldstuba [%l0+%l1] SUPERVISOR_DATA, %l2", 0xff828384, 0x05060708, 0x00000081, 0x55667788
        access  "swapa [%l0+%l1] SUPERVISOR_DATA, %l2",   0x11223344, 0x05060708, 0x81828384, 0x55667788
        access  "stba %l2, [%l0+%l1] SUPERVISOR_DATA",    0x44828384, 0x05060708, 0x11223344, 0x55667788
        access  "stha %l2, [%l0+%l1] SUPERVISOR_DATA",    0x33448384, 0x05060708, 0x11223344, 0x55667788
        access  "sta %l2, [%l0+%l1] SUPERVISOR_DATA",     0x11223344, 0x05060708, 0x11223344, 0x55667788
        access  "stda %l2, [%l0+%l1] SUPERVISOR_DATA",    0x11223344, 0x55667788, 0x11223344, 0x55667788
        access  "casa [%l5] SUPERVISOR_DATA, %l6, %l2",   0x11223344, 0x05060708, 0x81828384, 0x55667788
        access  "casa [%l5] SUPERVISOR_DATA, %l7, %l2",   0x81828384, 0x05060708, 0x81828384, 0x55667788

        finish
