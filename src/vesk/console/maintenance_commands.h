// The maintenance commands that need the symbols and the files beneath them: the section listing, the handles, the
// statistics, the demangler and address translation.
#pragma once

#include <string_view>

struct asection;

namespace vesk {

/// Whether the section is listed for the words of "maintenance info sections" (none lists all).
bool section_matches(std::string_view arguments, const asection &section);
/// One line of the listing: addresses, file position, name and flags.
void print_section_info(const asection &section, bool with_index, int index, unsigned address_digits);

void _initialize_maint_info_cmds();

} // namespace vesk
