// Until the library can look up source lines, messages name places by section and offset.
#include "orx/lines/line_lookup.h"

[[gnu::weak]] std::optional<orx_source_line> orx_find_nearest_line(asection &, std::span<asymbol *const>, orx_vma) {
  return std::nullopt;
}
