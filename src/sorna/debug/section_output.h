// Small helpers for the sections that the assembler makes up itself.
#pragma once

#include "sorna/assembly.h"
#include "sorna/directives/data.h"

namespace sorna {

inline constexpr unsigned address_size = 4, dwarf_offset_size = 4;

/// Makes the debugging section `name` current.
inline segment &begin_debug_section(assembly &as, std::string_view name) {
  segment &section = as.sections.subseg_new(name);
  section.set_flags(SEC_READONLY | SEC_DEBUGGING);
  return section;
}

inline void emit_address(assembly &as, symbol &label) { emit_expr(as, expression::of(label), address_size); }

/// The offset at which this object's part of `section` will begin.
inline void emit_section_offset(assembly &as, segment &section) {
  emit_expr(as, expression::of(as.sections.section_symbol(section)), dwarf_offset_size);
}

/// Adds the field that says how many bytes follow it, up to where the symbol that it gives is later placed.
inline symbol &emit_length_field(assembly &as) {
  symbol &start = as.symbols.symbol_temp_make(), &end = as.symbols.symbol_temp_make();
  emit_expr(as, expression::difference(end, start), dwarf_offset_size);
  as.symbols.symbol_set_value_now(start);
  return end;
}

} // namespace sorna
