A function of hand-written assembly that makes no register window, lowers the stack pointer, keeps its return
address in %g1 and calls out: below it, %o7 holds the return address of its own call, so that its caller would be
itself at the same pc, without end. The backtrace ends at it and says why, and the machine interface counts and lists
the same frames; once the return address is back in %o7 the chain goes on to main.

  $ cat > helper.s <<'END'
  > 	.text
  > 	.align 4
  > 	.global helper
  > 	.type helper, #function
  > helper:
  > 	sub %sp, 96, %sp
  > 	mov %o7, %g1
  > 	call leaf
  > 	 nop
  > 	mov %g1, %o7
  > 	retl
  > 	 add %sp, 96, %sp
  > 	.size helper, .-helper
  > END
  $ cat > main.c <<'END'
  > int helper(int);
  > int leaf(int n) { return n + 1; }
  > int main(void) { return helper(4) == 5 ? 0 : 1; }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 main.c helper.s -o frameless
  $ sparc-qel-elf-vesk -nx -q -batch frameless -ex 'break leaf' -ex 'target remote | leon3-monitor frameless' \
  >   -ex continue -ex bt -ex up -ex up -ex 'frame 0' -ex finish -ex bt -ex stepi -ex bt 2>&1 \
  >   | sed 's/0x4000..../ADDR/g'
  Breakpoint 1 at ADDR: file main.c, line 2.
  0x00000000 in ?? ()
  
  Breakpoint 1, leaf (n=4) at main.c:2
  2\tint leaf(int n) { return n + 1; } (esc)
  #0  leaf (n=4) at main.c:2
  #1  ADDR in helper () at helper.s:9
  Backtrace stopped: frame did not save the PC
  #1  ADDR in helper () at helper.s:9
  9\t\t nop (esc)
  Initial frame selected; you cannot go up.
  #0  leaf (n=4) at main.c:2
  2\tint leaf(int n) { return n + 1; } (esc)
  helper () at helper.s:10
  10\t\tmov %g1, %o7 (esc)
  Value returned is $1 = 5
  #0  helper () at helper.s:10
  Backtrace stopped: frame did not save the PC
  11\t\tretl (esc)
  #0  helper () at helper.s:11
  #1  ADDR in main () at main.c:3
  $ printf '%s\n' '-break-insert leaf' '-target-select remote | leon3-monitor frameless' '-exec-continue' \
  >   '-stack-info-depth' '-stack-list-frames' | sparc-qel-elf-vesk -nx -q -i=mi frameless | grep '^^done,[ds]' \
  >   | sed "s/0x4000..../ADDR/g; s|$PWD|PWD|g"
  ^done,depth="2"
  ^done,stack=[frame={level="0",addr="ADDR",func="leaf",file="main.c",fullname="PWD/main.c",line="2"},frame={level="1",addr="ADDR",func="helper",file="helper.s",fullname="PWD/helper.s",line="9"}]

In the call's delay slot %o7 already holds the call's return address, the next instruction of the function itself:
the chain ends there as well, with no made-up caller, in the console and in the machine interface's count. Once
back from the call, and an instruction further on, it still ends there.

  $ sparc-qel-elf-vesk -nx -q -batch frameless -ex 'break helper' -ex 'target remote | leon3-monitor frameless' \
  >   -ex continue -ex stepi -ex stepi -ex bt -ex 'break 10' -ex continue -ex bt -ex 'set $pc += 4' \
  >   -ex 'set $npc = $pc + 4' -ex bt 2>&1 | sed 's/0x4000..../ADDR/g'
  Breakpoint 1 at ADDR: file helper.s, line 7.
  0x00000000 in ?? ()
  
  Breakpoint 1, helper () at helper.s:7
  7\t\tmov %o7, %g1 (esc)
  8\t\tcall leaf (esc)
  9\t\t nop (esc)
  #0  helper () at helper.s:9
  Backtrace stopped: frame did not save the PC
  Breakpoint 2 at ADDR: file helper.s, line 10.
  
  Breakpoint 2, helper () at helper.s:10
  10\t\tmov %g1, %o7 (esc)
  #0  helper () at helper.s:10
  Backtrace stopped: frame did not save the PC
  #0  helper () at helper.s:11
  Backtrace stopped: frame did not save the PC
  $ printf '%s\n' '-break-insert helper' '-target-select remote | leon3-monitor frameless' '-exec-continue' \
  >   '-exec-step-instruction' '-exec-step-instruction' '-stack-info-depth' '-stack-list-frames' \
  >   | sparc-qel-elf-vesk -nx -q -i=mi frameless | grep '^^done,[ds]' | sed "s/0x4000..../ADDR/g; s|$PWD|PWD|g"
  ^done,depth="1"
  ^done,stack=[frame={level="0",addr="ADDR",func="helper",file="helper.s",fullname="PWD/helper.s",line="9"}]
