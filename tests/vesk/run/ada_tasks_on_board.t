The Ada run time keeps its tasks' control blocks in a table; "info tasks" reads it at every use and numbers the
tasks from 1. The run time here is a few C records whose debugging information says Ada: a main task, a server
accepting a call from a client, and a block damaged beyond repair (a state the run time does not have, and a name
length past the name's room).

  $ cat > atcb.h <<'END'
  > struct system__tasking__ada_task_control_block;
  > typedef struct system__tasking__ada_task_control_block *task_id;
  > struct system__task_primitives__private_data { long thread; long lwp; };
  > struct system__tasking__entry_call_record { task_id self; task_id called_task; };
  > struct system__tasking__common_atcb {
  >   int state;
  >   task_id parent;
  >   int base_priority;
  >   char task_image[16];
  >   int task_image_len;
  >   struct system__tasking__entry_call_record *call;
  >   struct system__task_primitives__private_data ll;
  >   task_id activation_link;
  > };
  > struct system__tasking__ada_task_control_block {
  >   int entry_num;
  >   struct system__tasking__common_atcb common;
  >   struct system__tasking__entry_call_record entry_calls[2];
  >   int atc_nesting_level;
  > };
  > extern struct system__tasking__ada_task_control_block t1, t2, t3, t4;
  > struct system__tasking__entry_call_record call_from_t3 = {&t3, &t2};
  > struct system__tasking__ada_task_control_block t1 = {0, {1, 0, 48, "main_task", 9, 0, {0, 1}, LINK1}, {}, 1};
  > struct system__tasking__ada_task_control_block t2 = {0, {4, &t1, 10, "server", 6, &call_from_t3, {0, 2}, &t3},
  >                                                      {}, 1};
  > struct system__tasking__ada_task_control_block t3 = {0, {5, &t1, 12, "client", 6, 0, {0, 3}, LINK3},
  >                                                      {{&t3, &t2}, {0, 0}}, 1};
  > struct system__tasking__ada_task_control_block t4 = {0, {99, &t2, 5, "", 400, 0, {0, 4}, 0}, {}, 7};
  > int main(void) { return t1.entry_num; }
  > END
  $ printf '#define LINK1 0\n#define LINK3 0\n#include "atcb.h"\ntask_id system__tasking__debug__known_tasks[5] = {&t1, &t2, &t3, &t4, 0};\n' > table.c
  $ printf '#define LINK1 &t2\n#define LINK3 &t1\n#include "atcb.h"\ntask_id system__tasking__debug__first_task = &t1;\n' > chain.c
  $ printf 'int main(void) { return 0; }\n' > none.c
  $ for f in table chain none; do
  >   sparc-qel-elf-pelk -specs=leon3.specs -g -O0 -S $f.c -o - \
  >     | sed -E 's/\.half\t[0-9]+( +! DW_AT_language)/.half\t13\1/' > $f.s
  >   sparc-qel-elf-pelk -specs=leon3.specs $f.s -o $f
  > done
  $ vesk() { prog=$1; shift; sparc-qel-elf-vesk -nx -q -batch $prog -ex "target remote | leon3-monitor $prog 2>/dev/null" \
  >   "$@" 2>&1 | tail -n +2; }

The table: the task of the current thread is starred; the server shows whom it accepts, the client whom it waits
on; the damaged block has no state text and no name.

  $ vesk table -ex 'info tasks'
     ID       TID P-ID Pri State                  Name
  *   1  40002c10       48 Runnable               main_task
      2  40002bc0    1  10 Accepting RV with 3    server
      3  40002b78    1  12 Waiting on RV with 2   client
      4  40002c58    2   5 Unknown                <no name>
  $ vesk table -ex 'info tasks 2' -ex 'info tasks 3' -ex 'info tasks 4' -ex 'info tasks 9'
  Ada Task: 0x40002bc0
  Name: server
  Thread: 0x2
  LWP: 0
  Parent: 1 (main_task)
  Base Priority: 10
  State: Accepting rendezvous with 3 (client)
  Ada Task: 0x40002b78
  Name: client
  Thread: 0x3
  LWP: 0
  Parent: 1 (main_task)
  Base Priority: 12
  State: Waiting on task 2's entry (server)
  Ada Task: 0x40002c58
  Name: <no name>
  Thread: 0x4
  LWP: 0
  Parent: 2 (server)
  Base Priority: 5
  State: Unknown
  Task ID 9 not known.  Use the "info tasks" command to
  see the IDs of currently known tasks

"task" names the current task and switches to a task whose thread the target knows; the board has one thread.

  $ vesk table -ex 'task' -ex 'task 1' -ex 'task 2' -ex 'task 9'
  [Current task is 1]
  [Switching to task 1]
  #0  0x00000000 in ?? ()
  Unable to compute thread ID for task 2.
  Cannot switch to this task.
  Task ID 9 not known.  Use the "info tasks" command to
  see the IDs of currently known tasks

A breakpoint of one task stops only in that task's thread.

  $ vesk table -ex 'break main task 2' -ex 'tbreak main task 1' -ex 'break main task 7' -ex 'continue' -ex 'continue'
  Breakpoint 1 at 0x4000227c: file .*/atcb.h, line 29. (re)
  Temporary breakpoint 2 at 0x4000227c: file .*/atcb.h, line 29. (re)
  Unknown task 7.
  
  Temporary breakpoint 2, main \(\) at .*/atcb.h:29 (re)
  29\tint main(void) { return t1.entry_num; } (esc)
  [Inferior 1 (process 1) exited normally]

A chain of control blocks that comes back to its start ends there; a program without the run time's tasks says so.

  $ vesk chain -ex 'info tasks'
     ID       TID P-ID Pri State                  Name
  *   1  40002c10       48 Runnable               main_task
      2  40002bc0    1  10 Accepting RV with 3    server
      3  40002b78    1  12 Waiting on RV with 2   client
  $ vesk none -ex 'info tasks' -ex 'task'
  Your application does not use any Ada tasks.
  Your application does not use any Ada tasks.
  $ sparc-qel-elf-vesk -nx -q -batch table -ex 'info tasks' 2>&1
  Cannot inspect Ada tasks when program is not running
