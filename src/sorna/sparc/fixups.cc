#include "sorna/sparc/fixups.h"

#include "orx/core/operations.h"
#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"
#include "sorna/sparc/fields.h"
#include "sorna/sparc/registers.h"

namespace sorna {
namespace {

using namespace sparc_fields;

uint32_t load_word(byte_view field) { return static_cast<uint32_t>(load_unsigned(field)); }

bool is_plain_datum(orx_reloc_code_real_type code) {
  switch (code) {
  case ORX_RELOC_8:
  case ORX_RELOC_16:
  case ORX_RELOC_32:
  case ORX_RELOC_64:
  case ORX_RELOC_SPARC_UA16:
  case ORX_RELOC_SPARC_UA32:
  case ORX_RELOC_SPARC_UA64: return true;
  default: return false;
  }
}

/// Whether the instruction in a call's delay slot does away with the return address without having looked at it.
bool discards_return_address(uint32_t slot) {
  constexpr uint32_t restore = 0x3d, beyond_plain_arithmetic = 0x28;
  if (op.of(slot) != sparc_format_arithmetic) return false;
  const bool overwrites = (op3.of(slot) & beyond_plain_arithmetic) == 0 && rd.of(slot) == link_register;
  const bool reads = rs1.of(slot) == link_register || (!immediate.of(slot) && rs2.of(slot) == link_register);
  return (op3.of(slot) == restore || overwrites) && !reads;
}

/// Whether `before` only saves the return address and `slot` only puts it back, which a branch makes needless.
bool only_restores_return_address(uint32_t before, uint32_t slot) {
  const uint32_t keeper = rs1.of(slot);
  return keeper != 0 && slot == (sparc_words::or_registers | rd(link_register) | rs1(keeper)) &&
         before == (sparc_words::or_registers | rd(keeper) | rs1(link_register));
}

/// Makes a branch of a finished call that never returns here, so that the processor's return stack stays in step.
void relax_tail_call(const assembly &as, const fixup &fix) {
  const fragment &frag = *fix.fx_frag;
  if (fix.fx_where + 2 * sparc_insn_size > frag.fr_fix) return;
  const byte_span slot_field = frag.fr_literal(fix.fx_where + sparc_insn_size, sparc_insn_size);
  const uint32_t call = load_word(fix.field()), slot = load_word(slot_field);
  if (op.of(call) != sparc_format_call || !discards_return_address(slot)) return;

  const int32_t words = disp30.signed_of(call);
  const auto reaches = [words](sparc_field field) { return field.signed_of(field(words)) == words; };
  if (!reaches(disp22)) return;
  store_unsigned(fix.field(), reaches(disp19) && as.sparc->architecture().reached_v9()
                                  ? sparc_words::branch_always_predicted | disp19(words)
                                  : sparc_words::branch_always | disp22(words));

  if (fix.fx_where >= sparc_insn_size &&
      only_restores_return_address(load_word(frag.fr_literal(fix.fx_where - sparc_insn_size, sparc_insn_size)), slot))
    store_unsigned(slot_field, sparc_words::nop);
}

void apply_to_instruction(assembly &as, const fixup &fix, int64_t value) {
  const auto field = instruction_field(fix.fx_r_type, value, load_word(fix.field()));
  if (!field) return as_bad_where(as, fix.where, "bad or unhandled relocation type: 0x%02x", fix.fx_r_type);
  if (!field->fits)
    as_bad_where(as, fix.where, "relocation overflow");
  else
    check_signed_reading(as, fix.fx_r_type, value, false, fix.where);
  store_unsigned(fix.field(), load_word(fix.field()) | field->bits);
  if (fix.fx_r_type == ORX_RELOC_32_PCREL_S2 && as.sparc->sparc_relax()) relax_tail_call(as, fix);
}

/// Position-independent code reaches data through the global offset table, and that table relative to itself.
orx_reloc_code_real_type position_independent_code(const fixup &fix) {
  const bool names_table = fix.fx_addsy->name == "_GLOBAL_OFFSET_TABLE_";
  switch (fix.fx_r_type) {
  case ORX_RELOC_32_PCREL_S2: return generic_force_reloc(fix) ? ORX_RELOC_SPARC_WPLT30 : fix.fx_r_type;
  case ORX_RELOC_HI22: return names_table ? ORX_RELOC_SPARC_PC22 : ORX_RELOC_SPARC_GOT22;
  case ORX_RELOC_LO10: return names_table ? ORX_RELOC_SPARC_PC10 : ORX_RELOC_SPARC_GOT10;
  case ORX_RELOC_SPARC13: return ORX_RELOC_SPARC_GOT13;
  default: return fix.fx_r_type;
  }
}

orx_reloc_code_real_type unaligned(orx_reloc_code_real_type code) {
  switch (code) {
  case ORX_RELOC_16: return ORX_RELOC_SPARC_UA16;
  case ORX_RELOC_32: return ORX_RELOC_SPARC_UA32;
  case ORX_RELOC_64: return ORX_RELOC_SPARC_UA64;
  default: return code;
  }
}

} // namespace

void check_signed_reading(assembly &as, orx_reloc_code_real_type code, int64_t value, bool decimal,
                          source_position where) {
  const auto read = reread_as_signed(code, value);
  if (!read) return;
  const int64_t number = as_signed_word(value), half = int64_t{1} << (simm13.width - 1);
  if (decimal)
    as_bad_where(as, where, "immediate value %d out of range (not between %d and %d)", number, -half, half - 1);
  else
    as_warn_where(as, where, "immediate value %d (0x%x) is read as %d in a signed %u-bit field", number, number, *read,
                  simm13.width);
}

// Position-independent code counts from here too: a call or branch settled in the assembler would otherwise land a
// word past its target, and one left to the linker carries its own addend.
int64_t md_pcrel_from(const fixup &fix) { return static_cast<int64_t>(fix.address() + fix.fx_size); }

void md_apply_fix(assembly &as, fixup &fix, int64_t value) {
  fix.fx_addnumber = value;
  // A relocation carries its addend itself, so its field stays as it is.
  if (fix.fx_addsy != nullptr) {
    if (is_thread_local(fix.fx_r_type)) as.symbols.set_thread_local(*fix.fx_addsy);
    return;
  }
  if (is_vtable_code(fix.fx_r_type)) return;

  if (is_plain_datum(fix.fx_r_type))
    store_unsigned(fix.field(), static_cast<uint64_t>(value));
  else
    apply_to_instruction(as, fix, value);
  fix.fx_done = !fix.fx_pcrel;
}

bool sparc_fix_needs_symbol(const assembly &as, const fixup &fix) {
  const orx_reloc_code_real_type code = fix.fx_r_type;
  if (is_thread_local(code) || is_vtable_code(code)) return true;
  // The table has a slot for each symbol, not for each place in a section.
  if (code == ORX_RELOC_SPARC_GOTDATA_OP_HIX22 || code == ORX_RELOC_SPARC_GOTDATA_OP_LOX10) return true;
  if (!as.sparc->sparc_pic_code()) return false;
  if (position_independent_code(fix) != code) return true;
  const bool is_local_difference = fix.fx_subsy != nullptr && fix.fx_subsy->section == fix.fx_addsy->section;
  return !fix.fx_pcrel && !is_local_difference && !as.symbols.is_local(*fix.fx_addsy);
}

std::optional<relocation_request> tc_gen_reloc(assembly &as, const segment &section, const fixup &fix) {
  orx_reloc_code_real_type code = as.sparc->sparc_pic_code() ? position_independent_code(fix) : fix.fx_r_type;
  if (section.has(SEC_DEBUGGING)) code = unaligned(code);

  const reloc_howto_type *const howto = orx_reloc_type_lookup(as.output.stdoutput(), code);
  if (howto == nullptr) {
    as_bad_where(as, fix.where, "internal error: can't export reloc type %d (`%s')", fix.fx_r_type,
                 orx_get_reloc_code_name(code).value_or(""));
    return std::nullopt;
  }
  // The linker subtracts the place of a branch or call itself.
  return relocation_request{howto, fix.fx_pcrel ? fix.fx_offset : fix.fx_addnumber};
}

} // namespace sorna
