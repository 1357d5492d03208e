// The instructions of one call-frame record, shown one by one or as the table that they make.
#pragma once

#include "corvel/feyl/dwarf/common_frame_entry.h"

#include <deque>

namespace corvel {

/// What the records of one section share.
struct frame_display {
  output_stream &out;
  const dwarf_section &section;
  bool interpreted;
  /// A state that one record does not restore is left for the next.
  std::deque<frame_rules> remembered_state = {};
  /// The widest record whose table has been shown; every later one is at least as wide.
  uint64_t max_regs = 0;

  /// Widens a CIE as it is read.
  void widen_cie(frame_rules &rules) const {
    rules.widen(std::max<int64_t>(static_cast<int64_t>(max_regs) - 1, rules.ra));
  }
};

/// Runs the instructions from `in` up to the offset `end`, starting at `location` with `rules`, which they change.
void display_frame_instructions(frame_display &display, const common_frame_entry &cie, frame_rules &rules,
                                uint64_t location, const dwarf_cursor &in, uint64_t end);

} // namespace corvel
