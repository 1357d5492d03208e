In the text windows, `display` with the name of a register group shows that group's window instead of making a
display; any other expression, even one that begins with "$", is displayed as usual.

  $ cat > p.c <<'XEND'
  > int main(void) { return 0; }
  > XEND
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 p.c -o p
  $ screen-session -- sparc-qel-elf-vesk -nx -q -tui p -ex 'set tui border-kind ascii' <<'STEPS' \
  >   | grep 'Register Values\|^(vesk) \|^Auto\|^ *[0-9]:'
  > expect (vesk)
  > send display $gregs\n
  > expect (vesk)
  > send display $answer\n
  > expect (vesk)
  > send info display\n
  > expect answer
  > screen
  > send quit\n
  > wait
  > STEPS
  |       [ Register Values Unavailable ]                                        |
  (vesk) display $gregs
  (vesk) display $answer
  (vesk) info display
  Auto-display expressions now in effect:
  1:   y  $answer
