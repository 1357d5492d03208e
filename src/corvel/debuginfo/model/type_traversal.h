// Announces types to a writer, part by part, and remembers which of them one pass has defined.
#pragma once

#include "corvel/debuginfo/model/class_identifiers.h"
#include "corvel/debuginfo/model/writer.h"

#include <unordered_set>

namespace corvel {

/// A typedef is referred to by name once it has been defined, and spelt out before that. A tag is always referred to
/// by name, except at its definition. Each function leaves one type on the writer's stack.
class type_traversal {
public:
  type_traversal(debug_handle &model, debug_write_fns &writer) : writer_(writer), identifiers_(model) {}

  /// The type of a variable, constant, parameter or result.
  void write_use(debug_type type);
  /// What the typedef name or tag `wrapper` stands for.
  void write_definition(debug_type wrapper);

private:
  void debug_write_type(debug_type type, std::string_view tag = {});
  void write_indirect(debug_type type, std::string_view tag);
  void write_typedef(debug_type type);
  void write_tag_reference(debug_type type);
  void write_derived(debug_type type);
  void write_function(debug_type type);
  void write_aggregate(debug_type type, std::string_view tag);
  void write_class(debug_type type, const debug_aggregate &aggregate, const debug_class_type &members);
  void write_fields(std::span<const debug_field> fields);
  void write_method(const debug_method &method);

  debug_write_fns &writer_;
  class_identifiers identifiers_;
  std::unordered_set<debug_type> defined_; ///< Typedef names and aggregates, from the start of their definitions.
  /// The forward references being followed within the innermost aggregate.
  std::vector<debug_type> following_;
  unsigned depth_ = 0;
  size_t parts_ = 0; ///< Of the current declaration.
};

} // namespace corvel
