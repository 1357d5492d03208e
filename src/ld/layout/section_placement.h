// Puts input sections into the output sections that the script names, and makes those as they are needed.
#pragma once

#include "ld/script/statements.h"

namespace ld {

class linker;

/// Applies --sort-section to the patterns.
void update_wild_statements(linker &link);

/// Carries out the wild statements in order; the first to select a section gets it. Returns the first output section
/// that asks for common symbols, or null.
lang_output_section_statement_type *map_input_to_output_sections(linker &link);

/// Appends an input section to an output section, unless it is to be discarded or has been placed.
void lang_add_section(linker &link, asection &section, lang_output_section_statement_type &os);

/// Whether a section must get an output section of its own rather than go into `os`, which may be null.
bool unique_section_p(const linker &link, const asection &section, const lang_output_section_statement_type *os);

/// The name of the sections that hold an input's common symbols.
inline constexpr std::string_view common_section_name = "COMMON";

} // namespace ld
