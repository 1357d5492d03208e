#include "sorna/model/section_table.h"

#include "libquarn/byte_writer.h"
#include "orx/core/error.h"
#include "sorna/assembly.h"
#include "sorna/model/fixup.h"

namespace sorna {

bool segment::seg_not_empty_p() const {
  for (const subsection &chain : subsections()) {
    if (chain.used != chain.frch_last->start) return true;
    for (const fragment *frag = chain.frch_root; frag; frag = frag->fr_next)
      if (frag->fr_fix != 0) return true;
  }
  return false;
}

subsection &segment::last_subsection() const {
  subsection *last = frchainP;
  while (last->frch_next) last = last->frch_next;
  return *last;
}

size_t section_table::grouped_name_hash::operator()(const grouped_name &key) const {
  return hash_name(key.name) + (key.group ? hash_name(*key.group) * 3 : 0);
}

section_table::section_table(assembly &as) : as_(as) {
  absolute_section.orx_section = orx_abs_section_ptr;
  undefined_section.orx_section = orx_und_section_ptr;
  common_section.orx_section = orx_com_section_ptr;
  zero_address_frag.frag_wane();
  predefined_address_frag.frag_wane();
}

void section_table::begin() {
  subseg_force_new(".text").set_flags(SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_CODE | SEC_READONLY);
  subseg_force_new(".data").set_flags(SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_DATA);
  subseg_force_new(".bss").set_flags(SEC_ALLOC);
  bss_section().bss = true;
  for (segment *section : all_) as_.symbols.symbol_table_insert(section_symbol(*section));
  subseg_set(text_section(), 0);
}

// ---- Sections.

segment *section_table::find(std::string_view name) const { return first_of_name_.find(name); }

segment *section_table::find_in_group(std::string_view name, std::optional<std::string_view> group,
                                      segment *first) const {
  if (!first) return nullptr;
  if (!group && !first->group_name) return first;
  const auto found = namesakes_.find({name, group});
  return found == namesakes_.end() ? nullptr : found->second;
}

segment &section_table::make_section(std::string_view name, std::optional<std::string_view> group, bool is_name_taken) {
  segment &section = *as_.notes.make<segment>();
  section.name = as_.notes.copy(name);
  if (group) section.group_name = as_.notes.copy(*group);
  if (group || is_name_taken) namesakes_.try_emplace({section.name, section.group_name}, &section);
  first_of_name_.insert(section);

  section.orx_section = orx_make_section_anyway(as_.output.stdoutput(), section.name);
  if (!section.orx_section) as_fatal(as_, "can't create section %s: %s", name, orx_errmsg());
  section.orx_section->output_section = section.orx_section;
  section.orx_section->userdata = &section;
  all_.push_back(&section);
  return section;
}

segment &section_table::subseg_get(std::string_view name) {
  if (now_seg_->is_ordinary() && now_seg_->name == name) return *now_seg_;
  segment *known = find(name);
  return known ? *known : make_section(name, std::nullopt, false);
}

segment &section_table::subseg_new(std::string_view name, int number) {
  subseg_set(subseg_get(name), number);
  return *now_seg_;
}

segment &section_table::subseg_force_new(std::string_view name, std::optional<std::string_view> group,
                                         bool is_name_taken) {
  subseg_set(make_section(name, group, is_name_taken), 0);
  return *now_seg_;
}

void section_table::subseg_set(segment &section, int number) {
  mri_common_symbol = nullptr;
  const bool is_current = now_seg_ == &section && frchain_now_->number == number;
  now_seg_ = &section;
  if (is_current) return;
  // Sections have few subsections, and most have one.
  subsection **link = &section.frchainP;
  while (*link && (*link)->number < number) link = &(*link)->frch_next;
  if (!*link || (*link)->number != number) {
    subsection &made = subsection_records_.emplace_back();
    made.number = number;
    made.frch_next = std::exchange(*link, &made);
    made.frch_root = &begin_frag(made);
  }
  frchain_now_ = *link;
}

symbol &section_table::make_section_symbol(segment &section) {
  return make_section_symbol(section, as_.symbols.symbol_find(section.name));
}

symbol &section_table::make_section_symbol(segment &section, symbol *named) {
  symbol_table &symbols = as_.symbols;
  // What has so far only been referred to by the section's name turns out to be the section.
  if (named && !named->is_defined() && !named->is_equated())
    symbols.local_symbol_convert(*named).place(section, symbols.fixed_value());
  else
    named = &symbols.symbol_new_lasting(section.name, section, symbols.fixed_value());
  named->flags = BSF_SECTION_SYM | BSF_LOCAL;
  section.sym = named;
  return *named;
}

fixup &section_table::add_fixup() {
  fixup &fix = *fixup_records_.make<fixup>();
  frchain_now_->fixups.push_back(fix);
  return fix;
}

void section_table::release_fixups() {
  for (segment *section : all_) {
    section->fixups.release();
    for (subsection &chain : section->subsections()) chain.fixups.release();
  }
  for (segment *section : {&absolute_section, &undefined_section, &common_section, &reg_section, &expr_section})
    for (subsection &chain : section->subsections()) chain.fixups.release();
  fixup_records_.objalloc_free();
}

void section_table::release_fragments() {
  release_fixups();
  for (segment *section : all_) {
    section->frchainP = nullptr;
    section->first_frag = nullptr;
    section->stab_header = {};
  }
  for (segment *section : {&absolute_section, &undefined_section, &common_section, &reg_section, &expr_section})
    section->frchainP = nullptr;
  now_seg_ = nullptr;
  frchain_now_ = nullptr;
  frag_records_.objalloc_free();
  subsection_records_ = {};
}

// ---- Fragments.

fragment &section_table::detached_frag(byte_vector *bytes) {
  fragment &frag = *frag_records_.make<fragment>();
  frag.fr_type = rs_fill;
  frag.storage = bytes;
  frag.line = current_listing_line;
  return frag;
}

fragment &section_table::begin_frag(subsection &chain) {
  fragment &frag = detached_frag(&chain.bytes);
  frag.fr_type = rs_dummy;
  frag.start = chain.used;
  chain.frch_last = &frag;
  return frag;
}

void section_table::frag_grow(size_t size) {
  constexpr size_t least_size = 64, most_spare = size_t{64} * 1024;
  subsection &chain = *frchain_now_;
  if (size > max_section_size || chain.used > max_section_size) as_fatal(as_, "can't extend frag %lu chars", size);
  // The vector's capacity doubles by itself; memory is only touched a little ahead of its use.
  chain.bytes.resize(chain.used + size + std::clamp(chain.used, least_size, most_spare));
}

void section_table::leave_dataless_section() {
  if (now_seg_->is_absolute()) {
    as_bad(as_, "attempt to allocate data in absolute section");
    subseg_set(text_section(), 0);
  } else {
    as_bad(as_, "attempt to allocate data in common section");
    mri_common_symbol = nullptr;
  }
}

void section_table::append_uleb128(uint64_t value) { output_leb128(frag_more(uleb128_size(value)), value, false); }

void section_table::append_sleb128(int64_t value) {
  output_leb128(frag_more(sleb128_size(value)), static_cast<uint64_t>(value), true);
}

byte_span section_table::frag_var(size_t max_chars, const frag_variant &variant) {
  if (now_seg_->is_absolute() && max_chars != 0) leave_dataless_section();
  fragment &closed = frag_now();
  static_cast<frag_variant &>(closed) = variant;
  closed.fr_fix = frchain_now_->used - closed.start;
  closed.where = as_.input.as_where();
  const byte_span reserved = extend(max_chars);

  fragment &next = begin_frag(*frchain_now_);
  closed.fr_next = &next;
  if (closed.fr_type == rs_fill) {
    next.anchor = closed.anchor;
    next.anchor_distance = closed.anchor_distance + closed.fill_size();
  }
  return reserved;
}

std::optional<uint64_t> section_table::fixed_section_offset() const {
  if (!now_seg_->is_ordinary() || frchain_now_ != now_seg_->frchainP) return std::nullopt;
  const fragment &frag = frag_now();
  if (frag.anchor != frchain_now_->frch_root) return std::nullopt;
  return frag.anchor_distance + frag_now_fix();
}

bool section_table::skip_known_alignment(unsigned power) {
  segment &section = *now_seg_;
  const std::optional<uint64_t> offset = fixed_section_offset();
  if (!offset || *offset % (uint64_t{1} << power) != 0) return false;
  if (section.aligned_chain && section.aligned_chain != frchain_now_) return false;
  section.aligned_chain = frchain_now_;
  section.assumed_alignment = std::max(section.assumed_alignment, power);
  section.record_alignment(power);
  return true;
}

void section_table::frag_align(unsigned power, uint8_t fill, uint32_t max) {
  if (!now_seg_->is_absolute()) return frag_align_pattern(power, {&fill, 1}, max);
  const uint64_t aligned = align_up(abs_section_offset, uint64_t{1} << power);
  if (max == 0 || aligned - abs_section_offset <= max) abs_section_offset = aligned;
}

void section_table::frag_align_pattern(unsigned power, byte_view pattern, uint32_t max) {
  const frag_variant padding{.fr_type = rs_align, .fr_subtype = max, .fr_var = std::ssize(pattern), .fr_offset = power};
  std::ranges::copy(pattern, frag_var(pattern.size(), padding).begin());
}

void section_table::frag_align_code(unsigned power, uint32_t max) {
  // Up to three odd bytes, a branch over the padding, and the instruction that is repeated.
  constexpr size_t code_padding_size = 3 + 4 + 4;
  frag_var(code_padding_size, {.fr_type = rs_align_code, .fr_subtype = max, .fr_var = 1, .fr_offset = power});
}

} // namespace sorna
