// Which output section an address computed between output sections belongs to. Symbols such as `_end` must be relative
// to some section, so that they move with the program when it is position-independent.
#pragma once

#include "ld/script/statements.h"

namespace ld {

class statement_tree;

/// Kept up to date by the walk that evaluates the assignments.
struct dot_context {
  /// The section to which the location counter belongs now; the absolute section when there is no fitting one.
  asection &section_for_dot(const statement_tree &tree, const orx &output) const;

  /// The last allocated output section passed.
  const lang_output_section_statement_type *current_section = nullptr;
  statement_position current_assign;
  /// The location counter has been moved since `current_section`, presumably for the sake of the next one.
  bool prefer_next_section = false;
};

} // namespace ld
