/*
 * Settles rival requests from the command line and scripts for the entry symbol, output name and
 * output format, and does the small choices and list edits that go with them.
 */
#include "ld/options/settings.h"

#include "libquarn/split_list.h"

#include <algorithm>

namespace ld {

void settings::lang_add_entry(std::string_view name, bool cmdline) {
  if (entry_from_cmdline && !cmdline) return;
  entry_symbol = name;
  entry_from_cmdline = cmdline;
}

void settings::lang_add_output(std::string_view name, bool from_script) {
  // Scripts set the flag too, so the first script's name stays against later scripts, whereas
  // lang_add_entry lets the last script win unless the command line gave an entry.
  if (had_output_filename && from_script) return;
  output_filename = name;
  had_output_filename = true;
}

void settings::lang_add_output_format(std::string_view format, bool from_script) {
  if (!output_target || !from_script) output_target = format;
}

std::string_view settings::format_for_byte_order(std::string_view plain, std::string_view big,
                                                 std::string_view little) const {
  if (!command_line.endian) return plain;
  return *command_line.endian == byte_order::big ? big : little;
}

void append_component(std::optional<std::string> &list, std::string_view item, char separator) {
  if (!list)
    list = item;
  else if (std::ranges::count(split_list(*list, {&separator, 1}), item) == 0)
    list->append(1, separator).append(item);
}

} // namespace ld
