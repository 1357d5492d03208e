# A session at a terminal with a program on the board: `board_at_terminal PROGRAM < STEPS` plays the steps, then
# quits at the next prompt, answers yes to leaving the program on the board, and waits for the debugger to end.
board_at_terminal() {
  { cat; printf '%s\n' 'expect (vesk) ' 'send quit\n' 'expect (y or n) ' 'send y\n' wait; } |
    pty-session -- sparc-qel-elf-vesk -nx -q "$1" -ex "target remote | leon3-monitor $1"
}
