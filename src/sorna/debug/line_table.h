// DWARF line information.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/model/symbol.h"

namespace sorna {

/// `.file`, `.loc` and `.loc_mark_labels`.
pseudo_table line_directives();

class line_table {
public:
  explicit line_table(assembly &as);

  void dwarf2_emit_label(symbol &label);
  void dwarf2_finish();

private:
  assembly &as_;
};

/// For `rs_dwarf2dbg` fragments: the first size of the variable part, its growth, and its final bytes.
int64_t dwarf2dbg_estimate_size_before_relax(assembly &as, fragment &frag);
int64_t dwarf2dbg_relax_frag(assembly &as, fragment &frag);
void dwarf2dbg_convert_frag(assembly &as, fragment &frag);

} // namespace sorna
