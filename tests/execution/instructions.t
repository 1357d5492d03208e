The assembler and the disassembler share one table, so agreeing with each other proves little. Here the simulators
execute what the assembler made, and the programs compare the outcome with results worked out by hand. The first line
of each shows that a check can fail.

  $ assemble() { sparc-qel-elf-as -I "$TESTDIR" "$TESTDIR/$1.s" -o "$1.o" "${@:2}"; }
  $ link() { assemble linux && sparc-qel-elf-ld linux.o "$1.o" -o "$1"; }

  $ assemble integer -Av8 && link integer && qemu-sparc integer
  a wrong value is noticed
  done

  $ assemble floating_point -Av8 && link floating_point && qemu-sparc floating_point
  a wrong value is noticed
  done

  $ assemble privileged -Aleon && sparc-qel-elf-pelk -specs=leon3.specs privileged.o -o privileged
  $ simulate privileged
  a wrong value is noticed
  done

  $ assemble v9 -Av8plusb && link v9 && qemu-sparc32plus v9
  a wrong value is noticed
  done
