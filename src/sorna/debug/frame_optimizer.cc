#include "sorna/debug/frame_optimizer.h"

#include "sorna/assembly.h"
#include "sorna/debug/call_frames.h"
#include "sorna/expr/parser.h"
#include "sorna/model/fixup.h"

namespace sorna {
namespace {

constexpr unsigned word_size = 4;
constexpr uint8_t leb128_more = 0x80, leb128_sign = 0x40;

/// The operands of `opcode`, where they can be followed here: not those of a location, which is as wide as the entry's
/// pointer encoding.
std::optional<dwarf_cfa_operands> operands_of(uint8_t opcode) {
  if (opcode == DW_CFA_set_loc) return std::nullopt;
  return dwarf_cfa_operands_of(opcode);
}

/// Reads the fixed bytes of a subsection that is still growing, from one fragment into the next.
class fragment_reader {
public:
  fragment_reader(const subsection &chain, frag_position start) : chain_(chain), at_(start) {}

  std::optional<uint8_t> byte() {
    if (!find_byte()) return std::nullopt;
    return at_.frag->fr_literal(at_.offset++, 1)[0];
  }

  frag_position position() const { return at_; }

  void skip(unsigned count) {
    while (count-- > 0) byte();
  }

  /// The size of the address that comes next, as its fix-up has it.
  unsigned address_size() {
    find_byte();
    for (const fixup &fix : chain_.fixups)
      if (frag_position{fix.fx_frag, fix.fx_where} == at_) return fix.fx_size;
    return word_size;
  }

private:
  bool find_byte() {
    while (at_.frag != chain_.frch_last && at_.offset >= at_.frag->fr_fix) at_ = {at_.frag->fr_next, 0};
    return at_.frag->start + at_.offset < chain_.used;
  }

  const subsection &chain_;
  frag_position at_;
};

/// The difference that `value` divides by `code_alignment`; null when it is anything else.
symbol *scaled_distance(const expression &value, unsigned code_alignment) {
  if ((value.X_op != O_divide && value.X_op != O_right_shift) || value.X_add_number != 0) return nullptr;
  const expression &scale = value.X_op_symbol->value;
  if (!scale.is_constant() || !value.X_op_symbol->section->is_absolute()) return nullptr;
  const bool is_right = value.X_op == O_divide ? scale.X_add_number == code_alignment
                                               : std::has_single_bit(code_alignment) &&
                                                     scale.X_add_number == std::countr_zero(code_alignment);
  return is_right && value.X_add_symbol->value.X_op == O_subtract ? value.X_add_symbol : nullptr;
}

} // namespace

bool cfa_decoder::take(const expression &value, unsigned size) {
  if (size <= raw_bytes_) {
    raw_bytes_ -= size;
    return true;
  }
  if (!value.is_constant() || size > sizeof(uint64_t)) return false;
  while (size-- > 0)
    if (!take_byte(static_cast<uint8_t>(value.X_add_number >> 8 * size))) return false;
  return true;
}

bool cfa_decoder::take_leb128(const expression &value) {
  // A small number is the same single byte, signed or not.
  if (value.is_constant() && value.X_add_number >= 0 && value.X_add_number < leb128_sign) return take(value, 1);
  if (operands_.empty() || raw_bytes_ != 0 || shift_ != 0) return false;
  if (operands_.front() == dwarf_cfa_operand::block && !value.is_constant()) return false;
  number_ = static_cast<uint64_t>(value.X_add_number);
  end_number();
  return true;
}

bool cfa_decoder::take_byte(uint8_t byte) {
  if (raw_bytes_ != 0) {
    --raw_bytes_;
  } else if (!operands_.empty()) {
    if (shift_ >= 64) return false;
    number_ |= uint64_t{byte & (leb128_more - 1U)} << shift_;
    shift_ += 7;
    if ((byte & leb128_more) == 0) end_number();
  } else if (const auto operands = operands_of(byte)) {
    // Only a sole operand has a width of its own; the others are LEB128 numbers or blocks.
    operands_ = *operands;
    if (!operands_.empty() && dwarf_cfa_operand_size(operands_.front()) != 0) {
      raw_bytes_ = dwarf_cfa_operand_size(operands_.front());
      operands_.pop_front();
    }
  } else {
    return false;
  }
  return true;
}

void cfa_decoder::end_number() {
  if (operands_.front() == dwarf_cfa_operand::block) raw_bytes_ = number_;
  operands_.pop_front();
  number_ = shift_ = 0;
}

unsigned frame_scanner::check(const expression &value, unsigned size) {
  catch_up();
  const unsigned kept = take(value, size);
  expected_size_ = chain_->used + kept;
  return kept;
}

void frame_scanner::note_leb128(const expression &value) {
  catch_up();
  if (state_ != state::idle)
    state_ = state_ == state::in_instructions && decoder_.take_leb128(value) ? state_ : state::lost;
  expected_size_.reset();
}

/// Takes account of what has happened since the last datum.
void frame_scanner::catch_up() {
  const subsection &chain = as_.sections.frchain_now();
  if (state_ != state::idle && size_end_->is_defined()) state_ = state::idle;
  if (state_ != state::idle && (chain_ != &chain || expected_size_.value_or(chain.used) != chain.used))
    state_ = state::lost;
  if (std::exchange(chain_, &chain) != &chain) {
    rigid_end_ = 0;
    if (std::exchange(new_cie_, {}).frag != nullptr) cies_differ_ = true;
  }
}

unsigned frame_scanner::take(const expression &value, unsigned size) {
  switch (state_) {
  case state::idle: take_length(value, size); break;
  case state::saw_size:
    state_ = state::saw_cie_offset;
    if (value.is_constant() && static_cast<uint32_t>(value.X_add_number) == cie_id_) {
      if (new_cie_.frag != nullptr) begin_instructions();
      new_cie_ = as_.sections.here();
      state_ = state::lost;
    }
    break;
  case state::saw_cie_offset: state_ = state::saw_pc_begin; break;
  case state::saw_pc_begin: begin_instructions(); break;
  case state::saw_loc4:
    state_ = state::in_instructions;
    if (!decoder_.take(value, size)) state_ = state::lost;
    return size == word_size ? shorten_advance(value) : size;
  case state::in_instructions:
    if (decoder_.at_opcode() && size == 1 && value.is_constant() && value.X_add_number == DW_CFA_advance_loc4) {
      loc4_ = as_.sections.here();
      state_ = state::saw_loc4;
    }
    if (!decoder_.take(value, size)) state_ = state::lost;
    break;
  case state::lost: break;
  }
  return size;
}

void frame_scanner::take_length(const expression &value, unsigned size) {
  if (size != word_size || chain_->used < rigid_end_) return;
  if (value.is_constant()) {
    rigid_end_ = chain_->used + word_size + static_cast<uint32_t>(value.X_add_number);
  } else if ((value.X_op == O_symbol || value.X_op == O_subtract) && !value.X_add_symbol->is_defined()) {
    size_end_ = value.X_add_symbol;
    state_ = state::saw_size;
  }
}

/// An entry does not show which common entry it belongs to, so all of those must be alike in what matters here.
void frame_scanner::begin_instructions() {
  if (!cie_ && !cies_differ_) {
    const subsection &first = *as_.sections.now_seg().frchainP;
    fragment_reader length(first, {first.frch_root, 0});
    length.skip(word_size);
    cie_ = read_cie(first, length.position());
  }
  if (const frag_position id = std::exchange(new_cie_, {}); id.frag != nullptr && read_cie(*chain_, id) != cie_)
    cies_differ_ = true;

  state_ = cie_ && !cies_differ_ ? state::in_instructions : state::lost;
  // The augmentation data, when there are any, are a length and that many bytes.
  decoder_ = cfa_decoder(cie_ && cie_->has_augmentation_data ? dwarf_cfa_operands(dwarf_cfa_operand::block)
                                                             : dwarf_cfa_operands());
}

unsigned frame_scanner::shorten_advance(const expression &value) {
  if (value.is_constant()) {
    const advance_form form = advance_form::of(static_cast<uint64_t>(value.X_add_number));
    loc4_.frag->fr_literal(loc4_.offset, 1)[0] = form.opcode;
    return form.operand_size;
  }
  const unsigned alignment = cie_->code_alignment;
  symbol *distance = nullptr;
  if (alignment == 1 && value.X_op == O_subtract) distance = &make_expr_symbol(as_, value);
  if (alignment > 1) distance = scaled_distance(value, alignment);
  if (distance == nullptr) return word_size;
  emit_variable_advance(as_, loc4_, *distance, alignment);
  return 0;
}

std::optional<frame_scanner::cie_info> frame_scanner::read_cie(const subsection &chain, frag_position id) const {
  constexpr uint8_t version = 1;
  fragment_reader in(chain, id);
  for (unsigned count = 0; count < word_size; ++count)
    if (in.byte() != static_cast<uint8_t>(cie_id_)) return std::nullopt;
  if (in.byte() != version) return std::nullopt;

  std::string augmentation;
  while (const uint8_t letter = in.byte().value_or(0)) augmentation += static_cast<char>(letter);
  if (augmentation == "eh")
    in.skip(in.address_size());
  else if (!augmentation.empty() && augmentation[0] != 'z')
    return std::nullopt;

  const auto alignment = in.byte();
  if (!alignment) return std::nullopt;
  return cie_info{*alignment & leb128_more ? 0U : *alignment, augmentation.starts_with('z')};
}

frame_optimizer::frame_optimizer(assembly &as) : as_(as), eh_frame_(as, 0), debug_frame_(as, DW_CIE_ID) {}

frame_scanner *frame_optimizer::scanner() {
  if (stopped_ || as_.options.flag_traditional_format) return nullptr;
  const std::string_view name = as_.sections.now_seg().name;
  if (name.starts_with(".eh_frame") && !name.starts_with(".eh_frame_")) return &eh_frame_;
  return name.starts_with(".debug_frame") ? &debug_frame_ : nullptr;
}

unsigned frame_optimizer::check_eh_frame(const expression &value, unsigned size) {
  frame_scanner *const watching = scanner();
  return watching ? watching->check(value, size) : size;
}

void frame_optimizer::note_leb128(const expression &value) {
  if (frame_scanner *const watching = scanner()) watching->note_leb128(value);
}

} // namespace sorna
