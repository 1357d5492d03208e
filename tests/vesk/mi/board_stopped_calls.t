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
