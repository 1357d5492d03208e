// The libraries a target reports itself, as an XML document naming each library's file and the load addresses of
// either its segments or its allocatable sections. This is the debugger's one library back end, the default of
// every architecture.
#pragma once

#include "vesk/readers/shared_libraries.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vesk {

/// The back end's record of one library.
struct solib_target_lm_info : lm_info {
  std::string name;
  std::vector<CORE_ADDR> segment_bases, section_bases;
  /// One offset for each section of the library's file, worked out on first need.
  std::optional<std::vector<CORE_ADDR>> offsets;
};

/// The libraries of a "library-list" document, in its order; nothing when it does not parse (after a warning).
std::optional<std::vector<std::unique_ptr<solib_target_lm_info>>> solib_target_parse_libraries(std::string_view text);

class solib_target_ops final : public target_so_ops {
public:
  void relocate_section_addresses(so_list &so, target_section &section) const override;
  void free_so(so_list &so) const override;
  std::vector<std::unique_ptr<so_list>> current_sos() const override;
  bool in_dynsym_resolve_code(CORE_ADDR pc) const override;
};

/// Makes the target's list the back end unless another was chosen first.
void _initialize_solib_target();

} // namespace vesk
