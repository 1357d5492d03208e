// What the ABIs and the printer read of a class type, and the architecture its values are read with.
#pragma once

#include "vesk/arch/arch_registry.h"
#include "vesk/types/class_layout.h"

namespace vesk {

/// The architecture of a type; a type read from a file whose architecture is not known yet takes the current one.
inline veskarch *type_arch(const type *t) {
  veskarch *arch = get_type_arch(t);
  return arch != nullptr ? arch : target_veskarch();
}

} // namespace vesk
