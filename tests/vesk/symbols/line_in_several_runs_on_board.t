A line whose code lies in several runs of one block has one location, the first, and stops once on each pass.

  $ cat > runs.c <<'END'
  > volatile int sink;
  > 
  > int main(void)
  > {
  > #line 20
  >   sink = 1;
  > #line 21
  >   sink = 2;
  > #line 20
  >   sink = 3;
  > #line 21
  >   sink = 4;
  > #line 20
  >   sink = 5;
  > #line 22
  >   return 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 runs.c -o runs
  $ sparc-qel-elf-vesk -nx -q -batch runs -ex 'break 20' -ex 'target remote | leon3-monitor runs' -ex 'continue' \
  >   -ex 'print sink' -ex 'continue' 2>&1 | sed -E 's/0x4[0-9a-f]{7}/ADDR/g'
  Breakpoint 1 at ADDR: file runs.c, line 20.
  0x00000000 in ?? ()
  
  Breakpoint 1, main () at runs.c:20
  $1 = 0
  [Inferior 1 (process 1) exited normally]
  $ printf '%s\n' '-break-insert runs.c:20' -vesk-exit | sparc-qel-elf-vesk -nx -q -i=mi runs 2>&1 \
  >   | sed -E -n 's/0x4[0-9a-f]{7}/ADDR/g; s/,fullname="[^"]*"//g; s/^\^done,//p'
  bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="ADDR",func="main",file="runs.c",line="20",thread-groups=["i1"],times="0",original-location="runs.c:20"}
