// Debugging information in whatever form an object has it.
#include "corvel/common/messages.h"
#include "corvel/debuginfo/printers/printers.h"
#include "corvel/debuginfo/reading.h"
#include "corvel/feyl/displays.h"

namespace corvel {
namespace {

/// For an object without the kinds that can be turned into declarations.
void dump_dwarf_instead(dumped_object &object) {
  if (object.options.dump_dwarf_section_info) return;
  dwarf_selection everything = object.options.dwarf;
  dwarf_select_sections_all(everything);
  dump_dwarf(object, everything);
}

bool print_model(dumped_object &object, debug_handle &model) {
  if (!object.options.dump_debugging_tags) return print_debugging_info(object.out, model);
  return print_debugging_tags(object.out, model, object.file, object.syms, object.options.names.style());
}

} // namespace

void dump_debugging_info(dumped_object &object) {
  debug_handle model;
  const debug_read_result result = read_debugging_info(model, object.file, object.syms, true);
  if (result == debug_read_result::damaged) object.run.failed = true;
  if (result != debug_read_result::complete) return dump_dwarf_instead(object);
  if (print_model(object, model)) return;
  non_fatal("%s: printing debugging information failed", object.file.filename);
  object.run.failed = true;
}

} // namespace corvel
