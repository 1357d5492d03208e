// The sections of the object, which of them is current, and the fragment that bytes are going into.
#pragma once

#include "libquarn/objalloc.h"
#include "sorna/model/name_table.h"
#include "sorna/model/segment.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace sorna {

class assembly;

/// No section of a 32-bit object can be larger.
inline constexpr uint64_t max_section_size = 0xffffffff;

class section_table {
public:
  explicit section_table(assembly &as);

  /// Makes `.text`, `.data` and `.bss` in the output, which must be open, and starts in `.text`.
  void begin();

  /// The ordinary sections in the order of their making.
  const std::vector<segment *> &all() const { return all_; }
  segment &text_section() const { return *all_[0]; }
  segment &data_section() const { return *all_[1]; }
  segment &bss_section() const { return *all_[2]; }

  /// The first section of that name, whatever its group; or null.
  segment *find(std::string_view name) const;
  /// The section of that name in that group, or in none; `first` is what `find` gives for the name.
  segment *find_in_group(std::string_view name, std::optional<std::string_view> group, segment *first) const;

  /// The current section if it has that name, else the first that has, else a new one.
  segment &subseg_get(std::string_view name);
  /// These make a subsection current: of the section that `subseg_get` gives, of a new section, or of a given one.
  segment &subseg_new(std::string_view name, int number = 0);
  segment &subseg_force_new(std::string_view name, std::optional<std::string_view> group = std::nullopt) {
    return subseg_force_new(name, group, find(name) != nullptr);
  }
  /// The same, for a caller that knows whether a section of that name exists.
  segment &subseg_force_new(std::string_view name, std::optional<std::string_view> group, bool is_name_taken);
  void subseg_set(segment &section, int number);
  void subseg_set(section_choice choice) { subseg_set(*choice.section, choice.subsection); }

  segment &now_seg() const { return *now_seg_; }
  int now_subseg() const { return frchain_now_->number; }
  section_choice now() const { return {now_seg_, now_subseg()}; }
  subsection &frchain_now() const { return *frchain_now_; }
  fragment &frag_now() const { return *frchain_now_->frch_last; }
  /// The offset of the next byte in the current fragment, or in the absolute section.
  uint64_t frag_now_fix() const {
    return now_seg_->is_absolute() ? abs_section_offset : frchain_now_->used - frag_now().start;
  }
  frag_position here() const { return {&frag_now(), frag_now_fix()}; }
  /// How far the next byte lies from the start of its section, when nothing before it can change in size. Only the
  /// first subsection can know.
  std::optional<uint64_t> fixed_section_offset() const;
  /// Whether the next byte is known to lie at a multiple of 2^`power`, with the section aligned to that, so that an
  /// alignment needs no fragment. The section remembers it, to pad what may come to precede the place.
  bool skip_known_alignment(unsigned power);
  /// Closes the current fragment as a plain fill of its bytes, the last of its subsection.
  void end_frag() {
    fragment &frag = frag_now();
    frag.fr_fix = frag_now_fix();
    frag.frag_wane();
  }

  /// Adds `size` zero bytes to the current fragment, for the caller to fill before it adds any more.
  byte_span frag_more(size_t size) {
    if (now_seg_->is_absolute() || mri_common_symbol) leave_dataless_section();
    return extend(size);
  }
  /// The place of the `size` bytes that were added last.
  frag_position last_bytes(size_t size) const { return {&frag_now(), frag_now_fix() - size}; }

  void frag_append_1_char(uint8_t byte) { frag_more(1)[0] = byte; }
  void append(byte_view bytes) { std::ranges::copy(bytes, frag_more(bytes.size()).begin()); }
  void append(std::string_view text) { append(as_byte_view(text)); }
  /// The low `size` bytes of `value`, in the target's order.
  void append_number(uint64_t value, size_t size) { store_unsigned(frag_more(size), value); }
  void append_uleb128(uint64_t value);
  void append_sleb128(int64_t value);

  /// Closes the current fragment with a variable part, and begins another. Gives the `max_chars` zero bytes that are
  /// reserved for that part.
  byte_span frag_var(size_t max_chars, const frag_variant &variant);
  /// Closes the current fragment as it is, and begins another.
  void frag_new() { frag_var(0, {.fr_type = rs_fill}); }

  /// These pad to a multiple of 2^`power`, unless that takes more than a non-zero `max` bytes.
  void frag_align(unsigned power, uint8_t fill = 0, uint32_t max = 0);
  void frag_align_pattern(unsigned power, byte_view pattern, uint32_t max);
  void frag_align_code(unsigned power, uint32_t max);

  /// A fill fragment in no subsection, with `bytes` as its storage.
  fragment &detached_frag(byte_vector *bytes = nullptr);

  /// A blank fix-up at the end of the current subsection's.
  fixup &add_fixup();
  /// Gives back the fix-ups once they have become relocations or values. Only their number is kept.
  void release_fixups();

  symbol &section_symbol(segment &section) { return section.sym ? *section.sym : make_section_symbol(section); }
  /// For a caller that has looked the section's name up already, and found `named`, or nothing.
  symbol &section_symbol(segment &section, symbol *named) {
    return section.sym ? *section.sym : make_section_symbol(section, named);
  }

  /// Gives back the fragments, the fix-ups and the bytes, once the object has been given all of them. Nothing may look
  /// at them afterwards, and no section may be made current again.
  void release_fragments();

  segment absolute_section{.name = "*ABS*", .kind = segment_kind::absolute};
  segment undefined_section{.name = "*UND*", .kind = segment_kind::undefined};
  segment common_section{.name = "*COM*", .kind = segment_kind::common};
  segment reg_section{.name = "*SORNA `reg' section*", .kind = segment_kind::registers};
  segment expr_section{.name = "*SORNA `expr' section*", .kind = segment_kind::expressions};

  /// What symbols that are no labels are relative to. One on the second may be redefined.
  fragment zero_address_frag, predefined_address_frag;

  /// The location counter of the absolute section, which has no bytes.
  uint64_t abs_section_offset = 0;
  /// The open common block of MRI mode, which space directives enlarge.
  symbol *mri_common_symbol = nullptr;
  /// What new fragments are tied to. The listing keeps it up to date.
  listing_line *current_listing_line = nullptr;

private:
  struct grouped_name {
    std::string_view name;
    std::optional<std::string_view> group;

    friend bool operator==(const grouped_name &, const grouped_name &) = default;
  };
  struct grouped_name_hash {
    size_t operator()(const grouped_name &key) const;
  };

  byte_span extend(size_t size) {
    subsection &chain = *frchain_now_;
    if (size > chain.bytes.size() - chain.used) frag_grow(size);
    chain.used += size;
    return {chain.bytes.data() + chain.used - size, size};
  }
  void frag_grow(size_t size);
  void leave_dataless_section();
  fragment &begin_frag(subsection &chain);
  segment &make_section(std::string_view name, std::optional<std::string_view> group, bool is_name_taken);
  symbol &make_section_symbol(segment &section);
  symbol &make_section_symbol(segment &section, symbol *named);

  assembly &as_;
  /// Each kind lies together, so that walks over them run through memory in order.
  objalloc frag_records_, fixup_records_;
  /// Their bytes are vectors, which a deque gives back without a record of its own for each.
  std::deque<subsection> subsection_records_;
  std::vector<segment *> all_;
  /// The first section of each name. The object file's own index of names is never built for them.
  name_table<segment> first_of_name_;
  /// The sections that the name alone does not find: members of groups, and later ones of a name that is taken.
  std::unordered_map<grouped_name, segment *, grouped_name_hash> namesakes_;
  segment *now_seg_ = nullptr;
  subsection *frchain_now_ = nullptr;
};

} // namespace sorna
