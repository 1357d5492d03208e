// Section groups: sections that the linker keeps or discards together.
#pragma once

#include "sorna/model/symbol.h"

namespace sorna {

class assembly;

struct section_group {
  /// The section that lists the members.
  segment *section;
  symbol *signature;
};

/// Makes a section for each group, and a signature symbol for each whose name is not among the chosen symbols.
std::vector<section_group> make_section_groups(assembly &as);

/// Ties the groups to their signatures, once the object has its symbol table.
void name_section_groups(const std::vector<section_group> &groups);

} // namespace sorna
