#include "corvel/feyl/dwarf/frame_rules.h"

#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

std::string rule_text(const register_rule &rule) {
  switch (rule.kind) {
  case DW_CFA_same_value: return "s";
  case DW_CFA_offset: return format("c%+d", rule.operand);
  case DW_CFA_val_offset: return format("v%+d", rule.operand);
  case DW_CFA_register: return regname(rule.operand);
  case DW_CFA_expression: return "exp";
  case DW_CFA_val_expression: return "vexp";
  default: return "u";
  }
}

} // namespace

void frame_rules::print_column_names(output_stream &out, uint8_t address_size) const {
  out.print("%-*s CFA      ", 2 * address_size, "   LOC");
  for (const auto &[number, rule] : columns)
    out.print("%-5s ", number == static_cast<uint64_t>(ra) ? "ra     " : regname(number));
  out.put('\n');
}

void frame_rules::print_row(output_stream &out, uint64_t location, uint8_t address_size) const {
  print_dwarf_vma(out, location, address_size);
  out.print("%-8s ", cfa_exp ? "exp" : format("%s%+d", regname(cfa_reg), cfa_offset));
  for (const auto &[number, rule] : columns) out.print("%-5s ", rule_text(rule));
  out.put('\n');
}

} // namespace corvel
