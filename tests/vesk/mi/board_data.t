A front end examines a stopped program on the board: it plants a breakpoint, lists the stack and its variables,
watches a structure through a variable object whose children change after a step, evaluates an expression, reads the
structure's bytes and disassembles at the pc, then stops in a call, lists the arguments of every frame and finishes
the call. Every record is checked against the protocol's output grammar.

  $ cat > prog.c <<'END'
  > struct point {
  >   int x, y;
  > };
  > 
  > int square(int x)
  > {
  >   return x * x;
  > }
  > 
  > int main(void)
  > {
  >   struct point p = {3, 4};
  >   int total = square(p.x);
  >   total += square(p.y);
  >   return total;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g"; }
  $ mi <<'END'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert main
  > -exec-continue
  > -stack-list-frames
  > -stack-list-variables --all-values
  > -var-create - * p
  > -var-list-children --all-values var1
  > -exec-next
  > -var-update --all-values *
  > -data-evaluate-expression p.x*p.y
  > -data-read-memory-bytes &p 8
  > -data-disassemble -s $pc -e "$pc + 8" -- 0
  > -break-insert square
  > -exec-continue
  > -stack-list-frames
  > -stack-list-arguments --simple-values
  > -exec-finish
  > -var-update --all-values *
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
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022a4",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="0",original-location="main"}
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022a4",func="main",file="prog.c",fullname="PWD/prog.c",line="12",thread-groups=["i1"],times="1",original-location="main"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x400022a4",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="12"},thread-id="1",stopped-threads="all"
  (vesk) 
  ^done,stack=[frame={level="0",addr="0x400022a4",func="main",file="prog.c",fullname="PWD/prog.c",line="12"}]
  (vesk) 
  ^done,variables=[{name="p",value="{x = 0, y = 0}"},{name="total",value="0"}]
  (vesk) 
  ^done,name="var1",numchild="2",value="{...}",type="struct point",thread-id="1",has_more="0"
  (vesk) 
  ^done,numchild="2",children=[child={name="var1.x",exp="x",numchild="0",value="0",type="int",thread-id="1"},child={name="var1.y",exp="y",numchild="0",value="0",type="int",thread-id="1"}],has_more="0"
  (vesk) 
  ^running
  *running,thread-id="1"
  (vesk) 
  *stopped,reason="end-stepping-range",frame={addr="0x400022bc",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="13"},thread-id="1",stopped-threads="all"
  (vesk) 
  ^done,changelist=[{name="var1.x",value="3",in_scope="true",type_changed="false",has_more="0"},{name="var1.y",value="4",in_scope="true",type_changed="false",has_more="0"}]
  (vesk) 
  ^done,value="12"
  (vesk) 
  ^done,memory=[{begin="0x43fffed4",offset="0x00000000",end="0x43fffedc",contents="0000000300000004"}]
  (vesk) 
  ^done,asm_insns=[{address="0x400022bc",func-name="main",offset="32",inst="ld  [ %fp + -12 ], %o0"},{address="0x400022c0",func-name="main",offset="36",inst="call  0x40002274 <square>"}]
  (vesk) 
  ^done,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="7",thread-groups=["i1"],times="0",original-location="square"}
  (vesk) 
  ^running
  *running,thread-id="all"
  (vesk) 
  =breakpoint-modified,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="7",thread-groups=["i1"],times="1",original-location="square"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="0x4000227c",func="square",args=[{name="x",value="3"}],file="prog.c",fullname="PWD/prog.c",line="7"},thread-id="1",stopped-threads="all"
  (vesk) 
  ^done,stack=[frame={level="0",addr="0x4000227c",func="square",file="prog.c",fullname="PWD/prog.c",line="7"},frame={level="1",addr="0x400022c8",func="main",file="prog.c",fullname="PWD/prog.c",line="13"}]
  (vesk) 
  ^done,stack-args=[frame={level="0",args=[{name="x",type="int",value="3"}]},frame={level="1",args=[]}]
  (vesk) 
  ^running
  *running,thread-id="1"
  (vesk) 
  *stopped,reason="function-finished",frame={addr="0x400022c8",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="13"},vesk-result-var="$1",return-value="9",thread-id="1",stopped-threads="all"
  (vesk) 
  ^done,changelist=[]
  (vesk) 
  ^exit
  =thread-group-exited,id="i1"

Memory is read as rows of words in any output format, with the printable bytes beside them, and written as words or
as a pattern of bytes repeated to a count; an odd or empty pattern is refused. Registers are named, shown in a format
and written, and the ones that changed since the last question are listed.

  $ mi <<'END' | grep -v '^(vesk) $'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert prog.c:13
  > -exec-continue
  > -data-read-memory &p x 4 1 2
  > -data-read-memory -o 1 &p d 4 1 1
  > -data-read-memory &p x 1 2 4 .
  > -data-read-memory &p x 3 1 2
  > -data-read-memory &p x 4 0 1
  > -data-read-memory &p x 4 1 0
  > -data-read-memory &p x 4
  > -data-write-memory-bytes &p 4142 5
  > -data-read-memory &p x 1 1 8 .
  > -data-write-memory-bytes &p 7a7b 1
  > -data-write-memory-bytes &p "" 3
  > -data-write-memory-bytes &p 414
  > -data-write-memory-bytes &p 4g
  > -data-write-memory-bytes &p 00 99999999999999999999999
  > -data-write-memory-bytes &p
  > -data-write-memory -o 1 &p x 4 -2
  > -data-evaluate-expression p
  > -data-read-memory-bytes -o 4 &p 4
  > -data-read-memory-bytes 0x47fffffc 8
  > -data-read-memory-bytes 0x50000000 4
  > -data-read-memory-bytes &p
  > -data-list-register-names 0 8 14 65
  > -data-list-register-names 9999
  > -data-list-register-names 1x
  > -data-list-changed-registers 8 14
  > -data-list-changed-registers 8 14
  > -data-write-register-values x 8 0x41
  > -data-write-register-values x 8
  > -data-write-register-values x
  > -data-write-register-values x 9999 1
  > -data-list-changed-registers 8 14
  > -data-list-register-values d 8
  > -data-list-register-values N 8
  > -data-list-register-values r 8
  > -data-list-register-values x 9999
  > -data-list-register-values
  > -data-evaluate-expression
  > -data-evaluate-expression nosuch
  > END
  =thread-group-added,id="i1"
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022bc",func="main",file="prog.c",fullname="PWD/prog.c",line="13",thread-groups=["i1"],times="0",original-location="prog.c:13"}
  ^running
  *running,thread-id="all"
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x400022bc",func="main",file="prog.c",fullname="PWD/prog.c",line="13",thread-groups=["i1"],times="1",original-location="prog.c:13"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x400022bc",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="13"},thread-id="1",stopped-threads="all"
  ^done,addr="0x43fffed4",nr-bytes="8",total-bytes="8",next-row="0x43fffedc",prev-row="0x43fffecc",next-page="0x43fffedc",prev-page="0x43fffecc",memory=[{addr="0x43fffed4",data=["0x00000003","0x00000004"]}]
  ^done,addr="0x43fffed5",nr-bytes="4",total-bytes="4",next-row="0x43fffed9",prev-row="0x43fffed1",next-page="0x43fffed9",prev-page="0x43fffed1",memory=[{addr="0x43fffed5",data=["768"]}]
  ^done,addr="0x43fffed4",nr-bytes="8",total-bytes="8",next-row="0x43fffed8",prev-row="0x43fffed0",next-page="0x43fffedc",prev-page="0x43fffecc",memory=[{addr="0x43fffed4",data=["0x00","0x00","0x00","0x03"],ascii="...."},{addr="0x43fffed8",data=["0x00","0x00","0x00","0x04"],ascii="...."}]
  ^done,addr="0x43fffed4",nr-bytes="6",total-bytes="6",next-row="0x43fffeda",prev-row="0x43fffece",next-page="0x43fffeda",prev-page="0x43fffece",memory=[{addr="0x43fffed4",data=["0x00","0x03"]}]
  ^error,msg="-data-read-memory: invalid number of rows."
  ^error,msg="-data-read-memory: invalid number of columns."
  ^error,msg="-data-read-memory: Usage: ADDR WORD-FORMAT WORD-SIZE NR-ROWS NR-COLS [ASCHAR]."
  ^done
  ^done,addr="0x43fffed4",nr-bytes="8",total-bytes="8",next-row="0x43fffedc",prev-row="0x43fffecc",next-page="0x43fffedc",prev-page="0x43fffecc",memory=[{addr="0x43fffed4",data=["0x41","0x42","0x41","0x42","0x41","0x00","0x00","0x04"],ascii="ABABA..."}]
  ^done
  ^error,msg="Usage: ADDR DATA [COUNT]."
  ^error,msg="Hex-encoded '414' must have an even number of characters."
  ^error,msg="Invalid argument"
  ^error,msg="Invalid argument"
  ^error,msg="Usage: ADDR DATA [COUNT]."
  ^done
  ^done,value="{x = 2051162434, y = -2}"
  ^done,memory=[{begin="0x43fffed8",offset="0x00000000",end="0x43fffedc",contents="fffffffe"}]
  ^done,memory=[{begin="0x47fffffc",offset="0x00000000",end="0x48000000",contents="00000000"}]
  ^error,msg="Unable to read memory."
  ^error,msg="Usage: [ -o OFFSET ] ADDR LENGTH."
  ^done,register-names=["g0","o0","sp","psr"]
  ^error,msg="bad register number"
  ^error,msg="bad register number"
  ^done,changed-registers=["8","14"]
  ^done,changed-registers=[]
  ^done
  ^error,msg="-data-write-register-values: Regs and vals are not in pairs."
  ^error,msg="-data-write-register-values: No regs and values specified."
  ^error,msg="bad register number"
  ^done,changed-registers=["8"]
  ^done,register-values=[{number="8",value="65"}]
  ^done,register-values=[{number="8",value="65"}]
  ^done,register-values=[{number="8",value="0x00000041"}]
  ^error,msg="bad register number"
  ^error,msg="-data-list-register-values: Usage: -data-list-register-values [--skip-unavailable] <format> [<regnum1>...<regnumN>]"
  ^error,msg="-data-evaluate-expression: Usage: -data-evaluate-expression expression"
  ^error,msg="No symbol \"nosuch\" in current context."
  ~"Detaching from program: PWD/prog, process 1\n"
  ~"Ending remote debugging.\n"
  =thread-group-exited,id="i1"

The disassembly of a whole function from a source line shows the source lines and the instruction bytes; ranges and
lines do not mix, and the mode is one of four. The commands that move files to and from the target take no options,
a "--" before the file names is no name, and without a connection they say so.

  $ mi <<'END' | grep -v '^(vesk) $'
  > -file-exec-and-symbols prog
  > -data-disassemble -f prog.c -l 7 -- 3
  > -data-disassemble -f prog.c -l 7 -n 1 -- 2
  > -data-disassemble -s square -e "square + 8" -n 1 -- 0
  > -data-disassemble -s square -- 0
  > -data-disassemble -s square -e "square + 4" 4
  > -data-disassemble -s square -e "square + 4" 0 1
  > -data-disassemble -f nosuch.c -l 7 -- 0
  > -data-disassemble -f prog.c -l 900 -- 0
  > -file-list-exec-source-file
  > -file-list-exec-source-file x
  > -file-list-exec-source-files x
  > -symbol-list-lines prog.c
  > -symbol-list-lines nosuch.c
  > -symbol-list-lines
  > -target-file-get
  > -target-file-get -x a b
  > -target-file-put a
  > -target-file-delete a b
  > -target-file-put -- nosuch.local remote
  > -target-file-put prog remote
  > -target-file-delete a
  > -target-file-get a b
  > END
  =thread-group-added,id="i1"
  ^done
  ^done,asm_insns=[src_and_asm_line={line="6",file="prog.c",fullname="PWD/prog.c",line_asm_insn=[{address="0x40002274",func-name="square",offset="0",opcodes="9d e3 bf a0",inst="save  %sp, -96, %sp"},{address="0x40002278",func-name="square",offset="4",opcodes="f0 27 bf fc",inst="st  %i0, [ %fp + -4 ]"}]},src_and_asm_line={line="7",file="prog.c",fullname="PWD/prog.c",line_asm_insn=[{address="0x4000227c",func-name="square",offset="8",opcodes="d2 07 bf fc",inst="ld  [ %fp + -4 ], %o1"},{address="0x40002280",func-name="square",offset="12",opcodes="90 10 00 09",inst="mov  %o1, %o0"},{address="0x40002284",func-name="square",offset="16",opcodes="40 00 00 1c",inst="call  0x400022f4 <.umul>"},{address="0x40002288",func-name="square",offset="20",opcodes="01 00 00 00",inst="nop "},{address="0x4000228c",func-name="square",offset="24",opcodes="b0 10 00 08",inst="mov  %o0, %i0"},{address="0x40002290",func-name="square",offset="28",opcodes="81 e8 00 00",inst="restore "},{address="0x40002294",func-name="square",offset="32",opcodes="81 c3 e0 08",inst="retl "},{address="0x40002298",func-name="square",offset="36",opcodes="01 00 00 00",inst="nop "}]}]
  ^done,asm_insns=[{address="0x40002274",func-name="square",offset="0",opcodes="9d e3 bf a0",inst="save  %sp, -96, %sp"}]
  ^error,msg="-data-disassemble: Usage: ( [-f filename -l linenum [-n howmany]] | [-s startaddr -e endaddr]) [--] mode."
  ^error,msg="-data-disassemble: Usage: ( [-f filename -l linenum [-n howmany]] | [-s startaddr -e endaddr]) [--] mode."
  ^error,msg="-data-disassemble: Mode argument must be 0, 1, 2, or 3."
  ^error,msg="-data-disassemble: Usage: [-f filename -l linenum [-n howmany]] [-s startaddr -e endaddr] [--] mode."
  ^error,msg="-data-disassemble: Invalid filename."
  ^error,msg="-data-disassemble: Invalid line number"
  ^done,line="7",file="prog.c",fullname="PWD/prog.c",macro-info="0"
  ^error,msg="-file-list-exec-source-file: Usage: No args"
  ^error,msg="-file-list-exec-source-files: Usage: No args"
  ^done,lines=[{pc="0x40002274",line="6"},{pc="0x4000227c",line="7"},{pc="0x4000229c",line="11"},{pc="0x400022a4",line="12"},{pc="0x400022bc",line="13"},{pc="0x400022cc",line="14"},{pc="0x400022e4",line="15"},{pc="0x400022f4",line="0"}]
  ^error,msg="-symbol-list-lines: Unknown source file name."
  ^error,msg="-symbol-list-lines: Usage: SOURCE_FILENAME"
  ^error,msg="-target-file-get: Usage: REMOTE_FILE LOCAL_FILE"
  ^error,msg="-target-file-get: Unknown option ``x''"
  ^error,msg="-target-file-put: Usage: LOCAL_FILE REMOTE_FILE"
  ^error,msg="-target-file-delete: Usage: REMOTE_FILE"
  ^error,msg="nosuch.local: No such file or directory."
  ^error,msg="command can only be used with remote target"
  ^error,msg="command can only be used with remote target"
  ^error,msg="command can only be used with remote target"

An array that optimised code keeps nowhere at a stop has elements kept nowhere either: each child shows as optimized
out, with its value in the listing and when it is evaluated, and once the code stores the first element, an update
reports that child's value.

  $ cat > dead.c <<'END'
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int work(int n)
  > {
  >   int arr[2];
  >   sink(0);
  >   arr[0] = sink(n);
  >   arr[1] = sink(n + 1);
  >   return sink(arr[0] * arr[1]);
  > }
  > int main(void) { return work(2) == 6 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 dead.c -o dead
  $ mi <<'END' | grep -e '^^done,' -e '^^error'
  > -file-exec-and-symbols dead
  > -target-select remote | leon3-monitor dead
  > -break-insert -i 1 sink
  > -exec-continue
  > -stack-select-frame 1
  > -var-create a * arr
  > -var-list-children --all-values a
  > -var-evaluate-expression a.1
  > -exec-continue
  > -var-update --all-values *
  > END
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x40002278",func="sink",file="dead.c",fullname="PWD/dead.c",line="1",thread-groups=["i1"],times="0",ignore="1",original-location="sink"}
  ^done,name="a",numchild="2",value="[2]",type="int [2]",thread-id="1",has_more="0"
  ^done,numchild="2",children=[child={name="a.0",exp="0",numchild="0",value="<optimized out>",type="int",thread-id="1"},child={name="a.1",exp="1",numchild="0",value="<optimized out>",type="int",thread-id="1"}],has_more="0"
  ^done,value="<optimized out>"
  ^done,changelist=[{name="a.0",value="2",in_scope="true",type_changed="false",has_more="0"}]
