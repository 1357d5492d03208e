What the machine interface says unasked on the board: the download's progress, the change of a setting and of the
program's memory (its data and its code), and the stops of commands that the console ran. Commands that return from a function or run to a
line answer with the frame where they ended; one that cannot run backwards on this target says so before anything
moves.

  $ cp "$TESTDIR/samples/prog.c" prog.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | grep -v -e '^(vesk) $' \
  >   -e 'section-sent=' -e '^=breakpoint-modified' | sed -e "s|$PWD|PWD|g" \
  >   -e 's/\(total-size\|rate\)="[0-9]*"/\1="N"/g' -e 's/transferred-bits="[0-9]*"/transfer-rate="N"/'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > 5-target-download
  > -interpreter-exec console "break square"
  > -exec-continue
  > -exec-continue --reverse
  > -interpreter-exec console "set var x = 9"
  > -interpreter-exec console "set var *(char *)square = *(char *)square"
  > -exec-return 7
  > -exec-until 10
  > set listsize 5
  > -vesk-set listsize 6
  > -interpreter-exec console "next"
  > -exec-jump 10
  > -vesk-exit
  > END
  =thread-group-added,id="i1"
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  5+download,{section=".text",section-size="11140",total-size="N"}
  5+download,{section=".init",section-size="20",total-size="N"}
  5+download,{section=".fini",section-size="20",total-size="N"}
  5+download,{section=".rodata",section-size="8",total-size="N"}
  5+download,{section=".data",section-size="1088",total-size="N"}
  5^done,address="0x40000000",load-size="12276",transfer-rate="N",write-rate="N"
  ~"Breakpoint 1 at 0x4000227c: file prog.c, line 3.\n"
  =breakpoint-created,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="3",thread-groups=["i1"],times="0",original-location="square"}
  ^done
  ^running
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000227c",func="square",args=[{name="x",value="3"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  ^error,msg="Target remote does not support this command."
  =memory-changed,thread-group="i1",addr="0x43fffe74",len="0x4"
  ^done
  =memory-changed,thread-group="i1",addr="0x40002274",len="0x1",type="code"
  ^done
  ^done,frame={level="0",addr="0x400022b0",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="8"}
  ^running
  *running,thread-id="all"
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000227c",func="square",args=[{name="x",value="4"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  &"set listsize 5\n"
  =cmd-param-changed,param="listsize",value="5"
  ^done
  ^done
  ^running
  *running,thread-id="1"
  ~"main () at prog.c:10\n"
  ~"10\t  return total;\n"
  *stopped,frame={addr="0x400022cc",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="10"},thread-id="1",stopped-threads="all"
  ^running
  *running,thread-id="all"
  =thread-group-exited,id="i1",exit-code="027"
  *stopped,reason="exited",exit-code="027"
  ^exit
