// Numbers the aggregates of one pass over a model, so that one which several units define alike has a single number.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"

namespace corvel {

class class_identifiers {
public:
  explicit class_identifiers(debug_handle &model) : model_(model) {}

  /// The number of `type`, which is met under `tag`; 0 unless it is an aggregate whose members are known.
  unsigned debug_set_class_id(std::string_view tag, debug_type type);

private:
  struct debug_class_id {
    std::string_view tag;
    debug_type type;
  };

  debug_handle &model_;
  std::unordered_map<debug_type, unsigned> ids_;
  /// The first type to get each number, by a hash of its outline.
  std::unordered_map<size_t, std::vector<debug_class_id>> numbered_;
};

} // namespace corvel
