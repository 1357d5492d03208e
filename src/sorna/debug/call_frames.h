// Call-frame directives, and the frame sections made from them.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/model/fragment.h"

namespace sorna {

pseudo_table cfi_pseudo_table();

class call_frames {
public:
  explicit call_frames(assembly &as);

  void cfi_finish();

private:
  assembly &as_;
};

/// For `rs_cfa` fragments: the first size of the variable part, its growth, and its final bytes.
int64_t eh_frame_estimate_size_before_relax(assembly &as, fragment &frag);
int64_t eh_frame_relax_frag(assembly &as, fragment &frag);
void eh_frame_convert_frag(assembly &as, fragment &frag);

} // namespace sorna
