/*
 * Prints link orders as bare names, one to a line.
 */
#include "okal/analysis/orderings.h"
#include "okal/reports/reports.h"
#include "okal/symbols/function_mappings.h"

namespace okal {

void cg_print_function_ordering(report &out) {
  for (const Sym *function : function_ordering(out.data)) standard_output().print("%s\n", function->name);
}

void cg_print_file_ordering(report &out, const function_mappings &mappings) {
  // A copy, so that the mappings stay whole. What the erasing leaves are the files that the
  // ordering did not name, and they follow at the end in the set's sorted order.
  std::set<std::string_view> without_code = mappings.file_names();
  for (const Sym *file : file_ordering(out.data)) {
    standard_output().print("%s\n", file->name);
    without_code.erase(file->name);
  }
  for (const std::string_view name : without_code) standard_output().print("%s\n", name);
}

} // namespace okal
