#include "vesk/readers/dwarf/line_header.h"

#include "libquarn/file_name.h"
#include "vesk/support/file_names.h"

namespace vesk {

std::string join_unit_file_name(std::string_view dir, std::string_view name) {
  const bool joined = !dir.empty() && !is_absolute_path(name);
  std::string whole = joined ? std::string(dir).append(1, '/').append(name) : std::string(name);
  // Most names have no "." component and no doubled slash, and are kept as they are.
  if (!has_dot_components(whole)) return whole;
  return without_dot_components(whole);
}

} // namespace vesk
