// Call-frame directives, and the frame sections made from them.
#pragma once

#include "sorna/debug/frame_description.h"
#include "sorna/directives/directive_table.h"

#include <unordered_map>

namespace sorna {

pseudo_table cfi_pseudo_table();

/// A function between `.cfi_startproc` and `.cfi_endproc`.
struct open_function {
  fde_entry &description() const { return (*all)[index]; }

  std::vector<fde_entry> *all;
  size_t index;
  /// Where the last advance ended.
  frag_position last_address;
  int64_t cfa_offset = 0;
  std::vector<int64_t> remembered_cfa_offsets;
};

class call_frames {
public:
  explicit call_frames(assembly &as) : as_(as) {}

  /// The function that is open in the current subsection, or null.
  open_function *current();
  /// These begin and end a function at the current location.
  open_function &cfi_new_fde();
  void cfi_end_fde();

  void cfi_finish();

  /// The sections to write.
  bool wants_eh_frame = true, wants_debug_frame = false;

private:
  assembly &as_;
  std::vector<fde_entry> functions_;
  std::unordered_map<const subsection *, open_function> open_;
};

/// The operand of `DW_CFA_advance_loc4`, whose opcode is at `opcode`, for a `distance` that relaxation will settle.
/// It takes no more room than it must, and the opcode changes with it.
void emit_variable_advance(assembly &as, frag_position opcode, symbol &distance, unsigned code_alignment);

/// The shortest instruction that advances by `delta`.
struct advance_form {
  static advance_form of(uint64_t delta);

  uint8_t opcode;
  unsigned operand_size;
};

/// For `rs_cfa` fragments: the first size of the variable part, its growth, and its final bytes.
int64_t eh_frame_estimate_size_before_relax(assembly &as, fragment &frag);
int64_t eh_frame_relax_frag(assembly &as, fragment &frag);
void eh_frame_convert_frag(assembly &as, fragment &frag);

} // namespace sorna
