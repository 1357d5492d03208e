// The C++ facts of a class type: its base classes and which of them are virtual, the members marked to be ignored,
// and its methods.
#pragma once

#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

inline const cplus_struct_type &cplus_of(const type *t) {
  return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? *t->main_type->type_specific.cplus_stuff
                                                                        : cplus_struct_default;
}
inline int n_baseclasses(const type *t) { return cplus_of(t).n_baseclasses; }
/// Bit vectors are least significant bit first; a missing one is all clear.
inline bool bit_is_set(const std::vector<uint8_t> &bits, size_t i) {
  return i / 8 < bits.size() && ((bits[i / 8] >> (i % 8)) & 1) != 0;
}
inline bool base_is_virtual(const type *t, int index) {
  return bit_is_set(cplus_of(t).virtual_field_bits, size_t(index));
}
inline bool field_is_ignored(const type *t, int index) {
  return bit_is_set(cplus_of(t).ignore_field_bits, size_t(index));
}
inline const std::vector<fn_fieldlist> &method_lists(const type *t) { return cplus_of(t).fn_fieldlists; }

} // namespace vesk
