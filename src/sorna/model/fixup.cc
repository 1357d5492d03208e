#include "sorna/model/fixup.h"

#include "sorna/assembly.h"
#include "sorna/expr/parser.h"

namespace sorna {

fixup &fix_new(assembly &as, frag_position place, unsigned size, symbol *add_symbol, int64_t offset, bool pcrel,
               orx_reloc_code_real_type code) {
  fixup &fix = as.sections.add_fixup();
  fix.fx_frag = place.frag;
  fix.fx_where = static_cast<uint32_t>(place.offset);
  fix.fx_addsy = add_symbol;
  fix.fx_offset = offset;
  fix.where = as.input.as_where();
  fix.fx_r_type = code;
  fix.fx_size = static_cast<uint8_t>(size);
  fix.fx_pcrel = pcrel;
  return fix;
}

fixup &fix_new_exp(assembly &as, frag_position place, unsigned size, const expression &value, bool pcrel,
                   orx_reloc_code_real_type code) {
  fixup &fix = fix_new(as, place, size, nullptr, 0, pcrel, code);
  switch (value.X_op) {
  case O_absent: break;
  case O_register: as_bad(as, "register value used as expression"); break;
  case O_constant:
  case O_symbol:
  case O_subtract:
    fix.fx_addsy = value.X_add_symbol;
    fix.fx_subsy = value.X_op_symbol;
    fix.fx_offset = value.X_add_number;
    break;
  case O_uminus:
    fix.fx_subsy = value.X_add_symbol;
    fix.fx_offset = value.X_add_number;
    break;
  default: fix.fx_addsy = &make_expr_symbol(as, value);
  }
  return fix;
}

bool generic_force_reloc(const fixup &fix) {
  return is_vtable_code(fix.fx_r_type) || (fix.fx_addsy && fix.fx_addsy->forces_reloc(!fix.fx_subsy));
}

} // namespace sorna
