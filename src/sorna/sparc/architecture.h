// Which level of the instruction set the object is for: the limit that the user sets, and how far the source has gone.
#pragma once

#include "opcodes/opcode_table.h"

#include <span>
#include <string_view>

namespace sorna {

class assembly;

/// A variant that `-A` can name.
struct sparc_arch {
  std::string_view name;
  /// The highest level that it allows.
  sparc_opcode_arch_val level;
  uint64_t hwcap_allowed;
};

std::span<const sparc_arch> sparc_arch_table();

class architecture_tracker {
public:
  explicit architecture_tracker(assembly &as) : as_(as) {}

  /// Allows the variant `name`, besides any that were named before; false when there is none.
  [[nodiscard]] bool select(std::string_view name);
  void warn_on_bump() { warn_on_bump_ = true; }
  /// Settles the limit, once the options are known.
  void begin();

  /// Raises the level as far as `row` needs. False, after an error, when the limit or the capabilities forbid it.
  [[nodiscard]] bool admit(const sparc_opcode &row, bool uses_v9_operand, std::string_view statement) {
    const bool is_routine = !row.hwcaps && !uses_v9_operand && (row.architecture & supported_by(current_));
    return is_routine || admit_with_care(row, uses_v9_operand, statement);
  }

  sparc_opcode_arch_val current_architecture() const { return current_; }
  bool reached_v9() const { return current_ >= SPARC_OPCODE_ARCH_V9; }
  bool allows_v9() const { return limit_ >= SPARC_OPCODE_ARCH_V9; }
  /// The capabilities of all the instructions so far.
  sparc_hwcaps hwcap_seen() const { return hwcap_seen_; }

private:
  static constexpr sparc_arch_mask supported_by(sparc_opcode_arch_val level) {
    return sparc_opcode_archs[level].supported;
  }

  bool admit_with_care(const sparc_opcode &row, bool uses_v9_operand, std::string_view statement);
  void bump(sparc_opcode_arch_val level, std::string_view statement);
  void report_mismatch(sparc_arch_mask needed, std::string_view statement) const;

  assembly &as_;
  sparc_opcode_arch_val current_ = SPARC_OPCODE_ARCH_V6;
  sparc_opcode_arch_val limit_ = SPARC_OPCODE_ARCH_SPARCLITE;
  sparc_opcode_arch_val warn_after_ = SPARC_OPCODE_ARCH_V6;
  sparc_hwcaps hwcap_allowed_, hwcap_seen_;
  bool requested_ = false;
  bool warn_on_bump_ = false;
};

} // namespace sorna
