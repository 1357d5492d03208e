// Writing the kept entries of an `.eh_frame` input at their new places, with what they gain, and their lines of the
// search table.
#include <algorithm>

#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/link/edit/frame_table.h"
#include "orx/link/elf/hash_table.h"

namespace {

/// Where a CIE has its augmentation string: behind the version.
constexpr uint32_t augmentation_string_offset = eh_body_offset + 1;

/// Copies the kept entries to their new places and mends what depends on where they lie.
class frame_rewriter {
public:
  frame_rewriter(orx_link_info &info, const asection &section, byte_view contents)
      : info_(info), section_(section), order_(section.owner->order()), input_(contents), output_(section.size) {}

  void write(const eh_cie &cie);
  void write(const eh_fde &fde);

  /// Nothing when the address of the code cannot be told.
  std::optional<eh_frame_array_ent> search_entry(const eh_fde &fde) const;

  byte_vector finish() { return std::move(output_); }

private:
  /// Copies the bytes from `begin` to `end` of an entry, which lie `shift` bytes further on in its new form.
  void copy(const eh_entry &entry, uint32_t begin, uint32_t end, uint32_t shift) {
    std::ranges::copy(input_.subspan(entry.offset + begin, end - begin),
                      output_.begin() + entry.new_offset + begin + shift);
  }

  void store(uint32_t offset, unsigned width, uint64_t value) {
    store_unsigned(byte_span(output_).subspan(offset, width), value, order_);
  }

  uint64_t load(uint32_t offset, eh_pointer_encoding encoding) const {
    const uint64_t value = load_unsigned(input_.subspan(offset, encoding.width()), order_);
    return encoding.is_signed() ? sign_extend(value, 8 * encoding.width()) : value;
  }

  void copy_with_fde_encoding(const eh_cie &cie);
  void move_pointer(uint32_t from, uint32_t to, eh_pointer_encoding encoding, bool make_relative);
  orx_vma data_base() const;

  orx_link_info &info_;
  const asection &section_;
  const byte_order order_;
  byte_view input_;
  byte_vector output_;
};

/// Keeps a pointer that has moved within the section pointing at the same place. A null pointer stays null.
void frame_rewriter::move_pointer(uint32_t from, uint32_t to, eh_pointer_encoding encoding, bool make_relative) {
  const uint64_t value = load(from, encoding);
  if (value == 0) return;
  if (encoding.is_pc_relative())
    store(to, encoding.width(), value + from - to);
  else if (make_relative)
    store(to, encoding.width(), value - (section_.output_address() + to));
}

void frame_rewriter::write(const eh_cie &cie) {
  if (cie.add_fde_encoding)
    copy_with_fde_encoding(cie);
  else
    copy(cie, 0, cie.size, 0);
  store(cie.new_offset, eh_word_size, size_of_output_cie_fde(cie) - eh_word_size);
  if (info_.relocatable) return;

  // All the old augmentation data lie behind what has been added.
  const uint32_t data_origin = cie.new_offset + 2 * cie.added_letters();
  const auto make_relative = [&](const eh_cie::encoding_field &field) {
    output_[data_origin + field.offset] = field.made_relative().code;
  };
  if (cie.make_relative && !cie.add_fde_encoding) make_relative(cie.fde_encoding);
  if (cie.make_lsda_relative) make_relative(cie.lsda_encoding);
  if (cie.make_per_encoding_relative) make_relative(cie.per_encoding);
  if (!cie.per_encoding.is_omitted())
    move_pointer(cie.offset + cie.personality_offset, data_origin + cie.personality_offset, cie.per_encoding,
                 cie.make_per_encoding_relative);
}

/// Makes the augmentation start with "zR", and its data with their length and the encoding that goes with the "R".
void frame_rewriter::copy_with_fde_encoding(const eh_cie &cie) {
  const uint32_t had_size = cie.has_augmentation_size();
  const uint32_t data = cie.augmentation_data_offset;
  copy(cie, 0, augmentation_string_offset, 0);
  copy(cie, augmentation_string_offset + had_size, data, cie.added_letters());
  copy(cie, data + had_size, cie.size, 2 * cie.added_letters());

  const byte_span entry = byte_span(output_).subspan(cie.new_offset);
  entry[augmentation_string_offset] = 'z';
  entry[augmentation_string_offset + 1] = 'R';
  entry[data + cie.added_letters()] = (had_size ? input_[cie.offset + data] : 0) + 1;
  entry[data + cie.added_letters() + 1] = cie.fde_encoding.made_relative().code;
}

void frame_rewriter::write(const eh_fde &fde) {
  const eh_cie &cie = *fde.cie;
  copy(fde, 0, fde.augmentation_offset(), 0);
  copy(fde, fde.augmentation_offset(), fde.size, cie.add_augmentation_size);
  store(fde.new_offset, eh_word_size, size_of_output_cie_fde(fde) - eh_word_size);
  const uint32_t id = fde.new_offset + eh_word_size;
  store(id, eh_word_size, section_.output_offset + id - (cie.section->output_offset + cie.new_offset));
  if (info_.relocatable) return;

  const auto move_field = [&](uint32_t field, eh_pointer_encoding encoding, bool make_relative) {
    move_pointer(fde.offset + field, fde.new_offset + fde.moved(field), encoding, make_relative);
  };
  move_field(eh_body_offset, cie.fde_encoding, cie.make_relative);
  if (fde.lsda_offset != 0) move_field(fde.lsda_offset, cie.lsda_encoding, cie.make_lsda_relative);
  for (const uint32_t operand : fde.set_loc) move_field(operand, cie.fde_encoding, cie.make_relative);
}

std::optional<eh_frame_array_ent> frame_rewriter::search_entry(const eh_fde &fde) const {
  const eh_pointer_encoding encoding = fde.cie->fde_encoding;
  const uint32_t location = fde.offset + eh_body_offset;
  orx_vma address = load(location, encoding);
  if (address != 0) {
    if (encoding.base() == DW_EH_PE_textrel) return std::nullopt;
    if (encoding.base() == DW_EH_PE_datarel) address += data_base();
    if (encoding.is_pc_relative()) address += section_.output_address() + location;
  }
  const orx_vma range = load_unsigned(input_.subspan(location + encoding.width(), encoding.width()), order_);
  return eh_frame_array_ent{static_cast<uint32_t>(address), range, section_.output_address() + fde.new_offset};
}

/// What data-relative pointers count from. The processor's ABI does not say, so the GOT is a guess.
orx_vma frame_rewriter::data_base() const {
  info_.callbacks->einfo(link_outcome::proceed,
                         format("%s: DW_EH_PE_datarel unspecified for this architecture.\n", program_name()));
  const elf_link_hash_entry *const got = elf_hash_table(info_).hgot;
  const bool is_defined = got && got->is_defined() && got->section->output_section;
  orx_assert(is_defined);
  return is_defined ? got->address() : 0;
}

} // namespace

byte_vector rewrite_frame_table(orx_link_info &info, const asection &section, const eh_frame_sec_info &frames,
                                byte_view contents, std::vector<eh_frame_array_ent> *search_table) {
  // The output starts as zeros, which is what padding and the terminator are made of.
  frame_rewriter rewriter(info, section, contents);
  for (const eh_cie &cie : frames.cies)
    if (!cie.removed) rewriter.write(cie);
  for (const eh_fde &fde : frames.fdes) {
    if (fde.removed) continue;
    rewriter.write(fde);
    if (info.relocatable) continue;
    const auto entry = rewriter.search_entry(fde);
    if (!search_table) continue;
    orx_assert(entry.has_value());
    if (entry) search_table->push_back(*entry);
  }
  return rewriter.finish();
}
