With asynchronous execution, a command that resumes the program answers at once and the debugger goes on reading
commands while the program runs; the front end interrupts it, and the stop comes when it happens. Where the
program stops in its loop varies, so its address and line are not shown.

  $ cat > spin.c <<'END'
  > volatile int counter;
  > int main(void)
  > {
  >   for (;;)
  >     counter++;
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 spin.c -o spin
  $ { printf '%s\n' '-vesk-set target-async on' '-file-exec-and-symbols spin' \
  >     '-target-select remote | leon3-monitor spin' '-list-target-features' '-exec-continue'
  >   sleep 1; echo '-exec-interrupt'; sleep 1; echo '-vesk-exit'; } \
  >   | sparc-qel-elf-vesk -nx -q -i=mi | python3 "$TESTDIR/mi_records.py" \
  >   | sed -e "s|$PWD|PWD|g" -e 's/addr="0x4[0-9a-f]*"/addr="A"/' -e 's/line="[45]"/line="L"/'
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
  ^done
  (vesk) 
  *stopped,reason="signal-received",signal-name="SIGINT",signal-meaning="Interrupt",frame={addr="A",func="main",args=[],file="spin.c",fullname="PWD/spin.c",line="L"},thread-id="1",stopped-threads="all"
  ^exit
  =thread-group-exited,id="i1"
