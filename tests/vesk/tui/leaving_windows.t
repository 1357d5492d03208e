However the debugger ends while its windows are up, it gives the terminal back as it found it: in its line mode,
with the typed keys echoed, and off the windows' screen. Each way out is taken at a terminal of each of the types
here: quit, end of input (control-D), quit with the board's program live and the question answered, an internal
error that ends the debugger, and a signal that tells it to end. After each, the shell that started the debugger
asks the terminal for its mode, and the terminal multiplexer says whether the alternate screen is still on (vt100
has none).

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cp "$TESTDIR/../run/samples/three_functions.c" prog.c
  $ pelk -g -O0 prog.c -o prog
  $ cat > quit <<'STEPS'
  > send quit\n
  > STEPS
  $ cat > end-of-input <<'STEPS'
  > send \x04
  > STEPS
  $ cat > board <<'STEPS'
  > send target remote | leon3-monitor prog\n
  > expect Remote debugging using
  > expect (vesk)
  > send quit\n
  > expect (y or n)
  > send y\n
  > STEPS
  $ cat > internal-error <<'STEPS'
  > send maint set internal-error quit yes\n
  > expect (vesk)
  > send maint set internal-error corefile no\n
  > expect (vesk)
  > send maint internal-error gone\n
  > STEPS
  $ cat > terminated <<'STEPS'
  > send shell kill -TERM $PPID\n
  > STEPS
  $ leave() {
  >   { echo 'expect (vesk)'; cat "$2"; echo wait; } |
  >     screen-session -- sh -c "TERM=$1 sparc-qel-elf-vesk -nx -q -tui prog; stty -a > mode
  >       tmux display-message -p '#{alternate_on}' > alternate" > session || cat session
  >   printf '%-15s %-15s %s, alternate screen %s\n' $1 $2 \
  >     "$(tr ' ;' '\n\n' < mode | grep -x -e -icanon -e icanon -e -echo -e echo | paste -sd' ')" "$(cat alternate)"
  > }
  $ for term in xterm xterm-256color tmux-256color vt100; do
  >   for way in quit end-of-input board internal-error terminated; do leave $term $way; done
  > done
  xterm           quit            icanon echo, alternate screen 0
  xterm           end-of-input    icanon echo, alternate screen 0
  xterm           board           icanon echo, alternate screen 0
  xterm           internal-error  icanon echo, alternate screen 0
  xterm           terminated      icanon echo, alternate screen 0
  xterm-256color  quit            icanon echo, alternate screen 0
  xterm-256color  end-of-input    icanon echo, alternate screen 0
  xterm-256color  board           icanon echo, alternate screen 0
  xterm-256color  internal-error  icanon echo, alternate screen 0
  xterm-256color  terminated      icanon echo, alternate screen 0
  tmux-256color   quit            icanon echo, alternate screen 0
  tmux-256color   end-of-input    icanon echo, alternate screen 0
  tmux-256color   board           icanon echo, alternate screen 0
  tmux-256color   internal-error  icanon echo, alternate screen 0
  tmux-256color   terminated      icanon echo, alternate screen 0
  vt100           quit            icanon echo, alternate screen 0
  vt100           end-of-input    icanon echo, alternate screen 0
  vt100           board           icanon echo, alternate screen 0
  vt100           internal-error  icanon echo, alternate screen 0
  vt100           terminated      icanon echo, alternate screen 0
