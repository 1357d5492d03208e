The machine interface's Ada commands on the board: catchpoints made by options, which report the exception by name
when hit; the exception table; and the task table, with the debugger's thread number of each task.

  $ cat > a-except.adb <<'END'
  > struct exception_data { int not_handled; const char *full_name; };
  > typedef struct exception_data exception;
  > exception constraint_error = {0, "CONSTRAINT_ERROR"};
  > void __ombrin_debug_raise_exception(exception *e) { (void)e; }
  > void __ombrin_unhandled_exception(exception *e) { (void)e; }
  > void __ombrin_debug_raise_assert_failure(void) {}
  > END
  $ cat > main.c <<'END'
  > struct exception_data { int not_handled; const char *full_name; };
  > typedef struct exception_data exception;
  > extern exception constraint_error;
  > exception pck__my_error = {0, "PCK.MY_ERROR"};
  > void __ombrin_debug_raise_exception(exception *e);
  > void __ombrin_debug_raise_assert_failure(void);
  > struct system__task_primitives__private_data { long thread; long lwp; };
  > struct system__tasking__common_atcb {
  >   int state, base_priority;
  >   char task_image[8];
  >   int task_image_len;
  >   struct system__task_primitives__private_data ll;
  > };
  > struct system__tasking__ada_task_control_block { struct system__tasking__common_atcb common; };
  > struct system__tasking__entry_call_record { struct system__tasking__ada_task_control_block *self; };
  > struct system__tasking__ada_task_control_block t1 = {{1, 48, "main", 4, {0, 1}}}, t2 = {{7, 20, "timer", 5, {0, 2}}};
  > struct system__tasking__ada_task_control_block *system__tasking__debug__known_tasks[2] = {&t1, &t2};
  > struct system__tasking__entry_call_record no_call;
  > void adainit(void) {}
  > int main(void) {
  >   adainit();
  >   __ombrin_debug_raise_exception(&constraint_error);
  >   __ombrin_debug_raise_exception(&pck__my_error);
  >   __ombrin_debug_raise_assert_failure();
  >   return no_call.self != 0;
  > }
  > END
  $ for f in a-except.adb main.c; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -x c -S $f -o - \
  >     | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > ${f%.*}.s
  > done
  $ sparc-qel-elf-pelk -specs=leon3.specs a-except.s main.s -o prog
  $ sparc-qel-elf-vesk -nx -q -i=mi prog <<'END' | python3 "$TESTDIR/mi_records.py" \
  >   | grep -e '^\^done' -e '^\*stopped,reason' | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g; s/fullname="[^"]*"/fullname="..."/'
  > -target-select remote | leon3-monitor prog
  > -catch-exception -e pck.my_error
  > -catch-assert -t -c 1
  > -catch-exception -u -d
  > -exec-continue
  > -exec-continue
  > -info-ada-exceptions
  > -info-ada-exceptions ^pro
  > -ada-task-info
  > -ada-task-info 2
  > END
  ^done,bkptno="1",bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x4000....",what="`pck.my_error' Ada exception",thread-groups=["i1"],times="0",original-location="__ombrin_debug_raise_exception"}
  ^done,bkptno="2",bkpt={number="2",type="breakpoint",disp="del",enabled="y",addr="0x4000....",what="failed Ada assertions",thread-groups=["i1"],cond="1",times="0",original-location="__ombrin_debug_raise_assert_failure"}
  ^done,bkptno="3",bkpt={number="3",type="breakpoint",disp="keep",enabled="n",addr="0x4000....",what="unhandled Ada exceptions",thread-groups=["i1"],times="0",original-location="__ombrin_unhandled_exception"}
  *stopped,reason="breakpoint-hit",disp="keep",bkptno="1",exception-name="PCK.MY_ERROR",frame={addr="0x4000....",func="main",args=[],file="main.c",fullname="...",line="23"},thread-id="1",stopped-threads="all"
  *stopped,reason="breakpoint-hit",disp="del",bkptno="2",frame={addr="0x4000....",func="main",args=[],file="main.c",fullname="...",line="24"},thread-id="1",stopped-threads="all"
  ^done,ada-exceptions={nr_rows="2",nr_cols="2",hdr=[{width="1",alignment="-1",col_name="name",colhdr="Name"},{width="1",alignment="-1",col_name="address",colhdr="Address"}],body=[{name="constraint_error",address="0x4000...."},{name="pck.my_error",address="0x4000...."}]}
  ^done,ada-exceptions={nr_rows="0",nr_cols="2",hdr=[{width="1",alignment="-1",col_name="name",colhdr="Name"},{width="1",alignment="-1",col_name="address",colhdr="Address"}],body=[]}
  ^done,tasks={nr_rows="2",nr_cols="8",hdr=[{width="1",alignment="-1",col_name="current",colhdr=""},{width="3",alignment="1",col_name="id",colhdr="ID"},{width="9",alignment="1",col_name="task-id",colhdr="TID"},{width="4",alignment="1",col_name="thread-id",colhdr=""},{width="4",alignment="1",col_name="parent-id",colhdr="P-ID"},{width="3",alignment="1",col_name="priority",colhdr="Pri"},{width="22",alignment="-1",col_name="state",colhdr="State"},{width="1",alignment="2",col_name="name",colhdr="Name"}],body=[{current="*",id="1",task-id=" 40002c48",thread-id="1",priority="48",state="Runnable",name="main"},{id="2",task-id=" 40002c64",priority="20",state="Delay Sleep",name="timer"}]}
  ^done,tasks={nr_rows="1",nr_cols="8",hdr=[{width="1",alignment="-1",col_name="current",colhdr=""},{width="3",alignment="1",col_name="id",colhdr="ID"},{width="9",alignment="1",col_name="task-id",colhdr="TID"},{width="4",alignment="1",col_name="thread-id",colhdr=""},{width="4",alignment="1",col_name="parent-id",colhdr="P-ID"},{width="3",alignment="1",col_name="priority",colhdr="Pri"},{width="22",alignment="-1",col_name="state",colhdr="State"},{width="1",alignment="2",col_name="name",colhdr="Name"}],body=[{id="2",task-id=" 40002c64",priority="20",state="Delay Sleep",name="timer"}]}
