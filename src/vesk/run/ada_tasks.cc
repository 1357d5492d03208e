// Ada tasks read from the program's run time, and the task commands.

#include "vesk/run/ada_tasks.h"

#include "vesk/support/errors.h"

namespace vesk {

int ada_build_task_list() { error("ada_build_task_list is not available yet"); } // pending-body
bool valid_task_id(int) { error("valid_task_id is not available yet"); }         // pending-body
void iterate_over_live_ada_tasks(const std::function<void(ada_task_info &)> &) {
  error("iterate_over_live_ada_tasks is not available yet"); // pending-body
}
int ada_get_task_number(ptid_t) { error("ada_get_task_number is not available yet"); } // pending-body
void print_ada_task_info(ui_out &, const char *, inferior *) {
  error("print_ada_task_info is not available yet"); // pending-body
}

} // namespace vesk
