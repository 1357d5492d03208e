// Small helpers for the sections that the assembler makes up itself.
#pragma once

#include <string_view>

namespace sorna {

class assembly;
struct segment;
struct symbol;

inline constexpr unsigned address_size = 4, dwarf_offset_size = 4;

/// Makes the debugging section `name` current.
segment &begin_debug_section(assembly &as, std::string_view name);

void emit_address(assembly &as, symbol &label);

/// The offset at which this object's part of `section` will begin.
void emit_section_offset(assembly &as, segment &section);

/// Adds the field that says how many bytes follow it, up to where the symbol that it gives is later placed.
symbol &emit_length_field(assembly &as);

} // namespace sorna
