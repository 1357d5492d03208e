A session at a terminal takes as the answer to keys only what comes after them. Here the program shows a prompt
at once, before the keys are typed, and the next one only after it has read them: the step that waits for the
prompt gets the second, with the line that the keys brought before it.

  $ cat > steps <<'STEPS'
  > expect A
  > send x\n
  > expect % 
  > send y\n
  > wait
  > STEPS
  $ pty-session -- sh -c 'printf "A\n%% "; read x; printf "B %s\n%% " "$x"; read y' < steps
  A
  
  % x
  B x
  % 
  exit 0

A control sequence that the keys' answer completes, cut from its start when the keys were typed, leaves the answer
whole: here the program writes the start of a change of colour and then waits for a line.

  $ cat > steps <<'STEPS'
  > expect A
  > send x\n
  > expect B x
  > send y\n
  > wait
  > STEPS
  $ pty-session -- sh -c 'stty -echo; printf "A\n\033["; read x; printf "1mB %s\033[0m\n" "$x"; read y' < steps
  A
  
  B x
  exit 0

In a terminal multiplexer's window, a screen that is still the one the keys were typed at is no answer to them, and
neither is one drawn while the program is still at work: the screen is read once the program waits again. The
program here counts for a while before it answers.

  $ cat > steps <<'STEPS'
  > expect ready
  > send go\n
  > expect ready
  > screen
  > send \n
  > wait
  > STEPS
  $ screen-session -- sh -c 'echo ready; read x; i=0; while [ $i -lt 1000000 ]; do i=$((i + 1)); done
  >   echo "counted for $x"; read y' < steps
  ready
  go
  counted for go
  exit 0

A session ended from outside, as by a test's time limit, closes the multiplexer's server that it started, with the
program in it.

  $ echo 'expect never shown' | screen-session -- sh -c 'echo started; read x' > /dev/null 2> ended & session=$!
  $ for _ in $(seq 3000); do pgrep -f "^tmux -S $TMPDIR/screen-session" > /dev/null && break; sleep 0.1; done
  $ kill -TERM $session; wait $session; echo "status $?"; cat ended
  status 1
  screen-session: ended by signal 15
  $ pgrep -f "^tmux -S $TMPDIR/screen-session" || echo "no server is left"
  no server is left
