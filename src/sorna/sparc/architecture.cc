/*
 * Decides whether an instruction may be used and how far it raises the architecture level of the
 * output. The options feed `select`, which gathers a limit and a set of capabilities; `begin` has
 * to follow them, because it may still widen that limit. After that, `admit_with_care` takes the
 * rows that the inline `admit` cannot pass at once, raises the current level through `bump` where
 * needed, and reports what the limit or the capabilities rule out.
 */
#include "sorna/sparc/architecture.h"

#include "sorna/messages.h"

#include <bit>

namespace sorna {
namespace {

// Each mask is complete in itself, not an addition to another row. Naming both v9a (0x37) and
// v8plus (0x1f) allows level V9A with 0x3f.
constexpr sparc_arch variants[] = {
    {"v6", SPARC_OPCODE_ARCH_V6, 0},
    {"v7", SPARC_OPCODE_ARCH_V7, 0},
    {"v8", SPARC_OPCODE_ARCH_V8, 0x7},
    {"v8a", SPARC_OPCODE_ARCH_V8, 0x7},
    {"sparc", SPARC_OPCODE_ARCH_V9, 0x1f},
    {"sparcvis", SPARC_OPCODE_ARCH_V9A, 0x37},
    {"sparcvis2", SPARC_OPCODE_ARCH_V9B, 0x77},
    {"sparcfmaf", SPARC_OPCODE_ARCH_V9B, 0x177},
    {"sparcima", SPARC_OPCODE_ARCH_V9B, 0x8177},
    {"sparcvis3", SPARC_OPCODE_ARCH_V9B, 0xd77},
    {"sparcvis3r", SPARC_OPCODE_ARCH_V9B, 0x4d77},
    {"sparc4", SPARC_OPCODE_ARCH_V9B, 0x3ffecdf7},
    {"sparc5", SPARC_OPCODE_ARCH_V9B, 0x7e3ffecdf7},
    {"leon", SPARC_OPCODE_ARCH_LEON, 0x7},
    {"sparclet", SPARC_OPCODE_ARCH_SPARCLET, 0x7},
    {"sparclite", SPARC_OPCODE_ARCH_SPARCLITE, 0x7},
    {"sparc86x", SPARC_OPCODE_ARCH_SPARCLITE, 0x7},
    {"v8plus", SPARC_OPCODE_ARCH_V9, 0x1f},
    {"v8plusa", SPARC_OPCODE_ARCH_V9A, 0x3f},
    {"v8plusb", SPARC_OPCODE_ARCH_V9B, 0x7f},
    {"v8plusc", SPARC_OPCODE_ARCH_V9B, 0xff},
    {"v8plusd", SPARC_OPCODE_ARCH_V9B, 0xdff},
    {"v8pluse", SPARC_OPCODE_ARCH_V9B, 0x3ffe0dff},
    {"v8plusv", SPARC_OPCODE_ARCH_V9B, 0x3ffecdff},
    {"v8plusm", SPARC_OPCODE_ARCH_V9B, 0x3ffecdff},
    {"v9", SPARC_OPCODE_ARCH_V9, 0x17},
    {"v9a", SPARC_OPCODE_ARCH_V9A, 0x37},
    {"v9b", SPARC_OPCODE_ARCH_V9B, 0x77},
    {"v9c", SPARC_OPCODE_ARCH_V9B, 0xf7},
    {"v9d", SPARC_OPCODE_ARCH_V9B, 0xdf7},
    {"v9e", SPARC_OPCODE_ARCH_V9B, 0x3ffe0df7},
    {"v9v", SPARC_OPCODE_ARCH_V9B, 0x3ffecdf7},
    {"v9m", SPARC_OPCODE_ARCH_V9B, 0x7e3ffecdf7},
};

std::string_view name_of(unsigned level) { return sparc_opcode_archs[level].name; }

/// Whether neither level includes the other.
bool levels_conflict(sparc_opcode_arch_val a, sparc_opcode_arch_val b) {
  // With masks 0b011 and 0b111 the common part equals the first, so there is no conflict; 0b011
  // and 0b101 share just 0b001, so there is one.
  const sparc_arch_mask of_a = sparc_opcode_archs[a].supported, of_b = sparc_opcode_archs[b].supported;
  return (of_a & of_b) != of_a && (of_a & of_b) != of_b;
}

} // namespace

std::span<const sparc_arch> sparc_arch_table() { return variants; }

bool architecture_tracker::select(std::string_view name) {
  const auto *variant = std::ranges::find(variants, name, &sparc_arch::name);
  if (variant == std::end(variants)) return false;
  // The first name replaces the built-in limit, which would otherwise act as a floor under it;
  // later names can only raise the result.
  limit_ = requested_ ? std::max(limit_, variant->level) : variant->level;
  hwcap_allowed_ |= sparc_hwcaps(variant->hwcap_allowed);
  requested_ = true;
  return true;
}

void architecture_tracker::begin() {
  // A named variant without bump warnings is a hard limit. Otherwise the limit opens upwards, and
  // with a named variant the warnings start above it.
  if (requested_ && !warn_on_bump_) return;
  if (requested_) warn_after_ = limit_;
  const sparc_opcode_arch_val base = limit_;
  limit_ = SPARC_OPCODE_ARCH_V9B;
  while (limit_ > warn_after_ && levels_conflict(limit_, base)) limit_ = static_cast<sparc_opcode_arch_val>(limit_ - 1);
}

bool architecture_tracker::admit_with_care(const sparc_opcode &row, bool uses_v9_operand, std::string_view statement) {
  hwcap_seen_ |= row.hwcaps;
  sparc_arch_mask needed = row.architecture;
  // A V9 operand rules out the older levels even for a row that exists on them. If no level is
  // left, plain V9 is assumed.
  if (uses_v9_operand) needed &= sparc_v9_levels;
  if (needed == 0) needed = sparc_arch_mask_of(SPARC_OPCODE_ARCH_V9);

  if ((needed & supported_by(current_)) == 0) {
    const sparc_arch_mask reachable = needed & supported_by(limit_);
    if (reachable == 0) {
      report_mismatch(needed, statement);
      return false;
    }
    // The lowest set bit is the smallest sufficient step: with levels 6 and 8 reachable, the level
    // becomes 6.
    bump(static_cast<sparc_opcode_arch_val>(std::countr_zero(reachable)), statement);
    // Only the instruction that raises the level brings its own capability along.
    hwcap_allowed_ |= row.hwcaps;
  }

  const sparc_hwcaps missing = row.hwcaps.without(hwcap_allowed_);
  if (missing)
    as_bad(as_, "Hardware capability \"%s\" not enabled for \"%s\".",
           sparc_hwcap_names[std::countr_zero(missing.bits())], statement);
  return !missing;
}

void architecture_tracker::bump(sparc_opcode_arch_val level, std::string_view statement) {
  // Moving the mark up to the new level keeps later instructions of that level from warning again.
  if (warn_on_bump_ && level > warn_after_) {
    as_warn(as_, "architecture bumped from \"%s\" to \"%s\" on \"%s\"", name_of(current_), name_of(level), statement);
    warn_after_ = level;
  }
  current_ = level;
}

void architecture_tracker::report_mismatch(sparc_arch_mask needed, std::string_view statement) const {
  std::string levels;
  for (unsigned level = 0; level < sparc_opcode_archs.size(); ++level)
    if (needed & sparc_arch_mask_of(level)) format_to(levels, "%s%s", levels.empty() ? "" : "|", name_of(level));
  as_bad(as_, "Architecture mismatch on \"%s\".", statement);
  as_tsktsk(as_, " (Requires %s; requested architecture is %s.)", levels, name_of(limit_));
}

} // namespace sorna
