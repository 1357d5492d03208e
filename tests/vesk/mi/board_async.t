With asynchronous execution, a command that resumes the program answers at once and the debugger goes on reading
commands while the program runs; the front end interrupts it, and the stop comes when it happens. The front end
waits for the program to say it runs before it interrupts it. The program says so from inside its loop, after its
first thousand rounds; where the interrupt stops it varies (in the loop, or still in the output call), so the frame
of that stop is not shown.

  $ cat > spin.c <<'END'
  > #include <stdio.h>
  > volatile int counter;
  > int main(void)
  > {
  >   for (;;)
  >     if (++counter == 1000)
  >       puts("spinning");
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 spin.c -o spin
  $ cat > start <<'STEPS'
  > send -vesk-set target-async on\n-file-exec-and-symbols spin\n-target-select remote | leon3-monitor spin\n
  > STEPS
  $ cat start - > steps <<'STEPS'
  > send -list-target-features\n-exec-continue\n
  > expect @"spinning\\n"
  > send -exec-interrupt\n
  > expect *stopped,reason="signal-received"
  > send -vesk-exit\n
  > STEPS
  $ mi() { pipe-session -- sparc-qel-elf-vesk -nx -q -i=mi < "$1" | python3 "$TESTDIR/mi_records.py" \
  >   | sed -e "s|$PWD|PWD|g" -e '/reason="signal-received"/s/frame={.*},thread-id=/frame={F},thread-id=/'; }
  $ mi steps
  =thread-group-added,id="i1"
  (vesk) 
  ^done
  (vesk) 
  ^done
  (vesk) 
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  (vesk) 
  ^done,features=["async"]
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  @"spinning\n"
  ^done
  (vesk) 
  *stopped,reason="signal-received",signal-name="SIGINT",signal-meaning="Interrupt",frame={F},thread-id="1",stopped-threads="all"
  ^exit
  =thread-group-exited,id="i1"

While the program runs, a command that needs the stub is refused at once, since the stub reads nothing but an
interrupt until the program stops; the interrupt that follows is not held up, and stops the program.

  $ cat start - > steps <<'STEPS'
  > send -exec-continue\n
  > expect @"spinning\\n"
  > send -data-evaluate-expression counter\n-interpreter-exec console "set var counter = 0"\n
  > send -data-read-memory-bytes &counter 4\n-exec-interrupt\n
  > expect *stopped,reason="signal-received"
  > send -data-evaluate-expression "counter > 0"\n-vesk-exit\n
  > STEPS
  $ mi steps | sed -n '/^^running/,$p'
  ^running
  *running,thread-id="all"
  (vesk) 
  @"spinning\n"
  ^error,msg="Cannot execute this command while the target is running."
  (vesk) 
  &"Cannot execute this command while the target is running.\n"
  ^error,msg="Cannot execute this command while the target is running."
  (vesk) 
  ^error,msg="Cannot execute this command while the target is running."
  (vesk) 
  ^done
  (vesk) 
  *stopped,reason="signal-received",signal-name="SIGINT",signal-meaning="Interrupt",frame={F},thread-id="1",stopped-threads="all"
  ^done,value="1"
  (vesk) 
  ^exit
  =thread-group-exited,id="i1"

What the program writes to its console reaches the front end as target output ("@"), all of it before the program's
end is reported.

  $ printf '#include <stdio.h>\nint main(void) { puts("Hello from SPARC!"); return 7; }\n' > hello.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g hello.c -o hello
  $ sed 's/spin/hello/g' start - > steps <<'STEPS'
  > send -exec-continue\n
  > expect *stopped,reason="exited"
  > send -vesk-exit\n
  > STEPS
  $ mi steps | sed -n '/^^running/,$p'
  ^running
  *running,thread-id="all"
  (vesk) 
  @"Hello from SPARC!\n"
  =thread-group-exited,id="i1",exit-code="07"
  *stopped,reason="exited",exit-code="07"
  ^exit

Detaching while the program runs stops it first, since its stub hears nothing else meanwhile; the program then runs
on to its end, and the board exits with its status. Killing it stops it first too, and then ends it.

  $ cat > late.c <<'END'
  > #include <stdio.h>
  > volatile int counter;
  > int main(void)
  > {
  >   while (counter < 600000000)
  >     counter++;
  >   puts("done counting");
  >   return 5;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 late.c -o late
  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ simulate --debug $port late > board.out 2>&1 &
  $ cat > steps <<STEPS
  > send -vesk-set target-async on\\n-file-exec-and-symbols late\\n-target-select remote :$port\\n
  > send -exec-continue\\n
  > expect *running
  > send -target-detach\\n-vesk-exit\\n
  > STEPS
  $ mi steps | sed -n '/^^running/,$p'
  ^running
  *running,thread-id="all"
  (vesk) 
  =thread-group-exited,id="i1"
  ^done
  (vesk) 
  ^exit
  $ wait $!; echo "status $?"; cat board.out
  status 5
  done counting
  $ simulate --debug $port late > board.out 2>&1 &
  $ cat > steps <<STEPS
  > send -vesk-set target-async on\\n-file-exec-and-symbols late\\n-target-select remote :$port\\n
  > send -exec-continue\\n
  > expect *running
  > send -interpreter-exec console kill\\n-vesk-exit\\n
  > STEPS
  $ mi steps | sed -n '/^^running/,$p'
  ^running
  *running,thread-id="all"
  (vesk) 
  ~"Kill the program being debugged? (y or n) [answered Y; input not from terminal]\n"
  =thread-group-exited,id="i1"
  ^done
  (vesk) 
  ^exit
  $ wait $!; echo "status $?"; cat board.out
  status 137
  leon3-monitor: the debugger killed the program
