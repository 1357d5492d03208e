// What the files of the members' search share: where a base class lies in an object, and a method as a value.
#pragma once

#include "vesk/types/type.h"
#include "vesk/values/value.h"

#include <optional>

namespace vesk {

/// Where base I of T lies in OBJECT, whose data of type T starts OFFSET bytes after its embedded offset; nothing
/// for a virtual base whose virtual table the object has none of.
std::optional<int> base_offset(struct type *t, int i, value &object, int offset);
/// A method of a class as a value: the function its physical name names.
value_ref_ptr value_fn_field(value_ref_ptr *object, const fn_field &method, struct type *t, int offset);

} // namespace vesk
