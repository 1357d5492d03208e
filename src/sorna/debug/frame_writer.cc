#include "sorna/debug/frame_writer.h"

#include "formats/dwarf/operation_constants.h"
#include "sorna/assembly.h"
#include "sorna/debug/call_frames.h"
#include "sorna/debug/section_output.h"
#include "sorna/directives/data.h"
#include "sorna/expr/parser.h"

#include <map>

namespace sorna {
namespace {

constexpr uint8_t cie_version = 1, fde_encoding = DW_EH_PE_pcrel | DW_EH_PE_sdata4;
constexpr unsigned entry_alignment_power = 2;

unsigned encoding_size(uint8_t encoding) {
  if (encoding == DW_EH_PE_omit) return 0;
  switch (encoding & dwarf_pointer_format_mask & ~DW_EH_PE_signed) {
  case DW_EH_PE_udata2: return sizeof(uint16_t);
  case DW_EH_PE_udata4: return sizeof(uint32_t);
  case DW_EH_PE_udata8: return sizeof(uint64_t);
  default: return address_size;
  }
}

/// What functions must agree in to share a common entry.
struct cie_entry {
  uint32_t return_column;
  bool signal_frame;
  uint8_t per_encoding = DW_EH_PE_omit, lsda_encoding = DW_EH_PE_omit;
  symbol *personality = nullptr;
  int64_t personality_addend = 0;
  /// The function's first instructions, as far as they hold from its very start.
  std::vector<cfi_rule> initial_rules;

  friend auto operator<=>(const cie_entry &, const cie_entry &) = default;
};

class frame_writer {
public:
  frame_writer(assembly &as, frame_section kind)
      : as_(as), out_(as.sections), is_eh_frame_(kind == frame_section::eh_frame) {}

  void write(const fde_entry &function) {
    const auto [cie, is_new] = cies_.try_emplace(cie_of(function));
    if (is_new) cie->second = &write_cie(cie->first, function.personality);
    write_fde(function, *cie->second, cie->first.initial_rules.size());
  }

private:
  cie_entry cie_of(const fde_entry &function) const {
    cie_entry cie{function.return_column, function.signal_frame};
    if (is_eh_frame_) {
      cie.per_encoding = function.personality.encoding;
      cie.lsda_encoding = function.lsda.encoding;
      cie.personality = function.personality.value.X_add_symbol;
      cie.personality_addend = function.personality.value.X_add_number;
    }
    for (const cfi_insn &insn : function.instructions) {
      const auto *const rule = std::get_if<cfi_rule>(&insn);
      if (rule == nullptr || rule->opcode == DW_CFA_remember_state) break;
      cie.initial_rules.push_back(*rule);
    }
    return cie;
  }

  symbol &write_cie(const cie_entry &cie, const encoded_pointer &personality) {
    const bool has_personality = cie.per_encoding != DW_EH_PE_omit, has_lsda = cie.lsda_encoding != DW_EH_PE_omit;
    symbol &start = as_.symbols.symbol_temp_new_now();
    symbol &end = emit_length_field(as_);
    out_.append_number(is_eh_frame_ ? 0 : DW_CIE_ID, dwarf_offset_size);
    byte(cie_version);
    if (is_eh_frame_) out_.append(format("z%s%sR", has_personality ? "P" : "", has_lsda ? "L" : ""));
    if (cie.signal_frame) byte('S');
    byte('\0');
    out_.append_uleb128(cie_code_alignment);
    out_.append_sleb128(cie_data_alignment);
    emit_expr(as_, expression::constant(cie.return_column), 1);

    if (is_eh_frame_) {
      out_.append_uleb128((has_personality ? 1 + encoding_size(cie.per_encoding) : 0) + (has_lsda ? 1 : 0) + 1);
      if (has_personality) {
        byte(cie.per_encoding);
        write_pointer(personality);
      }
      if (has_lsda) byte(cie.lsda_encoding);
      byte(fde_encoding);
    }
    for (const cfi_rule &rule : cie.initial_rules) write_insn(rule);
    end_entry(end);
    return start;
  }

  void write_fde(const fde_entry &function, symbol &cie, size_t shared_count) {
    symbol &end = emit_length_field(as_);
    if (is_eh_frame_) {
      emit_expr(as_, expression::difference(as_.symbols.symbol_temp_new_now(), cie), dwarf_offset_size);
      write_pointer({fde_encoding, expression::of(*function.start_address)});
    } else {
      emit_expr(as_, expression::of(cie), dwarf_offset_size);
      emit_address(as_, *function.start_address);
    }
    emit_expr(as_, expression::difference(*function.end_address, *function.start_address), address_size);
    if (is_eh_frame_) {
      out_.append_uleb128(encoding_size(function.lsda.encoding));
      if (function.lsda.is_present()) write_pointer(function.lsda);
    }

    code_ = function.start_address->section;
    for (const cfi_insn &insn : std::span(function.instructions).subspan(shared_count))
      std::visit([this](const auto &each) { write_insn(each); }, insn);
    end_entry(end);
  }

  void end_entry(symbol &end) {
    out_.frag_align(entry_alignment_power, DW_CFA_nop);
    as_.symbols.symbol_set_value_now(end);
  }

  void write_insn(const cfi_rule &rule) {
    const int64_t factored = rule.operand / cie_data_alignment;
    const bool fits_in_opcode = rule.reg <= dwarf_cfa_operand_mask;
    switch (rule.opcode) {
    case DW_CFA_offset:
      if (factored < 0) {
        with_register(DW_CFA_offset_extended_sf, rule.reg);
        return out_.append_sleb128(factored);
      }
      fits_in_opcode ? byte(DW_CFA_offset | rule.reg) : with_register(DW_CFA_offset_extended, rule.reg);
      return out_.append_uleb128(factored);
    case DW_CFA_restore:
      return fits_in_opcode ? byte(DW_CFA_restore | rule.reg) : with_register(DW_CFA_restore_extended, rule.reg);
    case DW_CFA_def_cfa:
      with_register(rule.operand < 0 ? DW_CFA_def_cfa_sf : DW_CFA_def_cfa, rule.reg);
      return rule.operand < 0 ? out_.append_sleb128(factored) : out_.append_uleb128(rule.operand);
    case DW_CFA_def_cfa_offset:
      byte(rule.operand < 0 ? DW_CFA_def_cfa_offset_sf : DW_CFA_def_cfa_offset);
      return rule.operand < 0 ? out_.append_sleb128(factored) : out_.append_uleb128(rule.operand);
    case DW_CFA_register: with_register(rule.opcode, rule.reg); return out_.append_uleb128(rule.operand);
    case DW_CFA_def_cfa_register:
    case DW_CFA_undefined:
    case DW_CFA_same_value: return with_register(rule.opcode, rule.reg);
    default: return byte(rule.opcode);
    }
  }

  void write_insn(const cfi_advance &advance) {
    if (advance.from.frag == advance.to.frag) {
      const uint64_t delta = (advance.to.offset - advance.from.offset) / cie_code_alignment;
      const advance_form form = advance_form::of(delta);
      byte(form.opcode);
      return out_.append_number(delta, form.operand_size);
    }
    symbol &from = as_.symbols.symbol_temp_new(*code_, advance.from),
           &to = as_.symbols.symbol_temp_new(*code_, advance.to);
    byte(DW_CFA_advance_loc4);
    emit_variable_advance(as_, out_.last_bytes(1), make_expr_symbol(as_, expression::difference(to, from)),
                          cie_code_alignment);
  }

  void write_insn(const cfi_escape &escape) { emit_expr(as_, escape.byte, 1); }

  void write_insn(const cfi_address_rule &rule) {
    const uint8_t encoding = rule.address.encoding;
    with_register(DW_CFA_val_expression, rule.reg);
    if (encoding == DW_EH_PE_absptr) {
      out_.append_uleb128(1 + address_size);
      byte(DW_OP_addr);
    } else {
      out_.append_uleb128(2 + encoding_size(encoding));
      byte(DW_OP_GNU_encoded_addr);
      byte(encoding);
    }
    write_pointer(rule.address);
  }

  void write_pointer(const encoded_pointer &pointer) {
    emit_expr(as_, pointer.value, encoding_size(pointer.encoding),
              pointer.is_pcrel() ? data_form::disp : data_form::plain);
  }

  void with_register(uint8_t opcode, uint32_t reg) {
    byte(opcode);
    out_.append_uleb128(reg);
  }
  void byte(uint32_t value) { out_.frag_append_1_char(static_cast<uint8_t>(value)); }

  assembly &as_;
  section_table &out_;
  bool is_eh_frame_;
  /// The section of the function being written.
  segment *code_ = nullptr;
  /// Where each common entry begins.
  std::map<cie_entry, symbol *> cies_;
};

} // namespace

void write_frame_section(assembly &as, frame_section kind, std::span<const fde_entry> functions) {
  if (kind == frame_section::eh_frame)
    as.sections.subseg_new(".eh_frame").set_flags(SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_DATA);
  else
    begin_debug_section(as, ".debug_frame");
  as.sections.now_seg().record_alignment(entry_alignment_power);

  frame_writer writer(as, kind);
  for (const fde_entry &function : functions) writer.write(function);
}

} // namespace sorna
