#include "sorna/output/relaxation.h"

#include "libquarn/byte_writer.h"
#include "sorna/assembly.h"
#include "sorna/debug/call_frames.h"
#include "sorna/debug/line_table.h"
#include "sorna/expr/resolution.h"

namespace sorna {
namespace {

/// In the first sweeps a negative size may only mean that another section has no addresses yet.
constexpr int forgiving_passes = 2;

[[noreturn]] void report_endless(assembly &as, const segment &section) {
  as_fatal(as, "Infinite loop encountered whilst attempting to compute the addresses of symbols in section %s",
           section.name);
}

/// The padding of an alignment fragment that begins at `address`.
int64_t padding_at(const fragment &frag, uint64_t address) {
  const uint64_t end = address + frag.fr_fix;
  const uint64_t padding = align_up(end, uint64_t{1} << frag.fr_offset) - end;
  return frag.fr_subtype != 0 && padding > frag.fr_subtype ? 0 : static_cast<int64_t>(padding);
}

/// Notices a LEB128 value and an alignment behind it that keep trading a byte, which they would do for ever.
class leb128_guard {
public:
  bool is_armed() const { return awaits_alignment() && (count_ & iteration_mask) >= 2; }

  void note_growth(const fragment &frag, int64_t stretch) {
    const bool trades = frag.fr_type == rs_leb128 || (frag.fr_type == rs_align && awaits_alignment() && stretch == 0);
    count_ = trades ? count_ + trade : 0;
  }
  void end_iteration(int64_t stretch) {
    count_ = stretch == 0 && !awaits_alignment() && count_ >= trade ? count_ + 1 : 0;
  }

private:
  static constexpr uint64_t trade = 16, iteration_mask = trade - 1;

  bool awaits_alignment() const { return count_ & trade; }

  uint64_t count_ = 0;
};

/// One sweep over one section.
class section_relaxer {
public:
  section_relaxer(assembly &as, segment &section, int pass) : as_(as), section_(section), pass_(pass) {}

  /// Says whether another sweep is needed.
  bool relax_segment() {
    const uint64_t count = assign_addresses();
    // Where only alignments vary, the first addresses are already right.
    for (uint64_t budget = count * count; depends_on_symbols_ && iterate();)
      if (--budget == 0) report_endless(as_, section_);

    for (fragment *frag = section_.first_frag; frag; frag = frag->fr_next)
      unsettled_ |= std::exchange(frag->last_fr_address, frag->fr_address) != frag->fr_address;
    return unsettled_;
  }

  bool depends_on_symbols() const { return depends_on_symbols_; }

private:
  /// Gives the number of fragments.
  uint64_t assign_addresses() {
    uint64_t address = 0, count = 0;
    for (fragment *frag = section_.first_frag; frag; frag = frag->fr_next, ++count) {
      frag->fr_address = address;
      address += frag->fr_type == rs_fill ? frag->fill_size() : frag->fr_fix + first_estimate(*frag);
    }
    return count;
  }

  int64_t first_estimate(fragment &frag) {
    if (is_alignment(frag)) return padding_at(frag, frag.fr_address);
    depends_on_symbols_ = true;
    switch (frag.fr_type) {
    // Starting from the least, so as not to settle on a larger size that happens to be stable too.
    case rs_leb128: return frag.fr_offset = 1;
    case rs_cfa: return eh_frame_estimate_size_before_relax(as_, frag);
    case rs_dwarf2dbg: return dwarf2dbg_estimate_size_before_relax(as_, frag);
    default: return 0;
    }
  }

  static bool is_alignment(const fragment &frag) { return frag.fr_type >= rs_align && frag.fr_type <= rs_align_test; }

  /// Says whether anything changed its size.
  bool iterate() {
    bool changed = false;
    stretch_ = 0;
    for (fragment *frag = section_.first_frag; frag; frag = frag->fr_next) {
      const uint64_t was = std::exchange(frag->fr_address, frag->fr_address + stretch_);
      if (const int64_t growth = growth_of(*frag, was); growth != 0) {
        stretch_ += growth;
        changed = true;
        guard_.note_growth(*frag, stretch_);
      }
    }
    guard_.end_iteration(stretch_);
    return changed;
  }

  int64_t growth_of(fragment &frag, uint64_t was) {
    if (is_alignment(frag)) return grow_alignment(frag, was);
    switch (frag.fr_type) {
    case rs_org: return grow_org(frag, was);
    case rs_space: return grow_space(frag, was);
    case rs_leb128: return grow_leb128(frag);
    case rs_cfa: return eh_frame_relax_frag(as_, frag);
    case rs_dwarf2dbg: return dwarf2dbg_relax_frag(as_, frag);
    default: return 0;
    }
  }

  /// The size of the variable part in the last iteration; the next fragment has not been moved yet.
  static int64_t old_size(const fragment &frag, uint64_t was) {
    return static_cast<int64_t>(frag.fr_next->fr_address - was - frag.fr_fix);
  }

  int64_t grow_alignment(fragment &frag, uint64_t was) {
    const int64_t old_padding = padding_at(frag, was), growth = padding_at(frag, frag.fr_address) - old_padding;
    if (growth >= 0 || !guard_.is_armed()) return growth;

    // A whole further unit of padding takes the distance away from the threshold that it keeps crossing.
    const int64_t unit = int64_t{1} << frag.fr_offset;
    fragment &filler = as_.sections.detached_frag(frag.storage);
    filler.start = frag.start + frag.fr_fix;
    filler.fr_var = unit % frag.fr_var == 0 ? frag.fr_var : 1;
    filler.fr_offset = unit / filler.fr_var;
    filler.fr_address = was + frag.fr_fix + old_padding - unit;
    filler.line = frag.line;
    filler.fr_next = std::exchange(frag.fr_next, &filler);
    return growth + unit;
  }

  int64_t grow_org(fragment &frag, uint64_t was) {
    const int64_t target =
        wrapping_add(frag.fr_offset, frag.fr_symbol ? resolve_symbol_value(as_, *frag.fr_symbol) : 0);
    const int64_t size = wrapping_subtract(target, static_cast<int64_t>(frag.fr_address + frag.fr_fix));
    const bool too_large = size > static_cast<int64_t>(max_section_size);
    if (size >= 0 && !too_large) return size - old_size(frag, was);
    if (wait_for_next_pass()) return 0;

    if (too_large)
      as_bad_where(as_, frag.where, "section %s is larger than 4 GiB", section_.name);
    else
      as_bad_where(as_, frag.where, "attempt to move .org backwards");
    frag.fr_offset = old_size(frag, was);
    frag.fr_type = rs_fill;
    return 0;
  }

  int64_t grow_space(fragment &frag, uint64_t was) {
    if (!frag.fr_symbol) return 0;
    const int64_t size = resolve_symbol_value(as_, *frag.fr_symbol);
    if (!frag.fr_symbol->section->is_absolute())
      as_bad_where(as_, frag.where, ".space specifies non-absolute value");
    else if (static_cast<uint64_t>(size) <= max_section_size)
      return size - old_size(frag, was);
    else if (wait_for_next_pass())
      return 0;
    else if (size < 0)
      as_warn_where(as_, frag.where, ".space or .fill with negative value, ignored");
    else
      as_bad_where(as_, frag.where, "section %s is larger than 4 GiB", section_.name);
    frag.fr_symbol = nullptr;
    return -old_size(frag, was);
  }

  int64_t grow_leb128(fragment &frag) {
    const int64_t value = resolve_symbol_value(as_, *frag.fr_symbol);
    const auto size = static_cast<int64_t>(frag.fr_subtype != 0 ? sleb128_size(value) : uleb128_size(value));
    return size - std::exchange(frag.fr_offset, size);
  }

  bool wait_for_next_pass() {
    unsettled_ |= pass_ < forgiving_passes;
    return pass_ < forgiving_passes;
  }

  assembly &as_;
  segment &section_;
  int pass_;
  /// How much the fragments visited in this iteration have grown.
  int64_t stretch_ = 0;
  leb128_guard guard_;
  bool depends_on_symbols_ = false;
  bool unsettled_ = false;
};

void check_alignment_patterns(assembly &as, const segment &section) {
  for (const fragment *frag = section.first_frag; frag; frag = frag->fr_next) {
    if (frag->fr_type != rs_align || frag->fr_var == 1) continue;
    if (const int64_t padding = padding_at(*frag, frag->fr_address); padding % frag->fr_var != 0)
      as_bad_where(as, frag->where, "alignment padding (%lu bytes) not a multiple of %ld", padding, frag->fr_var);
  }
}

} // namespace

void relax_sections(assembly &as) {
  // Sections that feed on each other's sizes may never settle; no honest chain of them is anywhere near this long.
  constexpr int max_passes = 1000;
  std::vector<segment *> varying = as.sections.all();
  for (int pass = 0;; ++pass) {
    const segment *unsettled = nullptr;
    std::erase_if(varying, [&](segment *section) {
      section_relaxer relaxer(as, *section, pass);
      if (relaxer.relax_segment()) unsettled = section;
      return !relaxer.depends_on_symbols();
    });
    if (!unsettled) break;
    if (pass == max_passes) report_endless(as, *unsettled);
  }
  for (const segment *section : as.sections.all()) check_alignment_patterns(as, *section);
}

} // namespace sorna
