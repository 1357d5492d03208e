A bare-board program of the Ravenscar run time runs its Ada tasks on the board's one thread. The debugger shows each
task as a thread, makes the running task current, and reads a waiting task's registers from the context the run time
saved for it. The run time here is C whose debugging information says Ada: two tasks, the second with a saved
context that stands at the start of task_body.

  $ cat > rav.c <<'END'
  > struct system__tasking__ada_task_control_block;
  > struct system__task_primitives__private_data { unsigned long thread; };
  > struct system__tasking__entry_call_record { struct system__tasking__ada_task_control_block *self; };
  > struct system__tasking__common_atcb {
  >   int state, base_priority;
  >   struct system__task_primitives__private_data ll;
  > };
  > struct system__tasking__ada_task_control_block { struct system__tasking__common_atcb common; };
  > void task_body(void);
  > unsigned long save_area[16];
  > unsigned long d1[52], d2[52] = {[6] = (unsigned long)save_area, [7] = (unsigned long)task_body, [8] = 0xf30000e0};
  > struct system__tasking__ada_task_control_block t1 = {{1, 48, {(unsigned long)d1}}}, t2 = {{7, 20, {(unsigned long)d2}}};
  > struct system__tasking__ada_task_control_block *system__tasking__debug__known_tasks[2] = {&t1, &t2};
  > unsigned long *__ombrin_running_thread_table[1] = {d1};
  > struct system__tasking__entry_call_record no_call;
  > int counter;
  > void system__bb__threads__initialize(void) {}
  > void task_body(void) {
  >   counter++;
  > }
  > int main(void) {
  >   system__bb__threads__initialize();
  >   task_body();
  >   return no_call.self != 0;
  > }
  > END
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S rav.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > rav.s
  $ sparc-qel-elf-pelk -specs=leon3.specs rav.s -o rav
  $ sparc-qel-elf-vesk -nx -q -batch rav -ex 'target remote | leon3-monitor rav 2>/dev/null' -ex 'break main' \
  >   -ex 'continue' -ex 'info threads' -ex 'info tasks' -ex 'thread 3' -ex 'info registers pc sp' 2>&1 \
  >   | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g; s/0x43ff[0-9a-f]{4}/0x43ff..../g'
  [New Thread 1073754448]
  [Switching to Thread 0x4000....]
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000....: file rav.c, line 22.
  [New Thread 0x4000....]
  
  Breakpoint 1, main () at rav.c:22
  22\t  system__bb__threads__initialize(); (esc)
    Id   Target Id         Frame 
    3    Thread 0x4000.... (Ravenscar task) task_body () at rav.c:18
  * 2    Thread 0x4000.... (Ravenscar task) main () at rav.c:22
    1    Thread 0x1 (Ravenscar task) main () at rav.c:22
     ID       TID P-ID Pri State                  Name
  *   1  40002cb0       48 Runnable               t1
      2  40002cbc       20 Delay Sleep            t2
  [Switching to thread 3 (Thread 0x4000....)]
  #0  task_body () at rav.c:18
  18\tvoid task_body(void) { (esc)
  pc             0x4000....\t0x4000.... <task_body> (esc)
  sp             0x4000....\t0x4000.... <save_area> (esc)

A task table that the program has damaged is told of once; the tasks read before the damage are still threads,
and every stop is still taken.

  $ sed 's/known_tasks\[2\] = {&t1, &t2}/known_tasks[3] = {\&t1, \&t2, (void *)0x7ffffff0}/' rav.c > damaged.c
  $ sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S damaged.c -o - \
  >   | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > damaged.s
  $ sparc-qel-elf-pelk -specs=leon3.specs damaged.s -o damaged
  $ sparc-qel-elf-vesk -nx -q -batch damaged -ex 'target remote | leon3-monitor damaged 2>/dev/null' \
  >   -ex 'break main' -ex 'continue' -ex 'next' -ex 'thread 3' -ex 'info tasks' 2>&1 \
  >   | sed -E 's/0x4000[0-9a-f]{4}/0x4000..../g'
  [New Thread 1073754448]
  [Switching to Thread 0x4000....]
  0x00000000 in ?? ()
  Breakpoint 1 at 0x4000....: file damaged.c, line 22.
  warning: Cannot access memory at address 0x7ffffff0
  [New Thread 0x4000....]
  
  Breakpoint 1, main () at damaged.c:22
  22\t  system__bb__threads__initialize(); (esc)
  23\t  task_body(); (esc)
  [Switching to thread 3 (Thread 0x4000....)]
  #0  task_body () at damaged.c:18
  18\tvoid task_body(void) { (esc)
  Cannot access memory at address 0x7ffffff0

The layer can be kept off.

  $ sparc-qel-elf-vesk -nx -q -batch rav -ex 'set ravenscar task-switching off' -ex 'show ravenscar task-switching' \
  >   -ex 'target remote | leon3-monitor rav 2>/dev/null' -ex 'info threads' 2>&1
  Support for Ravenscar task/thread switching is disabled
  0x00000000 in ?? ()
    Id   Target Id         Frame 
  * 1    Thread 1 (CPU#0 [running]) 0x00000000 in ?? ()
