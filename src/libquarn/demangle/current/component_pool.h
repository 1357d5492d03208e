// The storage for the nodes of one parsed name.
#pragma once

#include "libquarn/demangle/current/component.h"

#include <vector>

namespace demangling {

/// Holds a fixed number of nodes, which stay where they are even when the pool is moved. Once it is full, the makers
/// give null.
class component_pool {
public:
  explicit component_pool(size_t capacity) : capacity_(capacity) { nodes_.reserve(capacity); }
  component_pool(component_pool &&) = default;
  component_pool &operator=(component_pool &&) = default;

  node add(const demangle_component &value) { return size() < capacity_ ? &nodes_.emplace_back(value) : nullptr; }

  /// A node that has only operands; null when `type` needs a payload or an operand that is missing.
  node d_make_comp(demangle_component_type type, node left, node right);

  /// Makes `cell`, which must come from this pool, go on with `rest`.
  void link(node cell, node rest) { nodes_[static_cast<size_t>(cell - nodes_.data())].right = rest; }

  size_t size() const { return nodes_.size(); }
  /// Drops the newest nodes.
  void shrink_to(size_t size) { nodes_.resize(size); }

private:
  std::vector<demangle_component> nodes_;
  size_t capacity_;
};

} // namespace demangling
