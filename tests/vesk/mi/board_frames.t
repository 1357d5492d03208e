A front end walks the stack of a recursive call on the board: its depth, the frames between two levels, the
arguments of each frame, and the variables of a selected frame, which are told apart as arguments and locals and
shown with their values, with their types, or by name only.

  $ cat > prog.c <<'END'
  > struct pair {
  >   int a, b;
  > };
  > 
  > int down(int n, struct pair *p)
  > {
  >   int twice = n * 2;
  >   if (n == 0)
  >     return p->a + p->b;
  >   {
  >     int inner = twice + 1;
  >     return down(n - 1, p) + inner;
  >   }
  > }
  > 
  > int main(void)
  > {
  >   struct pair pr = {5, 6};
  >   int numbers[3] = {1, 2, 3};
  >   return down(2, &pr) + numbers[1];
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" | grep -v '^(vesk) $'; }
  $ mi <<'END'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert -c "n == 0" down
  > -exec-continue
  > -stack-info-depth
  > -stack-info-depth 2
  > -stack-info-depth 0
  > -stack-info-depth 1 2
  > -stack-info-frame
  > -stack-info-frame 1
  > -stack-list-frames 1 2
  > -stack-list-frames 5 2
  > -stack-list-frames 2 1
  > -stack-list-frames 9 10
  > -stack-list-frames 1
  > -stack-list-frames --no-frame-filters 3 3
  > -stack-list-arguments 0
  > -stack-list-arguments --all-values 1 2
  > -stack-list-arguments --simple-values 3 9
  > -stack-list-arguments --bogus 1 0 0
  > -stack-list-arguments
  > -stack-list-arguments 1 0
  > -stack-list-arguments 1 8 9
  > -stack-list-locals --all-values
  > -stack-list-variables --simple-values
  > -stack-select-frame 1
  > -stack-info-frame
  > -stack-list-variables --all-values
  > -stack-list-locals 0
  > -stack-list-variables --no-frame-filters --skip-unavailable 2
  > -stack-select-frame 3
  > -stack-list-variables --simple-values
  > -stack-list-locals --no-frame-filters
  > -stack-list-variables --bogus 1
  > -stack-list-variables 5
  > -stack-select-frame
  > -stack-select-frame 9
  > -stack-select-frame 0x10
  > -stack-info-frame
  > -stack-select-frame 1+1
  > -stack-info-frame
  > -enable-frame-filters x
  > -enable-frame-filters
  > -stack-list-frames 0 0
  > END
  =thread-group-added,id="i1"
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x40002280",func="down",file="prog.c",fullname="PWD/prog.c",line="7",thread-groups=["i1"],cond="n == 0",times="0",original-location="down"}
  ^running
  *running,thread-id="all"
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x40002280",func="down",file="prog.c",fullname="PWD/prog.c",line="7",thread-groups=["i1"],cond="n == 0",times="1",original-location="down"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x40002280",func="down",args=[{name="n",value="0"},{name="p",value="0x43fffed4"}],file="prog.c",fullname="PWD/prog.c",line="7"},thread-id="1",stopped-threads="all"
  ^done,depth="4"
  ^done,depth="2"
  ^done,depth="0"
  ^error,msg="-stack-info-depth: Usage: [MAX_DEPTH]"
  ^done,frame={level="0",addr="0x40002280",func="down",file="prog.c",fullname="PWD/prog.c",line="7"}
  ^error,msg="-stack-info-frame: No arguments allowed"
  ^done,stack=[frame={level="1",addr="0x400022e0",func="down",file="prog.c",fullname="PWD/prog.c",line="12"},frame={level="2",addr="0x400022e0",func="down",file="prog.c",fullname="PWD/prog.c",line="12"}]
  ^error,msg="-stack-list-frames: Not enough frames in stack."
  ^done,stack=[]
  ^error,msg="-stack-list-frames: Not enough frames in stack."
  ^error,msg="-stack-list-frames: Usage: [--no-frame-filters] [FRAME_LOW FRAME_HIGH]"
  ^done,stack=[frame={level="3",addr="0x40002354",func="main",file="prog.c",fullname="PWD/prog.c",line="20"}]
  ^done,stack-args=[frame={level="0",args=[name="n",name="p"]},frame={level="1",args=[name="n",name="p"]},frame={level="2",args=[name="n",name="p"]},frame={level="3",args=[]}]
  ^done,stack-args=[frame={level="1",args=[{name="n",value="1"},{name="p",value="0x43fffed4"}]},frame={level="2",args=[{name="n",value="2"},{name="p",value="0x43fffed4"}]}]
  ^done,stack-args=[frame={level="3",args=[]}]
  ^error,msg="-stack-list-arguments: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES [FRAME_LOW FRAME_HIGH]"
  ^error,msg="-stack-list-arguments: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES [FRAME_LOW FRAME_HIGH]"
  ^error,msg="-stack-list-arguments: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES [FRAME_LOW FRAME_HIGH]"
  ^error,msg="-stack-list-arguments: Not enough frames in stack."
  ^done,locals=[{name="twice",value="0"}]
  ^done,variables=[{name="n",arg="1",type="int",value="0"},{name="p",arg="1",type="struct pair *",value="0x43fffed4"},{name="twice",type="int",value="0"}]
  ^done
  ^done,frame={level="1",addr="0x400022e0",func="down",file="prog.c",fullname="PWD/prog.c",line="12"}
  ^done,variables=[{name="inner",value="3"},{name="n",arg="1",value="1"},{name="p",arg="1",value="0x43fffed4"},{name="twice",value="2"}]
  ^done,locals=[name="inner",name="twice"]
  ^done,variables=[{name="inner",type="int",value="3"},{name="n",arg="1",type="int",value="1"},{name="p",arg="1",type="struct pair *",value="0x43fffed4"},{name="twice",type="int",value="2"}]
  ^done
  ^done,variables=[{name="pr",type="struct pair"},{name="numbers",type="int [3]"}]
  ^error,msg="Unknown value for PRINT_VALUES: must be: 0 or \"--no-values\", 1 or \"--all-values\", 2 or \"--simple-values\""
  ^error,msg="-stack-list-variables: Unknown option ``-bogus''"
  ^error,msg="Unknown value for PRINT_VALUES: must be: 0 or \"--no-values\", 1 or \"--all-values\", 2 or \"--simple-values\""
  ^error,msg="-stack-select-frame: Usage: FRAME_SPEC"
  ^error,msg="No frame at level 9."
  ^done
  ^done,frame={level="0",addr="0x00000000",func="??"}
  ^done
  ^done,frame={level="2",addr="0x400022e0",func="down",file="prog.c",fullname="PWD/prog.c",line="12"}
  ^error,msg="-enable-frame-filters: no arguments allowed"
  ^done
  ^done,stack=[frame={level="0",addr="0x40002280",func="down",file="prog.c",fullname="PWD/prog.c",line="7"}]
  ~"Detaching from program: PWD/prog, process 1\n"
  ~"Ending remote debugging.\n"
  =thread-group-exited,id="i1"

Variable objects are named by the front end or by the debugger, bound to the frame they were made in or floating
with the selected frame; their children are listed in ranges, their formats and frozen state set, and an update
reports only what changed. A structure cannot be assigned, a member can.

  $ mi <<'END'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert prog.c:20
  > -exec-continue
  > -var-create - * numbers
  > -var-create pv * pr
  > -var-create - @ numbers[1]
  > -var-create 1abc * pr
  > -var-create ok * nosuch
  > -var-create ok *
  > -var-list-children var1
  > -var-list-children --simple-values var1 1 3
  > -var-list-children 1 pv 0 1
  > -var-list-children 1 var1 5 9
  > -var-list-children
  > -var-info-num-children pv
  > -var-info-type pv
  > -var-info-expression var1.1
  > -var-info-path-expression var1.1
  > -var-show-attributes pv
  > -var-show-attributes pv.a
  > -var-show-format var1.1
  > -var-set-format var1.1 he
  > -var-set-format var1.1 x
  > -var-set-format var1.1 b
  > -var-evaluate-expression -f d var1.1
  > -var-evaluate-expression -f d -f o var1.1
  > -var-evaluate-expression -f d
  > -var-evaluate-expression var1.1 extra
  > -var-set-format var1.1 natural
  > -var-assign pv 3
  > -var-assign pv.a 40
  > -var-assign pv.a nosuch
  > -var-update --all-values *
  > -var-set-frozen pv 1
  > -var-set-frozen pv 2
  > -var-assign var1.2 30
  > -var-update 1 *
  > -var-set-frozen pv 0
  > -var-update --all-values pv
  > -var-update @
  > -var-set-update-range var1 0 1
  > -var-update 1 2 3
  > -var-info-type nothing
  > -var-delete -c
  > -var-delete -x
  > -var-delete -d pv
  > -var-delete -c var1
  > -var-delete var1
  > -var-list-children var1
  > -var-set-visualizer pv None
  > -enable-pretty-printing
  > -enable-pretty-printing now
  > END
  =thread-group-added,id="i1"
  ^done
  =thread-group-started,id="i1",pid="1"
  =thread-created,id="1",group-id="i1"
  *stopped,frame={addr="0x00000000",func="??",args=[]},thread-id="1",stopped-threads="all"
  ^connected
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000234c",func="main",file="prog.c",fullname="PWD/prog.c",line="20",thread-groups=["i1"],times="0",original-location="prog.c:20"}
  ^running
  *running,thread-id="all"
  =breakpoint-modified,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000234c",func="main",file="prog.c",fullname="PWD/prog.c",line="20",thread-groups=["i1"],times="1",original-location="prog.c:20"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x4000234c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="20"},thread-id="1",stopped-threads="all"
  ^done,name="var1",numchild="3",value="[3]",type="int [3]",thread-id="1",has_more="0"
  ^done,name="pv",numchild="2",value="{...}",type="struct pair",thread-id="1",has_more="0"
  ^done,name="var2",numchild="0",value="2",type="int",thread-id="1",has_more="0"
  ^error,msg="-var-create: name of object must begin with a letter"
  ^error,msg="-var-create: unable to create variable object"
  ^error,msg="-var-create: Usage: NAME FRAME EXPRESSION."
  ^done,numchild="3",children=[child={name="var1.0",exp="0",numchild="0",type="int",thread-id="1"},child={name="var1.1",exp="1",numchild="0",type="int",thread-id="1"},child={name="var1.2",exp="2",numchild="0",type="int",thread-id="1"}],has_more="0"
  ^done,numchild="2",children=[child={name="var1.1",exp="1",numchild="0",value="2",type="int",thread-id="1"},child={name="var1.2",exp="2",numchild="0",value="3",type="int",thread-id="1"}],has_more="0"
  ^done,numchild="1",children=[child={name="pv.a",exp="a",numchild="0",value="5",type="int",thread-id="1"}],has_more="1"
  ^done,numchild="0",has_more="0"
  ^error,msg="-var-list-children: Usage: [PRINT_VALUES] NAME [FROM TO]"
  ^done,numchild="2"
  ^done,type="struct pair"
  ^done,lang="C",exp="1"
  ^done,path_expr="(numbers)[1]"
  ^done,attr="noneditable"
  ^done,attr="editable"
  ^done,format="natural"
  ^done,format="hexadecimal",value="0x2"
  ^error,msg="Must specify the format as: \"natural\", \"binary\", \"decimal\", \"hexadecimal\", or \"octal\""
  ^done,format="binary",value="10"
  ^done,value="2"
  ^error,msg="Cannot specify format more than once"
  ^error,msg="Usage: [-f FORMAT] NAME"
  ^error,msg="Garbage at end of command"
  ^done,format="natural",value="2"
  ^error,msg="-var-assign: Variable object is not editable"
  ^done,value="40"
  ^error,msg="No symbol \"nosuch\" in current context."
  ^done,changelist=[{name="pv.a",value="40",in_scope="true",type_changed="false",has_more="0"}]
  ^done
  ^error,msg="Invalid flag value"
  ^done,value="30"
  ^done,changelist=[{name="var1.2",value="30",in_scope="true",type_changed="false",has_more="0"}]
  ^done
  ^done,changelist=[]
  ^done,changelist=[]
  ^done
  ^error,msg="-var-update: Usage: [PRINT_VALUES] NAME."
  ^error,msg="Variable object not found"
  ^error,msg="-var-delete: Missing required argument after '-c': variable object name"
  ^error,msg="-var-delete: Illegal variable object name"
  ^error,msg="-var-delete: Invalid option."
  ^done,ndeleted="3"
  ^done,ndeleted="1"
  ^error,msg="Variable object not found"
  ^done
  ^done
  ^error,msg="-enable-pretty-printing: no arguments allowed"
  ~"Detaching from program: PWD/prog, process 1\n"
  ~"Ending remote debugging.\n"
  =thread-group-exited,id="i1"

Under the first version of the protocol the changes and the children come as tuples of bare results.

  $ sparc-qel-elf-vesk -nx -q -i=mi1 <<'END' | python3 "$TESTDIR/mi_records.py" | grep -e '^^done,changelist' -e '^^done,numchild'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert prog.c:20
  > -exec-continue
  > -var-create p * pr
  > -var-list-children 1 p
  > -var-assign p.a 1
  > -var-assign p.b 2
  > -var-update 1 *
  > END
  ^done,numchild="2",children={child={name="p.a",exp="a",numchild="0",value="5",type="int",thread-id="1"},child={name="p.b",exp="b",numchild="0",value="6",type="int",thread-id="1"}},has_more="0"
  ^done,changelist={name="p.a",value="1",in_scope="true",type_changed="false",has_more="0",name="p.b",value="2",in_scope="true",type_changed="false",has_more="0"}

An object shown by a scripted pretty-printer is dynamic: its children are the printer's, the ones that appear after
a step come as new children of the update, and a listing limited to a range says whether more follow. Without the
printer the object has its own children again, and no more.

  $ cat > stack.c <<'END'
  > struct stack {
  >   int n;
  >   int items[4];
  > };
  > 
  > int main(void)
  > {
  >   struct stack s = {0, {0, 0, 0, 0}};
  >   s.items[s.n++] = 10;
  >   s.items[s.n++] = 20;
  >   return s.n;
  > }
  > END
  $ cat > printers.py <<'END'
  > import vesk
  > 
  > class StackPrinter:
  >     def __init__(self, value):
  >         self.value = value
  >     def to_string(self):
  >         return "stack of %d" % int(self.value["n"])
  >     def display_hint(self):
  >         return "array"
  >     def children(self):
  >         for i in range(int(self.value["n"])):
  >             yield "[%d]" % i, self.value["items"][i]
  > 
  > vesk.pretty_printers.append(lambda v: StackPrinter(v) if v.type.strip_typedefs().tag == "stack" else None)
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 stack.c -o stack
  $ mi <<'END' | grep -e '^^done,' -e '^&"Name'
  > -file-exec-and-symbols stack
  > -target-select remote | leon3-monitor stack
  > -interpreter-exec console "source printers.py"
  > -enable-pretty-printing
  > -break-insert stack.c:9
  > -exec-continue
  > -var-create s * s
  > -var-list-children --all-values s
  > -exec-next
  > -var-update --all-values s
  > -exec-next
  > -var-update --all-values s
  > -var-list-children --all-values s 0 1
  > -var-set-visualizer s None
  > -var-list-children --all-values s
  > -vesk-set debugvarobj 1
  > -var-create - @ s.n
  > END
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x40002298",func="main",file="stack.c",fullname="PWD/stack.c",line="9",thread-groups=["i1"],times="0",original-location="stack.c:9"}
  ^done,name="s",numchild="0",value="{...}",type="struct stack",thread-id="1",displayhint="array",dynamic="1",has_more="0"
  ^done,numchild="0",displayhint="array",has_more="0"
  ^done,changelist=[{name="s",value="{...}",in_scope="true",type_changed="false",new_num_children="1",displayhint="array",dynamic="1",has_more="0",new_children=[{name="s.[0]",exp="[0]",numchild="0",value="10",type="int",thread-id="1"}]}]
  ^done,changelist=[{name="s",value="{...}",in_scope="true",type_changed="false",new_num_children="2",displayhint="array",dynamic="1",has_more="0",new_children=[{name="s.[1]",exp="[1]",numchild="0",value="20",type="int",thread-id="1"}]}]
  ^done,numchild="1",displayhint="array",children=[child={name="s.[0]",exp="[0]",numchild="0",value="10",type="int",thread-id="1"}],has_more="1"
  ^done,numchild="2",children=[child={name="s.n",exp="n",numchild="0",value="2",type="int",thread-id="1"},child={name="s.items",exp="items",numchild="4",value="[4]",type="int [4]",thread-id="1"}],has_more="0"
  &"Name=\"var1\", Frame=\"@\" (0x0), Expression=\"s.n\"\n"
  ^done,name="var1",numchild="0",value="2",type="int",thread-id="1",has_more="0"

With entry values asked for, an argument's value at entry follows it as an item of its own.

  $ cat > entry.c <<'END'
  > int sink;
  > __attribute__((noinline)) int leaf(int a)
  > {
  >   sink = a;
  >   return a * 3;
  > }
  > int main(void)
  > {
  >   return leaf(7) + 1;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 entry.c -o entry
  $ mi <<'END' | grep -e '^^done,variables' -e '^^done,stack-args'
  > -file-exec-and-symbols entry
  > -target-select remote | leon3-monitor entry
  > -break-insert leaf
  > -exec-continue
  > -vesk-set print entry-values both
  > -stack-list-variables --all-values
  > -stack-list-arguments --simple-values 0 0
  > -stack-list-locals --all-values
  > END
  ^done,variables=[{name="a",arg="1",value="7"},{name="a@entry",arg="1",value="<optimized out>"}]
  ^done,stack-args=[frame={level="0",args=[{name="a",type="int",value="7"},{name="a@entry",type="int",value="<optimized out>"}]}]

A local that optimised code keeps only as a constant, and one that it keeps nowhere, are listed as `print` shows
them.

  $ cat > constant.c <<'END'
  > __attribute__((noinline)) int sink(int v) { __asm__ volatile("" ::: "memory"); return v; }
  > __attribute__((noinline)) int work(int n)
  > {
  >   int k = 6;
  >   int r = sink(n + k);
  >   return r + 1;
  > }
  > int main(void) { return work(2) == 9 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O2 constant.c -o constant
  $ mi <<'END' | grep -e '^^done,variables' -e '^^done,locals'
  > -file-exec-and-symbols constant
  > -target-select remote | leon3-monitor constant
  > -break-insert sink
  > -exec-continue
  > -stack-select-frame 1
  > -stack-list-variables --all-values
  > -stack-list-locals --simple-values
  > END
  ^done,variables=[{name="n",arg="1",value="2"},{name="k",value="6"},{name="r",value="<optimized out>"}]
  ^done,locals=[{name="k",type="int",value="6"},{name="r",type="int",value="<optimized out>"}]

Once a front end turns them on, the frame filters of a script list the frames, arguments and variables, from the
innermost frame to the bounds given; a listing can refuse them.

  $ cat > filtered.c <<'END'
  > int leaf(int depth) { int here = depth * 2; return here; }
  > int middle(int depth) { return leaf(depth + 1); }
  > int main(void) { return middle(1); }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 filtered.c -o filtered
  $ cat > filters.py <<'END'
  > from vesk.frames import FrameDecorator
  > 
  > class Upper(FrameDecorator):
  >     def function(self):
  >         return super().function().upper()
  > 
  > class UpperFilter:
  >     name, priority, enabled = "upper", 10, True
  >     def filter(self, frames):
  >         return map(Upper, frames)
  > 
  > vesk.frame_filters["upper"] = UpperFilter()
  > END
  $ mi <<'END' | grep '^^done,'
  > -file-exec-and-symbols filtered
  > -target-select remote | leon3-monitor filtered
  > -break-insert leaf
  > -exec-continue
  > -interpreter-exec console "source filters.py"
  > -stack-list-frames 0 0
  > -enable-frame-filters
  > -stack-list-frames
  > -stack-list-frames 1 1
  > -stack-list-frames --no-frame-filters 1 1
  > -stack-list-arguments --all-values 1 2
  > -stack-list-variables --simple-values
  > END
  ^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000227c",func="leaf",file="filtered.c",fullname="PWD/filtered.c",line="1",thread-groups=["i1"],times="0",original-location="leaf"}
  ^done,stack=[frame={level="0",addr="0x4000227c",func="leaf",file="filtered.c",fullname="PWD/filtered.c",line="1"}]
  ^done,stack=[frame={level="0",addr="0x4000227c",func="LEAF",file="filtered.c",line="1"},frame={level="1",addr="0x400022b0",func="MIDDLE",file="filtered.c",line="2"},frame={level="2",addr="0x400022d4",func="MAIN",file="filtered.c",line="3"}]
  ^done,stack=[frame={level="1",addr="0x400022b0",func="MIDDLE",file="filtered.c",line="2"}]
  ^done,stack=[frame={level="1",addr="0x400022b0",func="middle",file="filtered.c",fullname="PWD/filtered.c",line="2"}]
  ^done,stack-args=[frame={level="1",args=[{name="depth",value="1"}]},frame={level="2",args=[]}]
  ^done,variables=[{name="depth",arg="1",type="int",value="2"},{name="here",type="int",value="0"}]
