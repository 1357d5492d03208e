A session on the board, over a pipe to its monitor: the program stops at the reset address, and the debugger reads
and writes its registers and memory through the remote protocol.

  $ printf '#include <stdio.h>\nint main(void) { puts("hello"); return 7; }\n' > hello.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g hello.c -o hello
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch hello "$@" 2>&1; }
  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'p $pc' -ex 'p $npc' -ex 'info registers' | sed -n '1,3p;$='
  0x00000000 in ?? ()
  $1 = (void (*)()) 0x0
  $2 = (void (*)()) 0x4
  43
  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'info registers' | sed -n '16p;34,37p'
  sp             0x48000000\t0x48000000 (esc)
  y              0x0\t0 (esc)
  psr            0xf30000c0\t[ PS S #24 #25 #28 #29 #30 #31 ] (esc)
  wim            0x1\t1 (esc)
  tbr            0x0\t0 (esc)

Writes reach the board: a register and a word of memory below the stack. The board's console is left out, as the
program goes on when the debugger leaves.

  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'set var $l0 = 5' -ex 'p $l0' \
  >   -ex 'set var *(int *) ($sp - 64) = 42' -ex 'p *(int *) ($sp - 64)' -ex 'p/x $l0 + 1'
  0x00000000 in ?? ()
  $1 = 5
  $2 = 42
  $3 = 0x6

With the packet trace on, each exchange shows as the protocol gives it.

  $ vesk -ex 'set debug remote 1' -ex 'target remote | leon3-monitor hello 2>/dev/null' | sed -n '1,12p'
  Sending packet: $qSupported:multiprocess+;qRelocInsn+#2a...Ack
  Packet received: PacketSize=4000;vContSupported+;multiprocess+;QStartNoAckMode+
  Packet qSupported (supported-packets) is supported
  Sending packet: $QStartNoAckMode#b0...Ack
  Packet received: OK
  Sending packet: $Hgp0.0#ad...Packet received: OK
  Sending packet: $qTStatus#49...Packet received: 
  Packet qTStatus (trace-status) is NOT supported
  Sending packet: $?#3f...Packet received: T05thread:p01.01;00:00000000;*;47:00000000; (glob)
  Sending packet: $Hc-1#09...Packet received: OK
  Sending packet: $qAttached:1#fa...Packet received: 1
  Packet qAttached (query-attached) is supported

The same board on a port of the loopback, started by the simulator script. When the debugger leaves, the program
runs on to its end, with its console on the script's standard output, and the script exits with the program's
status; the same after `detach` at a breakpoint. When the debugger kills the program, or the connection is lost,
the script says so and exits with 137, which a program ending normally does not give.

  $ port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  $ simulate --debug $port hello > board.out &
  $ vesk -ex "target remote :$port" -ex 'p $sp'
  0x00000000 in ?? ()
  $1 = (void *) 0x48000000
  $ wait $!; echo "status $?"; cat board.out
  status 7
  hello
  $ simulate --debug $port hello > board.out &
  $ vesk -ex "target remote :$port" -ex 'break main' -ex continue -ex detach
  0x00000000 in ?? ()
  Breakpoint 1 at 0x*: file hello.c, line 2. (glob)
  
  Breakpoint 1, main () at hello.c:2
  2	int main(void) { puts("hello"); return 7; } (esc)
  $ wait $!; echo "status $?"; cat board.out
  status 7
  hello
  $ simulate --debug $port hello > board.out 2>&1 &
  $ vesk -ex "target remote :$port" -ex 'break main' -ex continue -ex kill > /dev/null
  $ wait $!; echo "status $?"; cat board.out
  status 137
  leon3-monitor: the debugger killed the program
  $ simulate --debug $port hello > board.out 2>&1 &
  $ vesk -ex "target remote :$port" -ex 'break main' -ex continue -ex disconnect > /dev/null
  $ wait $!; echo "status $?"; cat board.out
  status 137
  leon3-monitor: the debugger's connection closed; the program was ended

A connection that cannot be made says why.

  $ vesk -ex 'target remote'
  To open a remote debug connection, you need to specify what
  serial device is attached to the remote system
  (e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).
  $ vesk -ex 'target remote nosuchhost.invalid:1234'
  nosuchhost.invalid: unknown host
  nosuchhost.invalid:1234: No such file or directory.
  $ vesk -ex 'set tcp auto-retry off' -ex 'target remote localhost:1'
  localhost:1: Connection refused.
  $ vesk -ex 'set tcp connect-timeout 1' -ex 'target remote :1'
  :1: Connection timed out.
  $ vesk -ex 'target remote | exit 0' -ex 'info target' | head -2 | sed "s#$PWD#WORK#"
  Remote communication error\.  Target disconnected\.: (Connection reset by peer|Broken pipe)\. (re)
  Symbols from "WORK/hello".

The program's code and stack, a step, and the three ways of leaving: detach lets the program go on, disconnect
leaves it stopped without telling the board, kill ends it.

  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'x/2i $pc' -ex 'x/4xw $sp - 16' -ex 'stepi' \
  >   -ex 'p $pc'
  0x00000000 in ?? ()
  => 0x0:\tclr  %g1 (esc)
     0x4:\tclr  %g2 (esc)
  0x47fffff0:\t0x00000000\t0x00000000\t0x00000000\t0x00000000 (esc)
  0x00000004 in ?? ()
  $1 = (void (*)()) 0x4
  $ for leave in detach disconnect kill; do
  >   vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'set debug remote 1' -ex $leave \
  >     -ex 'set debug remote 0' -ex 'info program' | sed 's/Packet received.*//' | grep -v '^$'
  > done
  0x00000000 in ?? ()
  Sending packet: $D;1#b0...
  The program being debugged is not being run.
  0x00000000 in ?? ()
  The program being debugged is not being run.
  0x00000000 in ?? ()
  Kill the program being debugged? (y or n) [answered Y; input not from terminal]
  Sending packet: $k#6b...The program being debugged is not being run.

After detach through a pipe, the program's last output is shown as the debugger closes the pipe.

  $ sparc-qel-elf-vesk -nx -q -batch hello -ex 'target remote | leon3-monitor hello' -ex 'break main' -ex continue \
  >   -ex detach 2>&1 >/dev/null
  hello

A program that writes more than the channel holds while the debugger closes the pipe loses none of it: the lines
come through whole and in order, when the commands run out as after detach.

  $ printf '#include <stdio.h>\nint main(void) { for (int i = 0; i < 100; i++) printf("line %%d of output\\n", i); }\n' \
  >   > chatty.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g chatty.c -o chatty
  $ for leave in 'p 1' detach; do
  >   sparc-qel-elf-vesk -nx -q -batch chatty -ex 'target remote | leon3-monitor chatty' -ex "$leave" 2>&1 >/dev/null |
  >     awk '$0 != "line " NR - 1 " of output" { print "line " NR ": " $0 } END { print NR " lines" }'
  > done
  100 lines
  100 lines

The board's monitor answers its commands with several lines of console output before its answer, and the debugger
shows each as it comes.

  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'monitor help' -ex 'p 1' | sed -n '2p;$p'
  announce_self [interfaces] [id] -- Trigger GARP/RARP announcements\r (esc)
  $1 = 1

At a terminal the connection is announced, and so is its end.

  $ cat > steps <<'STEPS'
  > expect (vesk) 
  > send target remote | leon3-monitor hello 2>/dev/null\n
  > expect (vesk) 
  > send detach\n
  > expect (vesk) 
  > send target remote | leon3-monitor hello 2>/dev/null\n
  > expect (vesk) 
  > send disconnect\n
  > expect (vesk) 
  > send quit\n
  > wait
  > STEPS
  $ pty-session -- sparc-qel-elf-vesk -nx -q hello < steps | grep -E 'Remote|Detaching|Ending' | sed "s#$PWD#WORK#"
  Remote debugging using | leon3-monitor hello 2>/dev/null
  Detaching from program: WORK/hello, process 1
  Ending remote debugging.
  Remote debugging using | leon3-monitor hello 2>/dev/null
  Ending remote debugging.

With the program on the board, quit asks first; answered yes, the debugger detaches and ends, and the program runs on
to its end. The board's console, kept apart from the debugger's lines, shows it.

  $ printf '%s\n' 'expect (vesk) ' 'send quit\n' 'expect (y or n) ' 'send y\n' 'expect Ending remote debugging.' wait |
  >   pty-session -- sparc-qel-elf-vesk -nx -q hello -ex 'target remote | leon3-monitor hello 2> board.err' |
  >   sed -n '/^quit/,$p' | sed "s#$PWD#WORK#"
  quit
  A debugging session is active.
  
  \tInferior 1 [process 1] will be detached. (esc)
  
  Quit anyway? (y or n) 
  y
  Detaching from program: WORK/hello, process 1
  Ending remote debugging.
  exit 0
  $ cat board.err
  hello

The extended target is the same board; its settings, and range stepping, which the board's stub does not offer.

  $ vesk -ex 'show range-stepping' -ex 'set range-stepping off' -ex 'show range-stepping' \
  >   -ex 'set remote exec-file /bin/prog' -ex 'show remote exec-file'
  Debugger's willingness to use range stepping is on.
  Debugger's willingness to use range stepping is off.
  The remote pathname for "run" is "/bin/prog".
  $ vesk -ex 'target extended-remote | leon3-monitor hello 2>/dev/null' -ex 'set range-stepping on' -ex 'p $pc' \
  >   -ex 'info target' | sed -n '1,5p'
  0x00000000 in ?? ()
  warning: Range stepping is not supported by the current target
  $1 = (void (*)()) 0x0
  Symbols from "*/hello". (glob)
  Extended remote serial target in vesk-specific protocol:

The program is loaded into the board's RAM section by section, after which the program counter is at its entry.
The board's stub keeps no checksums of its memory, so its sections cannot be compared; a section the program does
not have is never asked for.

  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex load -ex 'p/x $pc' -ex 'compare-sections' \
  >   -ex 'compare-sections .nowhere' | grep -v '^Transfer rate'
  0x00000000 in ?? ()
  Loading section .text, size 0x* lma 0x40000000 (glob)
  Loading section .init, size 0x14 lma 0x* (glob)
  Loading section .fini, size 0x14 lma 0x* (glob)
  Loading section .rodata, size 0x10 lma 0x* (glob)
  Loading section .data, size 0x* lma 0x* (glob)
  Start address 0x40000000, load size * (glob)
  $1 = 0x40000000
  remote target does not support this operation
  No loaded section named '.nowhere'.

A file is loaded in the object-file format that the user set: a raw image, read as binary, goes to the offset given,
where it is not an object file of any format that is found by looking.

  $ printf '\336\255\276\357\001\002\003\004' > image.bin
  $ vesk -ex 'target remote | leon3-monitor hello 2>/dev/null' -ex 'set davezuzozuza binary' \
  >   -ex 'load image.bin 0x40100000' -ex 'x/2xw 0x40100000' -ex 'set davezuzozuza auto' \
  >   -ex 'load image.bin 0x40100000' | grep -v '^Transfer rate'
  0x00000000 in ?? ()
  Loading section .data, size 0x8 lma 0x40100000
  Start address 0x0, load size 8
  0x40100000:\t0xdeadbeef\t0x01020304 (esc)
  "image.bin" is not an object file: File format not recognized
