/*
 * Keeps the one shared slot for the class printer and writes the separator and indentation that go
 * before a structure member.
 */
#include "vesk/languages/class_printing.h"

#include "vesk/support/pager.h"
#include "vesk/values/value_format.h"

#include <string>

namespace vesk {

class_printer *&installed_class_printer() {
  // A local static is null before any caller sees it, even during static initialisation; assigning
  // through the returned reference installs a printer.
  static class_printer *printer = nullptr;
  return printer;
}

void print_member_lead_in(ui_file &stream, bool after_member, bool after_bases, std::string_view class_name,
                          int recurse, const value_print_options &options) {
  const bool pretty = options.prettyformat == Val_prettyformat;
  // Tested first, so with both flags set only the comma is written and no heading.
  if (after_member) {
    fputs_filtered(", ", stream);
  } else if (after_bases && pretty) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 + 2 * recurse, stream);
    fputs_filtered("members of ", stream);
    fputs_filtered(class_name, stream);
    fputs_filtered(": ", stream);
  }
  // Runs after either branch; at depth 1 the indent is 2 + 2 * 1 = 4 spaces.
  if (pretty) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 + 2 * recurse, stream);
  } else {
    wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
  }
}

} // namespace vesk
