// Arrays and strings that exist only in the debugger, and their move into the program's memory when they need an
// address; the decay of arrays and functions to pointers; functions of the program found by name.
#pragma once

#include "vesk/values/value.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

class objfile;
struct type;

/// The first index of the strings and repeated values the debugger makes: the current language's, 0 without one.
int string_lower_bound();
value_ref_ptr value_array(int64_t low, int64_t high, std::span<value *const> elements);
/// An array of characters holding exactly the bytes; no terminator is added.
value_ref_ptr value_cstring(const uint8_t *bytes, size_t length, struct type *char_type);
value_ref_ptr value_string(const uint8_t *bytes, size_t length, struct type *char_type);
bool value_must_coerce_to_target(value &v);
value_ref_ptr value_coerce_to_target(value &v);
value_ref_ptr value_coerce_array(value &v);
value_ref_ptr value_coerce_function(value &v);
value_ref_ptr find_function_in_inferior(std::string_view name, objfile **found_in);
value_ref_ptr value_allocate_space_in_inferior(int length);

} // namespace vesk
