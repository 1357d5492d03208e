// The names that complete a member of a structure or union after "." or "->".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct type;

/// Appends the fields (through base classes and anonymous unions) and then the methods, last first and without the
/// constructors, whose names begin with PREFIX.
void add_struct_fields(type *t, std::vector<std::string> &output, std::string_view prefix);

} // namespace vesk
