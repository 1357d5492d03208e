#include "orx/aout/layout.h"

#include <algorithm>
#include <limits>

#include "orx/aout/file_data.h"
#include "orx/aout/sections.h"
#include "orx/core/error.h"

namespace {

orx_vma aligned_for(const asection &section, orx_vma value) {
  return align_up(value, orx_vma{1} << section.alignment_power);
}

orx_vma end_of(const asection &section) { return section.vma + section.size; }

void suggest_address(asection &section, orx_vma address) {
  if (!section.user_set_vma) section.vma = address;
}

class aout_layout {
public:
  explicit aout_layout(orx &file)
      : file_(file), header_(aout_data(file).header), text_(*aout_data(file).textsec), data_(*aout_data(file).datasec),
        bss_(*aout_data(file).bsssec) {}

  bool run();

private:
  void keep_alignment_visible();
  void lay_out_contiguous();
  void lay_out_segmented();
  void lay_out_paged();
  void merge_with_text();
  void set_sizes(uint16_t magic, orx_size_type text, orx_size_type data, orx_size_type bss);

  orx &file_;
  internal_exec &header_;
  asection &text_;
  asection &data_;
  asection &bss_;
  bool fits_ = true;
};

bool aout_layout::run() {
  const bool is_relocatable = file_.flags.none(EXEC_P | DYNAMIC | D_PAGED);
  text_.size = aligned_for(text_, text_.size);
  text_.filepos = internal_exec::file_size;
  if (is_relocatable) keep_alignment_visible();

  if (file_.flags.any(D_PAGED))
    lay_out_paged();
  else if (file_.flags.any(WP_TEXT))
    lay_out_segmented();
  else
    lay_out_contiguous();
  data_.filepos = text_.filepos + text_.size;
  bss_.filepos = data_.filepos + data_.size;

  // Symbols and addends are stored as addresses, and a reader will measure them against those that the header implies.
  if (is_relocatable) {
    text_.vma = header_.text_address();
    data_.vma = header_.data_address();
    bss_.vma = header_.bss_address();
  }
  return fits_;
}

/// A reader grants the full alignment only when all three sizes are multiples of it.
void aout_layout::keep_alignment_visible() {
  const unsigned power = file_.arch_info->section_align_power;
  const auto sections = {&text_, &data_, &bss_};
  if (std::ranges::none_of(sections, [&](asection *s) { return s->size != 0 && s->alignment_power >= power; })) return;
  for (asection *section : sections) section->size = align_up(section->size, orx_vma{1} << power);
}

void aout_layout::lay_out_contiguous() {
  suggest_address(text_, 0);
  suggest_address(data_, end_of(text_));
  suggest_address(bss_, end_of(data_));
  data_.size += std::max(static_cast<int32_t>(bss_.vma - end_of(data_)), 0);
  set_sizes(OMAGIC, text_.size, data_.size, bss_.size);
}

void aout_layout::lay_out_segmented() {
  // A reader maps the text of an NMAGIC file after the first page, as it maps a demand-paged one.
  suggest_address(text_, aout_page_size + internal_exec::file_size);
  suggest_address(data_, align_up(end_of(text_), aout_page_size));
  suggest_address(bss_, end_of(data_));
  data_.size = aligned_for(bss_, end_of(data_)) - data_.vma;
  set_sizes(NMAGIC, text_.size, data_.size, bss_.size);
}

void aout_layout::lay_out_paged() {
  constexpr orx_vma header_size = internal_exec::file_size;
  suggest_address(text_, file_.flags.any(HAS_RELOC) ? 0 : header_size);
  merge_with_text();
  const orx_vma skew = text_.user_set_vma ? (header_size - text_.vma) % aout_page_size : 0;
  text_.size = align_up(header_size + text_.size, aout_page_size) - header_size + skew;
  suggest_address(data_, align_up(end_of(text_), aout_page_size));

  data_.size = aligned_for(bss_, data_.size);
  suggest_address(bss_, end_of(data_));
  // The zeros that fill the last page of the data serve as the start of a bss that follows directly.
  const orx_size_type stored_size = align_up(data_.size, aout_page_size);
  const orx_size_type supplied = aligned_for(bss_, bss_.vma) == end_of(data_) ? stored_size - data_.size : 0;
  set_sizes(aout_data(file_).is_q_magic_format ? QMAGIC : ZMAGIC, header_size + text_.size, stored_size,
            bss_.size - std::min(bss_.size, supplied));
}

/// The text grows over the read-only sections between it and the data, which would otherwise share the data's bytes.
void aout_layout::merge_with_text() {
  const orx_vma text_end = end_of(text_);
  const orx_vma limit = data_.user_set_vma ? data_.vma : align_up(text_end, aout_page_size);
  for (asection &section : file_.sections) {
    if (section.target_index != 0 || !section.flags.all(SEC_HAS_CONTENTS | SEC_READONLY)) continue;
    if (section.vma < text_end || end_of(section) > limit) continue;
    section.target_index = N_TEXT;
    section.filepos = text_.filepos + (section.vma - text_.vma);
    text_.size = std::max(text_.size, end_of(section) - text_.vma);
  }
}

void aout_layout::set_sizes(uint16_t magic, orx_size_type text, orx_size_type data, orx_size_type bss) {
  fits_ = std::max({text, data, bss}) <= std::numeric_limits<uint32_t>::max();
  if (!fits_) return orx_set_error(orx_error_file_too_big);
  header_.magic = magic;
  header_.a_text = text;
  header_.a_data = data;
  header_.a_bss = bss;
}

} // namespace

bool aout_32_adjust_sizes_and_vmas(orx &file) {
  return aout_data(file).header.magic != 0 || (aout_32_make_sections(file) && aout_layout(file).run());
}
