// Lists of directories as the search-path settings hold them: names separated by colons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// The pieces between the colons, empty ones included: "" gives one empty name, "a::b" gives a, "" and b.
std::vector<std::string> dirnames_to_char_ptr_vec(std::string_view list);

/// Appends the pieces of `list` to `names`.
void dirnames_to_char_ptr_vec_append(std::vector<std::string> &names, std::string_view list);

} // namespace vesk
