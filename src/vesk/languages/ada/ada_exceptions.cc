// The Ada exceptions a program defines, and the frames of the Ada run time.

#include "vesk/languages/ada/ada_exceptions.h"

#include "vesk/support/errors.h"

namespace vesk {

const char *const standard_exc[4] = {"constraint_error", "program_error", "storage_error", "tasking_error"};

bool compare_ada_exception_info(const ada_exc_info &a, const ada_exc_info &b) {
  if (a.name != b.name) return a.name < b.name;
  return a.addr < b.addr;
}
std::vector<ada_exc_info> ada_exceptions_list(std::string_view) {
  error("ada_exceptions_list is not available yet"); // pending-body
}
frame_info *ada_find_printable_frame(frame_info *) {
  error("ada_find_printable_frame is not available yet"); // pending-body
}

} // namespace vesk
