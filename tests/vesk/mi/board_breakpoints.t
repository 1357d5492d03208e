A front end plants breakpoints on the board and gets each one's description in the command's own result, not as a
notification: a temporary conditional one, one that stays pending, a disabled one with an ignore count, a hardware
one, a dynamic printf whose format is written back as a C string, watchpoints and a library catchpoint, whose mention
on the console comes before its result. Commands given to a breakpoint run when it is hit.

  $ cat > prog.c <<'END'
  > int total;
  > 
  > int square(int x)
  > {
  >   return x * x;
  > }
  > 
  > int main(void)
  > {
  >   int i;
  >   for (i = 1; i <= 3; i++)
  >     total += square(i);
  >   return total;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" | grep -v '^(vesk) $'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert -t -c "x == 2" square
  > -break-insert -f nosuch
  > -break-insert nosuch
  > -break-insert -d -i 2 prog.c:12
  > -break-insert -h main
  > -break-insert -p 1 prog.c:13
  > -break-insert -p 5 prog.c:13
  > -break-insert
  > -break-insert main extra
  > -break-insert -a main
  > -break-insert -z main
  > -dprintf-insert prog.c:12 "i=%d\t\"%c\"\n" i "i + '0'"
  > -dprintf-insert -a main "x"
  > -dprintf-insert main
  > -dprintf-insert
  > -break-commands 5 "silent" "print i" "end"
  > -break-commands 0x5 "print i * 10"
  > -break-commands 5x
  > -break-commands five
  > -break-commands 99
  > -break-commands
  > -break-watch total
  > -break-watch -r i
  > -break-watch -a total
  > -break-watch
  > -break-watch i total
  > -catch-load -t libm
  > -catch-unload -d lib
  > -catch-load
  > -catch-load a b
  > -break-delete 6 8 9 10 11
  > -exec-continue
  > -exec-continue
  > -exec-continue
  > END
  =thread-group-added,id="i1"
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="del",enabled="y",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="5",thread-groups=["i1"],cond="x == 2",times="0",original-location="square"}
  &"Function \"nosuch\" not defined.\n"
  ^done,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="nosuch",times="0",original-location="nosuch"}
  ^error,msg="Function \"nosuch\" not defined."
  ^done,bkpt={number="3",type="breakpoint",disp="keep",enabled="n",addr="0x400022cc",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="0",ignore="2",original-location="prog.c:12"}
  ^done,bkpt={number="4",type="hw breakpoint",disp="keep",enabled="y",addr="0x400022a8",func="main",file="prog.c",fullname="PWD/prog.c",line="11",thread-groups=["i1"],times="0",original-location="main"}
  ^done,bkpt={number="5",type="breakpoint",disp="keep",enabled="y",addr="0x40002304",func="main",file="prog.c",fullname="PWD/prog.c",line="13",thread-groups=["i1"],thread="1",times="0",original-location="prog.c:13"}
  ^error,msg="Unknown thread 5."
  ^error,msg="-break-insert: Missing <location>"
  ^error,msg="-break-insert: Garbage following <location>"
  ^done,bkpt={number="6",type="tracepoint",disp="keep",enabled="y",addr="0x400022a8",func="main",file="prog.c",fullname="PWD/prog.c",line="11",thread-groups=["i1"],times="0",installed="n",original-location="main"}
  ^error,msg="-break-insert: Unknown option ``z''"
  ^done,bkpt={number="7",type="dprintf",disp="keep",enabled="y",addr="0x400022cc",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="0",script=["printf \"i=%d\\t\\\"%c\\\"\\n\",i,i + '0'"],original-location="prog.c:12"}
  ^error,msg="-dprintf-insert: does not support -h or -a"
  ^error,msg="-dprintf-insert: Missing <format>"
  ^error,msg="-dprintf-insert: Missing <location>"
  ^done
  ^done
  ^error,msg="junk at the end of breakpoint number argument \"5x\"."
  ^error,msg="breakpoint number argument \"five\" is not a number."
  ^error,msg="breakpoint 99 not found."
  ^error,msg="USAGE: break-commands <BKPT> [<COMMAND> [<COMMAND>...]]"
  ^done,wpt={number="8",exp="total"}
  ^error,msg="No symbol \"i\" in current context."
  ^done,hw-awpt={number="9",exp="total"}
  ^error,msg="-break-watch: Missing <expression>"
  ^error,msg="-break-watch: Garbage following <expression>"
  ~"Catchpoint 10 (load)"
  ^done,bkpt={number="10",type="catchpoint",disp="del",enabled="y",what="load of library matching libm",catch-type="load",thread-groups=["i1"],times="0"}
  ~"Catchpoint 11 (unload)"
  ^done,bkpt={number="11",type="catchpoint",disp="keep",enabled="n",what="unload of library matching lib",catch-type="unload",thread-groups=["i1"],times="0"}
  ^error,msg="-catch-load/unload: Missing <library name>"
  ^error,msg="-catch-load/unload: Garbage following the <library name>"
  ^done
  ^running
  *running,thread-id="all"
  =breakpoint-modified,bkpt={number="4",type="hw breakpoint",disp="keep",enabled="y",addr="0x400022a8",func="main",file="prog.c",fullname="PWD/prog.c",line="11",thread-groups=["i1"],times="1",original-location="main"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="4",frame={addr="0x400022a8",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="11"},thread-id="1",stopped-threads="all"
  ^running
  *running,thread-id="1"
  =breakpoint-modified,bkpt={number="7",type="dprintf",disp="keep",enabled="y",addr="0x400022cc",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="1",script=["printf \"i=%d\\t\\\"%c\\\"\\n\",i,i + '0'"],original-location="prog.c:12"}
  ~"i=1\t\"1\"\n"
  =breakpoint-modified,bkpt={number="7",type="dprintf",disp="keep",enabled="y",addr="0x400022cc",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="2",script=["printf \"i=%d\\t\\\"%c\\\"\\n\",i,i + '0'"],original-location="prog.c:12"}
  ~"i=2\t\"2\"\n"
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="del",enabled="y",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="5",thread-groups=["i1"],cond="x == 2",times="1",original-location="square"}
  *stopped,reason="breakpoint-hit",disp="del",bkptno="1",frame={addr="0x4000227c",func="square",args=[{name="x",value="2"}],file="prog.c",fullname="PWD/prog.c",line="5"},thread-id="1",stopped-threads="all"
  =breakpoint-deleted,id="1"
  ^running
  *running,thread-id="all"
  =breakpoint-modified,bkpt={number="7",type="dprintf",disp="keep",enabled="y",addr="0x400022cc",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="3",script=["printf \"i=%d\\t\\\"%c\\\"\\n\",i,i + '0'"],original-location="prog.c:12"}
  ~"i=3\t\"3\"\n"
  =breakpoint-modified,bkpt={number="5",type="breakpoint",disp="keep",enabled="y",addr="0x40002304",func="main",file="prog.c",fullname="PWD/prog.c",line="13",thread-groups=["i1"],thread="1",times="1",script=["print i * 10"],original-location="prog.c:13"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="5",frame={addr="0x40002304",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="13"},thread-id="1",stopped-threads="all"
  ~"$1 = 40"
  ~"\n"
  ~"Detaching from program: PWD/prog, process 1\n"
  ~"Ending remote debugging.\n"
  =thread-group-exited,id="i1"

An access watchpoint's stop gives the value it found inside the value tuple, with the old value once there is one.

  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | grep '^\*stopped,.*awpt' | sed "s|$PWD|PWD|g"
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert square
  > -exec-continue
  > -break-delete 1
  > -break-watch -a total
  > -exec-continue
  > -exec-continue
  > END
  *stopped,hw-awpt={number="2",exp="total"},reason="access-watchpoint-trigger",value={new="0"},frame={addr="0x400022e0",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="12"},thread-id="1",stopped-threads="all"
  *stopped,reason="access-watchpoint-trigger",hw-awpt={number="2",exp="total"},value={old="0",new="1"},frame={addr="0x400022e8",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="12"},thread-id="1",stopped-threads="all"
