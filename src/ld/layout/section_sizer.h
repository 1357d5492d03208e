// Gives every output section its address, load address and size, and every input section its offset.
#pragma once

#include "ld/script/statements.h"

namespace ld {

class linker;

// The values of `orx_link_options::disable_target_specific_optimizations`.
inline constexpr int relaxation_undecided = -1;
inline constexpr int relaxation_requested = 0;
inline constexpr int relaxation_refused = 2;

inline bool relaxation_enabled(const orx_link_options &info) {
  const int choice = info.disable_target_specific_optimizations;
  return choice != relaxation_undecided && choice != relaxation_refused;
}

struct sizing_mode {
  bool relax = false;
  /// Report what does not fit its memory region.
  bool check_regions = false;
};

/// The statements between which the data lie that become read-only after relocation.
struct relro_bounds {
  const assignment_statement *start = nullptr;
  const assignment_statement *end = nullptr;
};

class section_sizer {
public:
  explicit section_sizer(linker &link) : link_(link) {}

  /// Sizes everything, and again if a better start for the data segment turns up. True when relaxation wants more.
  bool lang_size_sections(sizing_mode mode);
  /// Relaxes, if that is enabled; then, or when `need_layout` is set, lays everything out anew.
  void lang_relax_sections(bool need_layout);
  /// Removes the output sections that a trial sizing leaves empty.
  void strip_excluded_output_sections();
  /// Turns -z relro off when there is nothing for it to protect.
  void lang_find_relro_sections();

  /// Whether `section` must start a new segment, where the library on its own would say `new_segment`.
  bool ldlang_override_segment_assignment(const asection &section, const asection &previous, bool new_segment) const;

private:
  void lang_reset_memory_regions();
  bool size_again(sizing_mode mode);
  bool align_relro_end(sizing_mode mode);
  bool can_save_page() const;

  linker &link_;
  relro_bounds relro_;
};

} // namespace ld
