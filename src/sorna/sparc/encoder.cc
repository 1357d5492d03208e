/*
 * Turns a SPARC statement into words of the current section and marks the object with what the
 * source has used. `md_assemble` looks up the rows of the mnemonic, lets the operand parser choose
 * one, has the architecture tracker admit it, and passes the result to `output_insn` or, for the
 * set family, to `expand_set`. The flags and the word of the last instruction are kept between
 * statements, because `guard_float_branch` judges a branch by what precedes it. Once all
 * statements are read, the level and the capabilities reached go into the machine number, the
 * attributes and the header flags.
 */
#include "sorna/sparc/encoder.h"

#include "formats/elf/sparc.h"
#include "libquarn/ascii.h"
#include "orx/core/operations.h"
#include "orx/elf/file_data.h"
#include "sorna/assembly.h"
#include "sorna/debug/line_table.h"
#include "sorna/sparc/fields.h"
#include "sorna/sparc/fixups.h"
#include "sorna/sparc/operand_parser.h"
#include "sorna/sparc/synthetic.h"

namespace sorna {
namespace {

/// The mnemonics that work on the object's natural word, whatever its size.
constexpr std::pair<std::string_view, std::string_view> native_op_table[] = {
    {"ldn", "ld"},   {"ldna", "lda"}, {"stn", "st"},   {"stna", "sta"},   {"slln", "sll"},
    {"srln", "srl"}, {"sran", "sra"}, {"casn", "cas"}, {"casna", "casa"}, {"clrn", "clr"},
};

// The real table comes first, so an alias counts only when no row has its name. `ldn` ends up with
// the rows of `ld`; an unknown mnemonic gives an empty span.
std::span<const sparc_opcode> forms_of(std::string_view mnemonic) {
  if (const auto rows = sparc_opcode_lookup(mnemonic); !rows.empty()) return rows;
  for (const auto &[native, meaning] : native_op_table)
    if (native == mnemonic) return sparc_opcode_lookup(meaning);
  return {};
}

bool is_set(const sparc_opcode &row) { return row.args.view().starts_with('S'); }

/// Whether an operand was left empty, as a macro argument that is not given leaves it. It is customary to write `unimp`
/// or `flush` with none at all, but a jump needs its target.
bool lacks_value(const sparc_opcode &row, const sparc_it &insn, bool has_operands) {
  // Without a relocation or a set form, no expression was expected, so an absent one is no
  // omission.
  if (insn.exp.X_op != O_absent || (insn.reloc == ORX_RELOC_NONE && !is_set(row))) return false;
  return has_operands || row.flags.any(SPARC_F_DELAYED);
}

unsigned long machine_for(sparc_opcode_arch_val level) {
  // The V9 levels map to the v8plus machines, since the output is 32-bit ELF. All levels not
  // listed count as plain SPARC.
  switch (level) {
  case SPARC_OPCODE_ARCH_SPARCLET: return orx_mach_sparc_sparclet;
  case SPARC_OPCODE_ARCH_V9: return orx_mach_sparc_v8plus;
  case SPARC_OPCODE_ARCH_V9A: return orx_mach_sparc_v8plusa;
  case SPARC_OPCODE_ARCH_V9B: return orx_mach_sparc_v8plusb;
  default: return orx_mach_sparc;
  }
}

} // namespace

void sparc_encoder::md_assemble(std::string_view statement) {
  cursor in = as_.in.over(statement);
  const std::string_view mnemonic =
      in.take_while([](char c) { return ascii::is_lower(c) || ascii::is_digit(c) || c == '_'; });
  // A comma may follow directly and is left for the operands, as in `ba,a`; a blank is consumed.
  // Anything else right after the mnemonic, such as `ld[`, makes the whole statement unknown.
  if (mnemonic.empty() || !ascii::is_lower(mnemonic[0]) || !(in.accept(' ') || in.at_end() || in.peek() == ','))
    return as_bad(as_, "Unknown opcode: `%s'", statement);
  const auto rows = forms_of(mnemonic);
  if (rows.empty()) return as_bad(as_, "Unknown opcode: `%s'", mnemonic);

  // This may insert an instruction, and "." in the operands must mean the branch itself.
  const sparc_opcode &first = rows.front();
  if (first.flags.any(SPARC_F_FLOAT_BRANCH)) guard_float_branch();

  operand_parser parser(as_, architecture_, in);
  const sparc_opcode *const row = parser.match(rows);
  // This is a reference into the parser, so replacing the instruction below changes what is put
  // out.
  sparc_it &insn = parser.insn();
  // A faulty statement keeps its room, so that the addresses in later messages and in the listing are right.
  if (row == nullptr || !architecture_.admit(*row, parser.uses_v9_operand(), statement))
    insn = {.exp = insn.exp.is_constant() ? insn.exp : expression{}};
  else if (lacks_value(*row, insn, !in.at_end()))
    as_warn(as_, "zero assumed for missing expression");

  // The first row is used because `row` may be null here.
  if (is_set(first))
    expand_set(as_, first.name, insn);
  else
    output_insn(insn);
  // Stored after the output, for a faulty statement too, so that the next statement is compared
  // with this one and not with an inserted no-op.
  last_flags_ = first.flags;
}

void sparc_encoder::guard_float_branch() {
  // An annulled branch such as `ba,a` does not count as having a delay slot here, so a
  // floating-point branch may follow it without a warning.
  const bool may_annul = last_flags_.any(SPARC_F_UNCOND_BRANCH | SPARC_F_COND_BRANCH | SPARC_F_FLOAT_BRANCH);
  if (last_flags_.any(SPARC_F_DELAYED) && !(may_annul && sparc_fields::annul.of(last_opcode_)))
    as_warn(as_, "FP branch in delay slot");

  // Before V9, the condition codes are not ready for the very next instruction.
  if (last_flags_.any(SPARC_F_FLOAT) && !architecture_.allows_v9()) {
    output_insn({.opcode = sparc_words::nop});
    as_warn(as_, "FP branch preceded by FP instruction; NOP inserted");
  }
}

void sparc_encoder::output_insn(const sparc_it &insn) {
  uint32_t word = insn.opcode;
  bool needs_fixup = insn.reloc != ORX_RELOC_NONE;
  // A constant that fits its field is merged into the word now. A relative one has to wait for the
  // address of the instruction, and one that does not fit is left to the fix-up as well.
  if (needs_fixup && insn.exp.is_constant() && !insn.pcrel) {
    const auto field = instruction_field(insn.reloc, insn.exp.X_add_number, word);
    needs_fixup = !field || !field->fits;
    if (!needs_fixup) {
      word |= field->bits;
      check_signed_reading(as_, insn.reloc, insn.exp.X_add_number, insn.decimal);
    }
  }

  as_.sections.append_number(word, sparc_insn_size);
  if (needs_fixup) {
    // The fix-up refers to the bytes just added, so the word must be appended first.
    const frag_position place = as_.sections.last_bytes(sparc_insn_size);
    fix_new_exp(as_, place, sparc_insn_size, insn.exp, insn.pcrel, insn.reloc).fx_no_overflow = true;
  }
  last_opcode_ = word;
  if (as_.lines->wants_instructions()) as_.lines->dwarf2_emit_insn(sparc_insn_size);
}

void sparc_encoder::sparc_md_end() {
  orx &output = as_.output.stdoutput();
  // The machine follows the level that the instructions reached, not the limit that the options
  // allow.
  as_assert(as_, orx_set_arch_mach(output, orx_arch_sparc, machine_for(architecture_.current_architecture())));

  const uint64_t seen = architecture_.hwcap_seen().bits();
  elf_object_attributes &attributes = elf_tdata(output).attributes;
  // The 64 capability bits are split over two attributes, and an empty half is left out:
  // 0x500000020 gives 0x20 and 5.
  if (const auto low = static_cast<uint32_t>(seen)) attributes.add_int(Tag_GNU_Sparc_HWCAPS, low);
  if (const auto high = static_cast<uint32_t>(seen >> 32)) attributes.add_int(Tag_GNU_Sparc_HWCAPS2, high);
}

void sparc_encoder::sparc_elf_final_processing() {
  const sparc_opcode_arch_val level = architecture_.current_architecture();
  auto &flags = elf_elfheader(as_.output.stdoutput()).e_flags;
  // The flags add up: V9B sets all three, V9 just the first, and lower levels none.
  if (level >= SPARC_OPCODE_ARCH_V9) flags |= EF_SPARC_32PLUS;
  if (level >= SPARC_OPCODE_ARCH_V9A) flags |= EF_SPARC_SUN_US1;
  if (level >= SPARC_OPCODE_ARCH_V9B) flags |= EF_SPARC_SUN_US3;
}

} // namespace sorna
