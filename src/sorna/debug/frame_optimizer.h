// Shortens the advances in frame sections that are written out with data directives.
#pragma once

#include "formats/dwarf/frame_operands.h"
#include "sorna/expr/expression.h"
#include "sorna/model/segment.h"

#include <optional>

namespace sorna {

class assembly;

/// Follows call-frame instructions through the data that make them up, to tell opcodes from operands.
class cfa_decoder {
public:
  /// `operands` are those that come before the first opcode.
  explicit cfa_decoder(dwarf_cfa_operands operands = {}) : operands_(operands) {}

  bool at_opcode() const { return operands_.empty() && raw_bytes_ == 0; }

  /// These take a datum, and say whether it is still known where the instructions begin.
  [[nodiscard]] bool take(const expression &value, unsigned size);
  [[nodiscard]] bool take_leb128(const expression &value);

private:
  bool take_byte(uint8_t byte);
  void end_number();

  /// What the current instruction still lacks.
  dwarf_cfa_operands operands_;
  /// What is left of an operand whose size is known.
  uint64_t raw_bytes_ = 0;
  /// The part of a LEB128 operand that has been seen.
  uint64_t number_ = 0;
  unsigned shift_ = 0;
};

/// Watches the entries of one kind of frame section. At anything that it does not understand, it leaves the rest of the
/// entry as it is written.
class frame_scanner {
public:
  frame_scanner(assembly &as, uint32_t cie_id) : as_(as), cie_id_(cie_id) {}

  unsigned check(const expression &value, unsigned size);
  void note_leb128(const expression &value);

private:
  enum class state { idle, saw_size, saw_cie_offset, saw_pc_begin, in_instructions, saw_loc4, lost };
  struct cie_info {
    /// 0 when it takes more than a byte.
    unsigned code_alignment;
    bool has_augmentation_data;

    friend bool operator==(const cie_info &, const cie_info &) = default;
  };

  void catch_up();
  unsigned take(const expression &value, unsigned size);
  void take_length(const expression &value, unsigned size);
  void begin_instructions();
  unsigned shorten_advance(const expression &value);
  std::optional<cie_info> read_cie(const subsection &chain, frag_position id) const;

  assembly &as_;
  uint32_t cie_id_;
  state state_ = state::idle;
  /// Marks the end of the current entry.
  const symbol *size_end_ = nullptr;
  /// The subsection being watched, and how many bytes it will have if none are added behind our back.
  const subsection *chain_ = nullptr;
  std::optional<size_t> expected_size_;
  /// Where an entry whose length is a plain number ends. Nothing in it can be shortened.
  size_t rigid_end_ = 0;

  std::optional<cie_info> cie_;
  /// The id field of a later common entry, which is yet to be compared with the first.
  frag_position new_cie_;
  bool cies_differ_ = false;
  cfa_decoder decoder_;
  frag_position loc4_;
};

class frame_optimizer {
public:
  explicit frame_optimizer(assembly &as);

  /// Sees each integer datum before it is added, and says how many bytes it is to take: 0 when it has been dealt with.
  unsigned check_eh_frame(const expression &value, unsigned size);
  /// Sees each LEB128 datum before it is added.
  void note_leb128(const expression &value);
  /// What follows is the assembler's own, and as short as it can be.
  void stop() { stopped_ = true; }

private:
  frame_scanner *scanner();

  assembly &as_;
  frame_scanner eh_frame_, debug_frame_;
  bool stopped_ = false;
};

} // namespace sorna
