// Ada tasks: the task list that the program's Ada run time keeps, read into a numbered list per inferior, and the
// "info tasks" and "task" commands.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <functional>
#include <string_view>

namespace vesk {

class inferior;
class ui_out;

/// The states of the run time's tasks, in its numbering.
enum task_states : int {
  Unactivated,
  Runnable,
  Terminated,
  Activator_Sleep,
  Acceptor_Sleep,
  Entry_Caller_Sleep,
  Async_Select_Sleep,
  Delay_Sleep,
  Master_Completion_Sleep,
  Master_Phase_2_Sleep,
  Interrupt_Server_Idle_Sleep,
  Interrupt_Server_Blocked_Interrupt_Sleep,
  Timer_Server_Sleep,
  AST_Server_Sleep,
  Asynchronous_Hold,
  Interrupt_Server_Blocked_On_Event_Flag,
  Activating,
  Acceptor_Delay_Sleep,
};

/// One task as the run time describes it.
struct ada_task_info {
  /// Its thread, or the null identifier.
  ptid_t ptid = null_ptid;
  /// The address of its control block.
  CORE_ADDR task_id = 0;
  /// At most 256 characters and the terminating NUL.
  char name[257] = {};
  int state = 0;
  int priority = 0;
  /// Task ids: the parent, the task whose entry this one calls, the task whose call this one accepts; 0 for none.
  CORE_ADDR parent = 0;
  CORE_ADDR called_task = 0;
  CORE_ADDR caller_task = 0;
};

/// Whether the task has not terminated.
bool ada_task_is_alive(const ada_task_info &task);
/// The short text of the "info tasks" table and the long text of one task's details; empty for an unknown state.
std::string_view ada_task_state_text(int state);
std::string_view ada_task_long_state_text(int state);

/// Reads the current inferior's tasks afresh; their number.
int ada_build_task_list();
/// Rebuilds the list; whether the task number is in it.
bool valid_task_id(int task_num);
/// Rebuilds the list and calls F with each task that has not terminated.
void iterate_over_live_ada_tasks(const std::function<void(ada_task_info &)> &f);
/// The number of the task whose thread is PTID in the list last built for its inferior; 0 when none.
int ada_get_task_number(ptid_t ptid);
int get_task_number_from_id(CORE_ADDR task_id, inferior *inf);
/// The task with that number in the list last built for the inferior, or null.
const ada_task_info *ada_get_task_info_from_number(int task_num, inferior *inf);
/// The "info tasks" table, for every task or the one that ARG names.
void print_ada_task_info(ui_out &uiout, const char *arg, inferior *inf);

void _initialize_tasks();

} // namespace vesk
