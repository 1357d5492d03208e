A front end drives a session on the board: it loads the program, connects, plants a breakpoint through the console,
runs to it, steps over a line and into a call, finishes the call with its value, looks at the threads and the thread
groups, calls a function of the program, and runs the program to its end. Each command that resumes the program
answers "^running" before the program runs, and its stop comes as "*stopped" with the reason and the frame; the call
that an expression makes is no resumption the front end hears of.

  $ cp "$TESTDIR/samples/prog.c" prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g"
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -interpreter-exec console "break main"
  > 1-exec-continue
  > 2-exec-next
  > 3-exec-step
  > 4-exec-finish
  > -thread-info
  > -thread-list-ids
  > -list-thread-groups
  > -thread-select 1
  > print square(5)
  > -exec-continue
  > -vesk-exit
  > END
  =thread-group-added,id="i1"
  (vesk) 
  ^done
  (vesk) 
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  (vesk) 
  ~"Breakpoint 1 at 0x400022a8: file prog.c, line 8.\n"
  =breakpoint-created,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022a8",func="main",file="prog.c",fullname="PWD/prog.c",line="8",thread-groups=["i1"],times="0",original-location="main"}
  ^done
  (vesk) 
  1^running
  *running,thread-id="all"
  (vesk) 
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022a8",func="main",file="prog.c",fullname="PWD/prog.c",line="8",thread-groups=["i1"],times="1",original-location="main"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x400022a8",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="8"},thread-id="1",stopped-threads="all"
  (vesk) 
  2^running
  *running,thread-id="1"
  (vesk) 
  *stopped,reason="end-stepping-range",frame={addr="0x400022b8",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="9"},thread-id="1",stopped-threads="all"
  (vesk) 
  3^running
  *running,thread-id="all"
  (vesk) 
  *stopped,reason="end-stepping-range",frame={addr="0x4000227c",func="square",args=[{name="x",value="4"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  (vesk) 
  4^running
  *running,thread-id="all"
  (vesk) 
  *stopped,reason="function-finished",frame={addr="0x400022c0",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="9"},vesk-result-var="$1",return-value="16",thread-id="1",stopped-threads="all"
  (vesk) 
  ^done,threads=[{id="1",target-id="Thread 1",details="CPU#0 [running]",frame={level="0",addr="0x400022c0",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="9"},state="stopped"}],current-thread-id="1"
  (vesk) 
  ^done,thread-ids={thread-id="1"},current-thread-id="1",number-of-threads="1"
  (vesk) 
  ^done,groups=[{id="i1",type="process",pid="1",executable="PWD/prog"}]
  (vesk) 
  ^done,new-thread-id="1",frame={level="0",addr="0x400022c0",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="9"}
  (vesk) 
  &"print square(5)\n"
  ~"$2 = 25"
  ~"\n"
  ^done
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  =thread-group-exited,id="i1",exit-code="031"
  *stopped,reason="exited",exit-code="031"
  (vesk) 
  ^exit

The board's monitor cannot start a program, nor tell what processes run; detaching leaves the thread group without
its process.

  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" | grep -v '^(vesk) $'
  > -exec-run x
  > -exec-run --start
  > -exec-run --all
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -thread-info --thread 1 --frame 0
  > -thread-info --thread 1 --frame 5
  > -exec-continue --thread-group i2
  > -list-thread-groups --available
  > -info-os processes
  > -list-thread-groups i1
  > -thread-select 2
  > -target-detach 7
  > -target-detach i1
  > -list-thread-groups
  > END
  =thread-group-added,id="i1"
  ^error,msg="Invalid argument: x"
  ^error,msg="No symbol table loaded.  Use the \"file\" command."
  ^error,msg="Don't know how to run.  Try \"help target\"."
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  ^done,threads=[{id="1",target-id="Thread 1",details="CPU#0 [running]",frame={level="0",addr="0x00000000",func="??",args=[]},state="stopped"}],current-thread-id="1"
  ^error,msg="Invalid frame id: 5"
  ^error,msg="Invalid thread group for the --thread-group option"
  ^error,msg="Can not fetch data now."
  ^error,msg="Can not fetch data now."
  ^done,threads=[{id="1",target-id="Thread 1",details="CPU#0 [running]",frame={level="0",addr="0x00000000",func="??",args=[]},state="stopped"}]
  ^error,msg="Thread ID 2 not known."
  ^error,msg="Thread group is empty"
  =thread-group-exited,id="i1"
  ^done
  ^done,groups=[{id="i1",type="process",executable="PWD/prog"}]

A step that enters an inlined function where its body begins moves no instruction, and its stop is the end of a step
as any other: the front end is told the reason.

  $ cat > inl.c <<'END'
  > volatile int sink = 3;
  > static inline __attribute__((always_inline)) int twice(int x)
  > {
  >   sink = x;
  >   return x * 2;
  > }
  > int main(void)
  > {
  >   int r = twice(sink);
  >   return r == 6 ? 0 : 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -Og inl.c -o inl
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" \
  >   | grep '^\*stopped.*func="twice"'
  > -file-exec-and-symbols inl
  > -target-select remote | leon3-monitor inl
  > -break-insert inl.c:9
  > -exec-continue
  > -exec-step
  > -exec-step
  > -exec-step
  > -vesk-exit
  > END
  *stopped,reason="end-stepping-range",frame={addr="0x40002280",func="twice",args=[{name="x",value="3"}],file="inl.c",fullname="PWD/inl.c",line="4"},thread-id="1",stopped-threads="all"
