#include "sorna/debug/section_output.h"

#include "sorna/assembly.h"
#include "sorna/directives/data.h"

namespace sorna {

segment &begin_debug_section(assembly &as, std::string_view name) {
  segment &section = as.sections.subseg_new(name);
  section.set_flags(SEC_READONLY | SEC_DEBUGGING);
  return section;
}

void emit_address(assembly &as, symbol &label) { emit_expr(as, expression::of(label), address_size); }

void emit_section_offset(assembly &as, segment &section) {
  emit_expr(as, expression::of(as.sections.section_symbol(section)), dwarf_offset_size);
}

symbol &emit_length_field(assembly &as) {
  symbol &start = as.symbols.symbol_temp_make(), &end = as.symbols.symbol_temp_make();
  emit_expr(as, expression::difference(end, start), dwarf_offset_size);
  as.symbols.symbol_set_value_now(start);
  return end;
}

} // namespace sorna
