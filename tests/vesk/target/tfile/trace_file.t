A trace file as `tsave` writes it, made here byte by byte: its definitions give the register block's size, the
run's status, a trace state variable and a tracepoint with its action and source lines; then two frames of that
tracepoint, the first with registers, the counter's memory and the variable, the second with memory alone. Opened
as the target, the file's tracepoint joins the debugger's and its frames are selected and examined as if the
program were stopped there.

  $ pelk() { sparc-qel-elf-pelk -specs=leon3.specs "$@"; }
  $ cat > prog.c <<'END'
  > int counter = 3;
  > int main(void)
  > {
  >   counter++;
  >   return counter;
  > }
  > int other = 9;
  > END
  $ pelk -g -O0 prog.c -o prog
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ address() { vesk -ex "p/x (int)&$1" prog | sed 's/.* = 0x//'; }
  $ cat > trace.py <<'END'
  > import struct, sys
  > line4, counter = int(sys.argv[1], 16) + 8, int(sys.argv[2], 16)
  > def hexs(text): return text.encode().hex()
  > regs = bytearray(288)
  > for number, value in ((68, line4), (69, line4 + 4), (14, 0x40fffe00), (30, 0x40ffff00), (1, 0x11)):
  >     struct.pack_into('>I', regs, number * 4, value)
  > def frame(tp, *blocks):
  >     body = b''.join(blocks)
  >     return struct.pack('>hI', tp, len(body)) + body
  > memory = b'M' + struct.pack('>QH', counter, 4) + struct.pack('>I', 42)
  > variable = lambda value: b'V' + struct.pack('>iq', 1, value)
  > lines = [
  >     'R %x' % len(regs),
  >     'status 0;tstop:%s:0;tframes:2;tcreated:3;tfree:fa;tsize:3e8;circular:1;starttime:f4240;stoptime:2dc6c0;'
  >     'username:%s;notes:%s' % (hexs('enough'), hexs('me'), hexs('first run')),
  >     'tsv 1:0:0:%s' % hexs('hits'),
  >     'tp T1:%x:E:0:0' % line4,
  >     'tp A1:%x:M%x,4' % (line4, counter),
  >     'tp Z1:%x:at:0:8:%s' % (line4, hexs('prog.c:4')),
  >     'tp Z1:%x:cmd:0:f:%s' % (line4, hexs('collect counter')),
  >     'tp V1:%x:2:40' % line4,
  >     'frob',
  > ]
  > data = b'\x7fTRACE0\n' + ''.join(l + '\n' for l in lines).encode() + b'\n'
  > data += frame(1, b'R' + bytes(regs), memory, variable(5), variable(7)) + frame(1, memory) + b'\0\0\0\0'
  > sys.stdout.buffer.write(data)
  > END
  $ python3 trace.py $(address main) $(address counter) > run.tf

Without a trace to look at, each command says what it lacks.

  $ vesk -ex 'tstatus' -ex 'tstop' -ex 'tstart' -ex 'tsave' -ex 'tsave -x run.tf' -ex 'tsave -ctf' -ex 'tdump' \
  >   -ex 'tfind -' -ex 'tfind -2' -ex 'tfind range' -ex 'tfind tracepoint' -ex 'target tfile' \
  >   -ex 'set trace-notes first' -ex 'show trace-notes' -ex 'set trace-buffer-size unlimited' \
  >   -ex 'show trace-buffer-size' -ex 'p $trace_frame' -ex 'p $trace_func' prog
  Trace can not be run on this target.
  Trace is not running.
  No tracepoints defined, not starting trace
  Argument required (file in which to save trace data).
  unknown option `-x'
  Argument required (file in which to save trace data).
  No current trace frame.
  not debugging trace buffer
  invalid input (-2 is less than zero)
  Usage: tfind range <startaddr>,<endaddr>
  No current tracepoint -- please supply an argument.
  No trace file specified.
  warning: Target does not support trace notes, note ignored
  The notes string to use for current and future trace runs is "first".
  Requested size of trace buffer is unlimited.
  $1 = -1
  $2 = void

The status comes from the file; the frames are walked forwards, backwards and by address, and what a frame did not
collect is not available.

  $ vesk -ex 'target tfile run.tf' -ex 'tstatus' -ex 'info target' -ex 'tfind start' -ex 'p $trace_frame' \
  >   -ex 'p $tracepoint' -ex 'p $trace_line' -ex 'p $trace_func' -ex 'p $trace_file' -ex 'p counter' -ex 'p other' \
  >   -ex 'p/x $g1' -ex 'p $pc == &main + 8' -ex 'tdump' -ex 'tfind' -ex 'tfind' -ex 'p $trace_frame' -ex 'tfind -2' -ex 'tfind 4294967296' \
  >   -ex 'tfind tracepoint 4294967297' -ex 'tfind -' \
  >   -ex 'tfind pc &main + 8' -ex 'tfind range &main,&main+32' -ex 'tfind end' -ex 'tfind outside &main,&main+32' \
  >   -ex 'tfind tracepoint 1' -ex 'tfind end' -ex 'tstatus' -ex 'tfind -' prog | sed "s|$PWD|PWD|g"
  warning: Ignoring trace file definition "frob"
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  Created tracepoint 1 for target's tracepoint 1 at 0x4000227c.
  Using a trace file.
  Trace stopped by a tstop command (enough).
  Buffer contains 2 trace frames (of 3 created total).
  Trace buffer has 250 bytes of 1000 bytes free (75% full).
  Trace will stop if VESK disconnects.
  Trace buffer is circular.
  Trace user is me.
  Trace notes: first run.
  Not looking at any trace frame.
  Trace started at 1.000000 secs, stopped 2.000000 secs later.
  Symbols from "PWD/prog".
  Local trace dump file:
  \t`PWD/run.tf' (esc)
  \tWhile running this, VESK does not access memory from... (esc)
  Local exec file:
  \t`PWD/prog', file type elf32-sparc. (esc)
  \tEntry point: 0x40000000 (esc)
  \t0x40000000 - 0x40002b44 is .text (esc)
  \t0x40002b44 - 0x40002b58 is .init (esc)
  \t0x40002b58 - 0x40002b6c is .fini (esc)
  \t0x40002b6c - 0x40002b74 is .rodata (esc)
  \t0x40002b78 - 0x40002fc0 is .data (esc)
  \t0x40002fc0 - 0x40002fd0 is .bss (esc)
  Found trace frame 0, tracepoint 1
  $1 = 0
  $2 = 1
  $3 = 4
  $4 = "main"
  $5 = "prog.c"
  $6 = 42
  $7 = <unavailable>
  $8 = 0x11
  $9 = 1
  Data collected at tracepoint 1, trace frame 0:
  counter = 42
  Found trace frame 1, tracepoint 1
  No trace frame found
  $10 = -1
  invalid input (-2 is less than zero)
  invalid input (4294967296 is out of range)
  invalid input (4294967297 is out of range)
  not debugging trace buffer
  Found trace frame 0, tracepoint 1
  Found trace frame 1, tracepoint 1
  No longer looking at any trace frame
  No trace frame found
  Found trace frame 0, tracepoint 1
  No longer looking at any trace frame
  Using a trace file.
  Trace stopped by a tstop command (enough).
  Buffer contains 2 trace frames (of 3 created total).
  Trace buffer has 250 bytes of 1000 bytes free (75% full).
  Trace will stop if VESK disconnects.
  Trace buffer is circular.
  Trace user is me.
  Trace notes: first run.
  Not looking at any trace frame.
  Trace started at 1.000000 secs, stopped 2.000000 secs later.
  not debugging trace buffer

A frame that collected memory and no registers is still a frame: its pc is its tracepoint's, what it collected
prints, and the stack it did not collect is not available; the backtrace ends there. With no frame selected the
file holds no registers at all, so there is no current pc to search by.

  $ vesk -ex 'target tfile run.tf' -ex 'tfind 1' -ex 'p counter' -ex 'p $trace_line' -ex 'p $trace_func' -ex 'bt' \
  >   -ex 'p $sp' -ex 'tdump' -ex 'tfind end' -ex 'tfind pc' prog | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  Found trace frame 1, tracepoint 1
  $1 = 42
  $2 = 4
  $3 = "main"
  #0  main () at prog.c:4
  $4 = <unavailable>
  Data collected at tracepoint 1, trace frame 1:
  counter = 42
  No longer looking at any trace frame
  PC register is not available
  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../../mi/mi_records.py"; }
  $ printf '%s\n' '-target-select tfile run.tf' '-trace-find frame-number 1' '-trace-frame-collected' '-vesk-exit' \
  >   | mi prog | grep '^\^done,' | sed "s|$PWD|PWD|g"
  ^done,found="1",tracepoint="1",traceframe="1",frame={level="0",addr="0x4000227c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="4"}
  ^done,explicit-variables=[{name="counter",value="42"}],computed-expressions=[],registers=[{number="68",value="0x4000227c"}],tvars=[],memory=[{address="0x40002b88",length="4"}]

The trace state variable reads as the value that the selected frame holds for it, the last of two here, and as void
where no frame holds one, and once no frame is selected again; it is the target's value, not one to assign to.

  $ vesk -ex 'target tfile run.tf' -ex 'p $hits' -ex 'tfind 0' -ex 'p $hits' -ex 'p $hits + 1' -ex 'info tvariables' \
  >   -ex 'set $hits = 3' -ex 'tfind 1' -ex 'p $hits' -ex 'tfind 0' -ex 'tfind none' -ex 'p $hits' \
  >   -ex 'info tvariables' prog | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  $1 = void
  Found trace frame 0, tracepoint 1
  $2 = 7
  $3 = 8
  Name            Initial     Current     
  $hits           0           7           
  Left operand of assignment is not an lvalue.
  Found trace frame 1, tracepoint 1
  $4 = void
  Found trace frame 0, tracepoint 1
  No longer looking at any trace frame
  $5 = void
  Name            Initial     Current     
  $hits           0           <undefined> 

Without an argument `disassemble` shows the function of the selected frame, a trace frame's too, with its pc
marked.

  $ vesk -ex 'target tfile run.tf' -ex 'tfind 0' -ex 'disassemble' prog | grep -A3 '^Dump'
  Dump of assembler code for function main:
     0x40002274 <+0>:\tsave  %sp, -96, %sp (esc)
     0x40002278 <+4>:\tclr  [ %fp + -4 ] (esc)
  => 0x4000227c <+8>:\tsethi  %hi(0x40002800), %i0 (esc)

When the tracepoint also collects while stepping, a frame without registers does not even have a pc: it is still
selected and its memory read, the frame is not known, and `tdump` shows what the stepping collected.

  $ cat > stepping.py <<'END'
  > import sys
  > data = open('run.tf', 'rb').read()
  > piece = lambda length, text: b':cmd:0:%x:%s\n' % (length, text.encode().hex().encode())
  > collect = piece(15, 'collect counter')
  > start = data.index(collect)
  > line = data[data.rindex(b'\n', 0, start) + 1:start]
  > data = data.replace(line + collect, line + piece(16, 'while-stepping 5') + line + collect + line + piece(3, 'end'))
  > sys.stdout.buffer.write(data.replace(b':E:0:0', b':E:5:0'))
  > END
  $ python3 stepping.py > stepping.tf
  $ vesk -ex 'target tfile stepping.tf' -ex 'tfind 1' -ex 'p counter' -ex 'bt' -ex 'p $trace_line' -ex 'tdump' prog \
  >   | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  warning: Tracepoint 1 does while-stepping, cannot infer $pc
  Found trace frame 1, tracepoint 1
  $1 = 42
  #0  <unavailable> in ?? ()
  Backtrace stopped: not enough registers or memory available to unwind further
  $2 = -1
  Data collected at tracepoint 1, trace frame 1:
  counter = 42

Frames are found by source line: those inside the line's code, or, without a line, the next one outside the current
line.

  $ vesk -ex 'target tfile run.tf' -ex 'tfind line prog.c:4' -ex 'tfind line' -ex 'tfind end' -ex 'tfind line 99' \
  >   -ex 'tfind line nosuch' prog | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  Found trace frame 0, tracepoint 1
  No trace frame found
  No longer looking at any trace frame
  No line 99 in the current file.
  Function "nosuch" not defined.

Saved again, the data reads back the same; saved as CTF, the stream fills a page.

  $ vesk -ex 'target tfile run.tf' -ex 'tsave again.tf' -ex 'tsave -ctf run.ctf' -ex 'tsave -r remote.tf' prog \
  >   | grep -v 'tracepoint 1 for'
  warning: Ignoring trace file definition "frob"
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  You can't do that when your target is `tfile'
  $ vesk -ex 'target tfile again.tf' -ex 'tfind 0' -ex 'p counter' -ex 'tfind end' prog | grep -v 'tracepoint 1 for'
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  Found trace frame 0, tracepoint 1
  $1 = 42
  No longer looking at any trace frame
  $ wc -c < run.ctf/datastream; head -1 run.ctf/metadata; test ! -e remote.tf
  4096
  /* CTF 1.8 */

A save that cannot be written through to the disk fails, in either format.

  $ mkdir full.ctf && ln -s /dev/full full.ctf/metadata && ln -s /dev/full full.tf
  $ vesk -ex 'target tfile run.tf' -ex 'tsave -ctf full.ctf' -ex 'tsave full.tf' prog \
  >   | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  Unable to write metadata file (No space left on device)
  full.tf: No space left on device.

Damaged files are refused with what is wrong, and leave no trace-file target behind.

  $ damage() { python3 -c "import sys; d = open('run.tf', 'rb').read(); sys.stdout.buffer.write($1)"; }
  $ damage "d[:6] + b'1' + d[7:]" > header.tf
  $ damage "d.replace(b'R 120\\n', b'')" > no-registers.tf
  $ damage "d.replace(b'frob', b'x' * 1000)" > long-line.tf
  $ damage "d[:200]" > cut-in-definitions.tf
  $ damage "d.replace(b'tfree:fa', b'tfree:f;a')" > bad-status.tf
  $ damage "d.replace(b'E:0:0', b'E:0')" > bad-tracepoint.tf
  $ damage "d[:-40]" > cut-in-frames.tf
  $ damage "d.replace(b'R 120', b'R 7fffffff')" > huge-registers.tf
  $ for f in header no-registers long-line cut-in-definitions bad-status bad-tracepoint; do
  >   vesk -ex "target tfile $f.tf" -ex 'info target' prog | grep -v '^\s\|Ignoring\|Local exec\|Symbols from'
  > done
  File is not a valid trace file.
  No register block size recorded in trace file
  Excessively long lines in trace file
  Premature end of file while reading trace file
  Malformed trace status, at a;tsize:3e8;circular:1;starttime:f4240;stoptime:2dc6c0;username:6d65;notes:66697273742072756e
  Status line: '0;tstop:656e6f756768:0;tframes:2;tcreated:3;tfree:f;a;tsize:3e8;circular:1;starttime:f4240;stoptime:2dc6c0;username:6d65;notes:66697273742072756e'
  
  Malformed tracepoint definition, at 
  Definition: 'T1:4000227c:E:0'
  

A file that is no trace file, as its header shows, ends nothing: the trace file open before stays. One that is
damaged further on has replaced it by then, and goes with it.

  $ vesk -ex 'target tfile run.tf' -ex 'target tfile header.tf' -ex 'tstatus' prog | grep -v 'tracepoint 1 for' \
  >   | sed -n '1,4p'
  warning: Ignoring trace file definition "frob"
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  File is not a valid trace file.
  Using a trace file.
  $ vesk -ex 'target tfile run.tf' -ex 'target tfile cut-in-definitions.tf' -ex 'tstatus' prog \
  >   | grep -v 'tracepoint 1 for'
  warning: Ignoring trace file definition "frob"
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  Premature end of file while reading trace file
  Trace can not be run on this target.
  $ vesk -ex 'target tfile cut-in-frames.tf' -ex 'tfind 1' -ex 'tfind 0' -ex 'p counter' prog | grep -v 'tracepoint 1 for'
  warning: Ignoring trace file definition "frob"
  Tracepoint 1 at 0x4000227c: file prog.c, line 4.
  Premature end of file while reading trace file
  Found trace frame 0, tracepoint 1
  Premature end of file while reading trace file

A register block larger than the file holds is not read beyond the registers the architecture has (what lies past it
is not available), and saving the data frame by frame stops at the block's size.

  $ vesk -ex 'target tfile huge-registers.tf' -ex 'tfind 0' -ex 'p counter' -ex 'tsave -ctf huge.ctf' prog \
  >   | grep -v 'tracepoint 1 for\|Ignoring\|^Tracepoint 1 at'
  Found trace frame 0, tracepoint 1
  $1 = <unavailable>
  Failure to get requested trace buffer data

The machine interface's trace commands over the same file; every record is checked against the output grammar.

  $ mi() { sparc-qel-elf-vesk -nx -q -i=mi "$@" | python3 "$TESTDIR/../../mi/mi_records.py"; }
  $ mi prog <<'END' | grep -v '^=\|^(vesk)\|^~"\(Created\|Ignoring\)' | sed "s|$PWD|PWD|g"
  > -target-select tfile run.tf
  > -trace-status
  > -trace-find
  > -trace-find frame-number
  > -trace-find frame-number 0
  > -trace-frame-collected --registers-format d
  > -trace-frame-collected --var-print-values 2 --comp-print-values 0 --memory-contents
  > -trace-frame-collected extra
  > -trace-find pc-inside-range 0
  > -trace-find frame-number 4294967296
  > -trace-find none
  > -trace-find pc-inside-range 0x40000000 0x40003000
  > -trace-find none
  > -trace-find tracepoint-number 1
  > -trace-find none
  > -trace-find line prog.c:4
  > -trace-find line prog.c:99
  > -trace-find sideways
  > -trace-find none
  > -trace-list-variables
  > -trace-list-variables x
  > -trace-define-variable $extra 5
  > -trace-define-variable extra
  > -trace-define-variable
  > -trace-list-variables
  > -break-passcount 1 3
  > -break-passcount 9 1
  > -break-passcount 1
  > -break-insert -a prog.c:5
  > -break-insert -a -h prog.c:5
  > -trace-save
  > -trace-save -r
  > -trace-save -ctf mi.ctf
  > -trace-save mi.tf
  > -trace-start
  > -trace-stop
  > -vesk-exit
  > END
  ~"Reading symbols from prog..."
  ~"done.\n"
  &"warning: Ignoring trace file definition \"frob\"\n"
  ^connected
  ^done,supported="file",trace-file="PWD/run.tf",running="0",stop-reason="request",frames="2",frames-created="3",buffer-size="1000",buffer-free="250",disconnected="0",circular="1",user-name="me",notes="first run",start-time="1.000000",stop-time="3.000000"
  ^error,msg="trace selection mode is required"
  ^error,msg="frame number is required"
  ^done,found="1",tracepoint="1",traceframe="0",frame={level="0",addr="0x4000227c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="4"}
  ^done,explicit-variables=[{name="counter",value="42"}],computed-expressions=[],registers=[{number="0",value="0"},{number="1",value="17"},{number="2",value="0"},{number="3",value="0"},{number="4",value="0"},{number="5",value="0"},{number="6",value="0"},{number="7",value="0"},{number="8",value="0"},{number="9",value="0"},{number="10",value="0"},{number="11",value="0"},{number="12",value="0"},{number="13",value="0"},{number="14",value="1090518528"},{number="15",value="0"},{number="16",value="0"},{number="17",value="0"},{number="18",value="0"},{number="19",value="0"},{number="20",value="0"},{number="21",value="0"},{number="22",value="0"},{number="23",value="0"},{number="24",value="0"},{number="25",value="0"},{number="26",value="0"},{number="27",value="0"},{number="28",value="0"},{number="29",value="0"},{number="30",value="1090518784"},{number="31",value="0"},{number="32",value="0"},{number="33",value="0"},{number="34",value="0"},{number="35",value="0"},{number="36",value="0"},{number="37",value="0"},{number="38",value="0"},{number="39",value="0"},{number="40",value="0"},{number="41",value="0"},{number="42",value="0"},{number="43",value="0"},{number="44",value="0"},{number="45",value="0"},{number="46",value="0"},{number="47",value="0"},{number="48",value="0"},{number="49",value="0"},{number="50",value="0"},{number="51",value="0"},{number="52",value="0"},{number="53",value="0"},{number="54",value="0"},{number="55",value="0"},{number="56",value="0"},{number="57",value="0"},{number="58",value="0"},{number="59",value="0"},{number="60",value="0"},{number="61",value="0"},{number="62",value="0"},{number="63",value="0"},{number="64",value="0"},{number="65",value="0"},{number="66",value="0"},{number="67",value="0"},{number="68",value="1073750652"},{number="69",value="1073750656"},{number="70",value="0"},{number="71",value="0"},{number="72",value="0"},{number="73",value="0"},{number="74",value="0"},{number="75",value="0"},{number="76",value="0"},{number="77",value="0"},{number="78",value="0"},{number="79",value="0"},{number="80",value="0"},{number="81",value="0"},{number="82",value="0"},{number="83",value="0"},{number="84",value="0"},{number="85",value="0"},{number="86",value="0"},{number="87",value="0"}],tvars=[{name="$hits",current="7"},{name="$hits",current="7"}],memory=[{address="0x40002b88",length="4"}]
  ^done,explicit-variables=[{name="counter",type="int",value="42"}],computed-expressions=[],registers=[{number="0",value="0x0"},{number="1",value="0x11"},{number="2",value="0x0"},{number="3",value="0x0"},{number="4",value="0x0"},{number="5",value="0x0"},{number="6",value="0x0"},{number="7",value="0x0"},{number="8",value="0x0"},{number="9",value="0x0"},{number="10",value="0x0"},{number="11",value="0x0"},{number="12",value="0x0"},{number="13",value="0x0"},{number="14",value="0x40fffe00"},{number="15",value="0x0"},{number="16",value="0x0"},{number="17",value="0x0"},{number="18",value="0x0"},{number="19",value="0x0"},{number="20",value="0x0"},{number="21",value="0x0"},{number="22",value="0x0"},{number="23",value="0x0"},{number="24",value="0x0"},{number="25",value="0x0"},{number="26",value="0x0"},{number="27",value="0x0"},{number="28",value="0x0"},{number="29",value="0x0"},{number="30",value="0x40ffff00"},{number="31",value="0x0"},{number="32",value="0x0"},{number="33",value="0x0"},{number="34",value="0x0"},{number="35",value="0x0"},{number="36",value="0x0"},{number="37",value="0x0"},{number="38",value="0x0"},{number="39",value="0x0"},{number="40",value="0x0"},{number="41",value="0x0"},{number="42",value="0x0"},{number="43",value="0x0"},{number="44",value="0x0"},{number="45",value="0x0"},{number="46",value="0x0"},{number="47",value="0x0"},{number="48",value="0x0"},{number="49",value="0x0"},{number="50",value="0x0"},{number="51",value="0x0"},{number="52",value="0x0"},{number="53",value="0x0"},{number="54",value="0x0"},{number="55",value="0x0"},{number="56",value="0x0"},{number="57",value="0x0"},{number="58",value="0x0"},{number="59",value="0x0"},{number="60",value="0x0"},{number="61",value="0x0"},{number="62",value="0x0"},{number="63",value="0x0"},{number="64",value="0x0"},{number="65",value="0x0"},{number="66",value="0x0"},{number="67",value="0x0"},{number="68",value="0x4000227c"},{number="69",value="0x40002280"},{number="70",value="0x0"},{number="71",value="0x0"},{number="72",value="0x0"},{number="73",value="0x0"},{number="74",value="0x0"},{number="75",value="0x0"},{number="76",value="0x0"},{number="77",value="0x0"},{number="78",value="0x0"},{number="79",value="0x0"},{number="80",value="0x0"},{number="81",value="0x0"},{number="82",value="0x0"},{number="83",value="0x0"},{number="84",value="0x0"},{number="85",value="0x0"},{number="86",value="0x0"},{number="87",value="0x0"}],tvars=[{name="$hits",current="7"},{name="$hits",current="7"}],memory=[{address="0x40002b88",length="4",contents="0000002a"}]
  ^error,msg="Usage: -trace-frame-collected [--var-print-values PRINT_VALUES] [--comp-print-values PRINT_VALUES] [--registers-format FORMAT][--memory-contents]"
  ^error,msg="Start and end PC are required"
  ^error,msg="invalid input (4294967296 is out of range)"
  ^done,found="0"
  ^done,found="1",tracepoint="1",traceframe="0",frame={level="0",addr="0x4000227c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="4"}
  ^done,found="0"
  ^done,found="1",tracepoint="1",traceframe="0",frame={level="0",addr="0x4000227c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="4"}
  ^done,found="0"
  ^done,found="1",tracepoint="1",traceframe="0",frame={level="0",addr="0x4000227c",func="main",args=[],file="prog.c",fullname="PWD/prog.c",line="4"}
  ^error,msg="No line 99 in file \"prog.c\"."
  ^error,msg="Invalid mode 'sideways'"
  ^done,found="0"
  ^done,trace-variables={nr_rows="1",nr_cols="3",hdr=[{width="15",alignment="-1",col_name="name",colhdr="Name"},{width="11",alignment="-1",col_name="initial",colhdr="Initial"},{width="11",alignment="-1",col_name="current",colhdr="Current"}],body=[variable={name="$hits",initial="0"}]}
  ^error,msg="-trace-list-variables: no arguments allowed"
  ^done
  ^error,msg="Name of trace variable should start with '$'"
  ^error,msg="Usage: -trace-define-variable VARIABLE [VALUE]"
  ^done,trace-variables={nr_rows="2",nr_cols="3",hdr=[{width="15",alignment="-1",col_name="name",colhdr="Name"},{width="11",alignment="-1",col_name="initial",colhdr="Initial"},{width="11",alignment="-1",col_name="current",colhdr="Current"}],body=[variable={name="$hits",initial="0"},variable={name="$extra",initial="5"}]}
  ^done
  ^error,msg="Could not find tracepoint 9"
  ^error,msg="Usage: tracepoint-number passcount"
  ^done,bkpt={number="2",type="tracepoint",disp="keep",enabled="y",addr="0x4000228c",func="main",file="prog.c",fullname="PWD/prog.c",line="5",thread-groups=["i1"],times="0",installed="n",original-location="prog.c:5"}
  ^done,bkpt={number="3",type="fast tracepoint",disp="keep",enabled="y",addr="0x4000228c",func="main",file="prog.c",fullname="PWD/prog.c",line="5",thread-groups=["i1"],times="0",installed="n",original-location="prog.c:5"}
  ^error,msg="Usage: -trace-save [-r] [-ctf] FILENAME"
  ^error,msg="Usage: -trace-save [-r] [-ctf] FILENAME"
  ^done
  ^done
  ^error,msg="You can't do that when your target is `tfile'"
  ^error,msg="You can't do that when your target is `tfile'"
  ^exit

A file that does not say whether its run was going on is reported without it.

  $ damage "d.replace(b'status ', b'statue ')" > no-status.tf
  $ mi prog <<'END' | grep '^\^done,supported' | sed "s|$PWD|PWD|g"
  > -target-select tfile no-status.tf
  > -trace-status
  > -vesk-exit
  > END
  ^done,supported="file",trace-file="PWD/no-status.tf",buffer-free="0",disconnected="0",circular="0",user-name="",notes="",start-time="0.000000",stop-time="0.000000"

Typed at a terminal, a frame found is shown where it stopped, and a search that finds none fails and leaves the
selection as it was.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send target tfile run.tf\n
  > expect (vesk) 
  > send tfind start\n
  > expect (vesk) 
  > send tfind 7\n
  > expect (vesk) 
  > send tfind -\n
  > expect (vesk) 
  > send p $trace_frame\n
  > expect (vesk) 
  > send quit\n
  > expect (y or n) 
  > send y\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q prog < steps | grep -v 'Ignoring\|^Tracepoint 1 at\|tracepoint 1 for'
  Reading symbols from prog...done.
  (vesk) 
  target tfile run.tf
  (vesk) 
  tfind start
  Found trace frame 0, tracepoint 1
  #0  main () at prog.c:4
  4\t  counter++; (esc)
  (vesk) 
  tfind 7
  Target failed to find requested trace frame.
  (vesk) 
  tfind -
  already at start of trace buffer
  (vesk) 
  p $trace_frame
  $1 = 0
  (vesk) 
  quit
  A debugging session is active.
  
  \tInferior 1 [process 1] will be killed. (esc)
  
  Quit anyway? (y or n) 
  exit 0
