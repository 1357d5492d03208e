A front end's expression calls a function of the program that stops at a breakpoint. Whichever command made the
call, the stop comes in a stopped record of its own, before the command's result, and none of its fields join that
result: an evaluation fails, a variable object is made without a value, and its update lists no change.

  $ cat > prog.c <<'END'
  > int sq(int x)
  > {
  >   return x * x;
  > }
  > 
  > int main(void)
  > {
  >   return sq(3);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 prog.c -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi <<'END' | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" | sed -n '/^\*stopped,reason="breakpoint-hit",disp="keep",bkptno="2"/,/^\^exit/p' | grep -v '^=breakpoint-modified'
  > -file-exec-and-symbols prog
  > -target-select remote | leon3-monitor prog
  > -break-insert main
  > -exec-continue
  > -break-insert sq
  > -data-evaluate-expression sq(5)
  > -var-create - * "sq(6)"
  > -var-update var1
  > -vesk-exit
  > END
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="0x4000227c",func="sq",args=[{name="x",value="5"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  ^error,msg="The program being debugged stopped while in a function called from VESK.\nEvaluation of the expression containing the function\n(sq) will be abandoned.\nWhen the function is done executing, VESK will silently stop."
  (vesk) 
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="0x4000227c",func="sq",args=[{name="x",value="6"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  ^done,name="var1",numchild="0",type="int",has_more="0"
  (vesk) 
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="2",frame={addr="0x4000227c",func="sq",args=[{name="x",value="6"}],file="prog.c",fullname="PWD/prog.c",line="3"},thread-id="1",stopped-threads="all"
  ^done,changelist=[]
  (vesk) 
  ^exit

A call that a signal stops is unwound with unwindonsignal on, and the program is back where it was: that stop is
not announced, since the front end would take the program to be stopped in the called function. With the setting
off the program stays at the signal, and the front end is told.

  $ cat > poke.c <<'END'
  > int poke(int offset)
  > {
  >   volatile int *p = (volatile int *)(0x40000001 + offset);
  >   *p = 1;
  >   return 0;
  > }
  > 
  > int main(void)
  > {
  >   return poke(4);
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 poke.c -o poke
  $ for unwind in on off; do
  >   sparc-qel-elf-vesk -nx -q -i=mi <<END | python3 "$TESTDIR/mi_records.py" | sed "s|$PWD|PWD|g" | sed -n '/^\*stopped,reason="breakpoint-hit"/,/^\^exit/p' | sed 1d | grep -v '^=\|^(vesk)\|^\^running\|^\*running\|^\^done$'
  > -file-exec-and-symbols poke
  > -target-select remote | leon3-monitor poke
  > -break-insert main
  > -exec-continue
  > -vesk-set unwindonsignal $unwind
  > -var-create - * "poke(0)"
  > -stack-info-frame
  > -vesk-exit
  > END
  > done
  ^done,name="var1",numchild="0",type="int",has_more="0"
  ^done,frame={level="0",addr="0x400022b8",func="main",file="poke.c",fullname="PWD/poke.c",line="10"}
  ^exit
  *stopped,reason="signal-received",signal-name="SIGBUS",signal-meaning="Bus error",frame={addr="0x40002298",func="poke",args=[{name="offset",value="0"}],file="poke.c",fullname="PWD/poke.c",line="4"},thread-id="1",stopped-threads="all"
  ^done,name="var1",numchild="0",type="int",has_more="0"
  ^done,frame={level="0",addr="0x40002298",func="poke",file="poke.c",fullname="PWD/poke.c",line="4"}
  ^exit
