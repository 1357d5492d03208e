// Debugging information in whatever form an object has it.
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

} // namespace

void dump_debugging_info(dumped_object &object) { dump_dwarf_instead(object); }

} // namespace corvel
