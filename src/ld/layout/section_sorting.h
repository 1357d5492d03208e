// The order of the sections that one wild statement places.
#pragma once

#include "ld/script/statements.h"

namespace ld {

/// Reorders `matches`, given in link order, as if they arrived one by one: a section whose pattern is sorted goes
/// before the first one that compares greater, and any other to the end. With `by_file`, file names count first.
void sort_matches(std::vector<wild_match> &matches, bool by_file);

} // namespace ld
