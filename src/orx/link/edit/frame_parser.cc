// Splitting an `.eh_frame` input into its CIEs and FDEs, noting which CIEs may be merged and which pointers are to
// become PC-relative.
#include <algorithm>
#include <limits>

#include "formats/dwarf/frame_operands.h"
#include "libquarn/byte_reader.h"
#include "orx/core/error.h"
#include "orx/link/edit/frame_table.h"
#include "orx/link/elf/garbage_collection.h"
#include "orx/link/elf/reloc_cookie.h"
#include "orx/link/generic/link_info.h"

namespace {

constexpr size_t max_augmentation_letters = 19;
constexpr size_t max_mergeable_instruction_bytes = 50;
constexpr uint64_t max_one_byte_leb128 = 0x7f;

/// The augmentation of early compilers, with a pointer of its own that no other CIE can share.
constexpr std::string_view old_augmentation = "eh";

/// Steps over the operands of the call-frame instruction `opcode`; false when it is unknown or cut short.
bool skip_cfa_op(byte_reader &in, uint8_t opcode, unsigned pointer_width) {
  const auto operands = dwarf_cfa_operands_of(opcode);
  if (!operands) return false;
  for (const dwarf_cfa_operand operand : *operands) {
    if (operand == dwarf_cfa_operand::address)
      in.skip(pointer_width);
    else if (operand == dwarf_cfa_operand::block)
      in.skip(in.uleb128());
    else if (is_dwarf_cfa_leb128(operand))
      in.uleb128();
    else
      in.skip(dwarf_cfa_operand_size(operand));
  }
  return in.ok();
}

/// Reads the instructions that end an entry, cuts their padding from its size and lists the set-location operands.
bool read_instructions(byte_reader &in, eh_entry &entry, unsigned pointer_width, std::vector<uint32_t> &set_loc) {
  entry.size = in.offset();
  while (!in.at_end()) {
    const uint8_t opcode = in.u8();
    if (opcode == DW_CFA_set_loc) set_loc.push_back(in.offset());
    if (!skip_cfa_op(in, opcode, pointer_width)) return false;
    if (opcode != DW_CFA_nop) entry.size = in.offset();
  }
  return in.ok();
}

bool read_encoding(byte_reader &in, eh_cie::encoding_field &field) {
  field.offset = in.offset();
  field.code = in.u8();
  return field.width() != 0;
}

/// Each entry is read through a reader of its own, whose offsets count from the entry's start.
class frame_parser {
public:
  frame_parser(orx_link_info &info, const asection &section, byte_view contents, const elf_reloc_cookie &cookie)
      : info_(info), section_(section), contents_(contents), input_(cookie.input), relocs_(cookie.rels) {}

  std::optional<eh_frame_sec_info> parse() {
    if (contents_.size() > std::numeric_limits<uint32_t>::max() || !split()) return std::nullopt;
    for (eh_cie &cie : frames_.cies)
      if (!read_cie(cie)) return std::nullopt;
    for (eh_fde &fde : frames_.fdes)
      if (!read_fde(fde)) return std::nullopt;
    return std::move(frames_);
  }

private:
  bool split();
  bool read_cie(eh_cie &cie);
  bool read_cie_header(byte_reader &in, eh_cie &cie) const;
  bool read_augmentation(byte_reader &in, eh_cie &cie) const;
  bool read_personality(byte_reader &in, eh_cie &cie) const;
  bool has_only_pointer_relocs(const eh_cie &cie) const;
  void plan_relative_pointers(eh_cie &cie) const;
  bool read_fde(eh_fde &fde);
  bool find_code(eh_fde &fde) const;
  void read_fde_augmentation(byte_reader &in, eh_fde &fde) const;
  std::optional<uint32_t> reloc_at(const eh_entry &entry, uint32_t field) const;

  byte_reader reader_for(const eh_entry &entry) const {
    return byte_reader(contents_.subspan(entry.offset, entry.size), input_.order);
  }

  /// Whether the relocation at `index` exists and lies before the end of `entry`.
  bool is_within(size_t index, const eh_entry &entry) const {
    return index < relocs_.size() && relocs_[index].r_offset < entry.offset + entry.size;
  }

  bool makes_pointers_relative() const { return info_.shared && !info_.relocatable; }

  orx_link_info &info_;
  const asection &section_;
  byte_view contents_;
  elf_link_input &input_;
  std::span<const elf_internal_rela> relocs_;
  eh_frame_sec_info frames_;
};

/// Finds the bounds and the kind of each entry.
bool frame_parser::split() {
  byte_reader in(contents_, input_.order);
  uint32_t reloc = 0;
  while (!in.at_end()) {
    const auto offset = static_cast<uint32_t>(in.offset());
    while (reloc < relocs_.size() && relocs_[reloc].r_offset < offset) ++reloc;
    byte_reader body = in.sub_reader(in.u32());
    if (!in.ok()) return false;
    const eh_entry entry{.offset = offset, .size = static_cast<uint32_t>(in.offset() - offset), .reloc_index = reloc};
    if (body.size() == 0) {
      frames_.terminator = entry;
      for (; is_within(reloc, entry); ++reloc)
        if (relocs_[reloc].r_info != 0) return false;
      return in.at_end();
    }

    if (body.u32() == 0)
      frames_.cies.push_back({entry});
    else
      frames_.fdes.push_back({entry});
    if (!body.ok()) return false;
  }
  return true;
}

/// The relocation of a field. Of several, one that a relocatable link has not made null is preferred.
std::optional<uint32_t> frame_parser::reloc_at(const eh_entry &entry, uint32_t field) const {
  const uint64_t offset = entry.offset + field;
  std::optional<uint32_t> found;
  for (uint32_t index = entry.reloc_index; index < relocs_.size() && relocs_[index].r_offset <= offset; ++index)
    if (relocs_[index].r_offset == offset && (!found || relocs_[*found].r_info == 0)) found = index;
  return found;
}

bool frame_parser::read_cie(eh_cie &cie) {
  byte_reader in = reader_for(cie);
  cie.section = &section_;
  if (!read_cie_header(in, cie) || (cie.augmentation != old_augmentation && !read_augmentation(in, cie)) ||
      !has_only_pointer_relocs(cie))
    return false;
  if (makes_pointers_relative()) plan_relative_pointers(cie);
  if (cie.fde_encoding.is_omitted()) cie.fde_encoding.code = DW_EH_PE_absptr;

  const size_t instructions = in.offset();
  std::vector<uint32_t> set_loc;
  if (!read_instructions(in, cie, cie.fde_encoding.width(), set_loc) || !set_loc.empty()) return false;
  cie.bytes = as_text(reader_for(cie).rest().subspan(eh_word_size));
  cie.can_merge = cie.augmentation != old_augmentation && cie.size - instructions <= max_mergeable_instruction_bytes;
  return true;
}

bool frame_parser::read_cie_header(byte_reader &in, eh_cie &cie) const {
  in.skip(eh_body_offset);
  const uint8_t version = in.u8();
  cie.augmentation = in.c_string();
  if ((version != 1 && version != 3 && version != 4) || cie.augmentation.size() > max_augmentation_letters)
    return false;
  if (cie.augmentation == old_augmentation) {
    cie.personality_offset = in.offset();
    in.skip(elf_address_size);
  }
  if (version == 4) {
    const uint8_t address_size = in.u8();
    const uint8_t segment_size = in.u8();
    if (address_size != elf_address_size || segment_size != 0) return false;
  }

  in.uleb128();     // The code alignment,
  in.sleb128();     // the data alignment
  if (version == 1) // and the return-address column.
    in.u8();
  else
    in.uleb128();
  cie.augmentation_data_offset = in.offset();
  return in.ok();
}

bool frame_parser::read_augmentation(byte_reader &in, eh_cie &cie) const {
  const bool is_sized = cie.has_augmentation_size();
  const uint64_t declared_size = is_sized ? in.uleb128() : 0;
  const size_t start = in.offset();
  for (const char letter : cie.augmentation.substr(is_sized)) {
    const bool understood = letter == 'S' || (letter == 'L' && read_encoding(in, cie.lsda_encoding)) ||
                            (letter == 'R' && read_encoding(in, cie.fde_encoding)) ||
                            (letter == 'P' && read_personality(in, cie));
    if (!understood) return false;
  }
  if (const size_t used = in.offset() - start; declared_size > used) in.skip(declared_size - used);
  return in.ok();
}

bool frame_parser::read_personality(byte_reader &in, eh_cie &cie) const {
  if (!read_encoding(in, cie.per_encoding)) return false;
  const unsigned width = cie.per_encoding.width();
  if (cie.per_encoding.is_aligned()) {
    // Entries move by whole words, which keeps the pointer aligned only in one that starts on a word.
    if (cie.offset % elf_address_size != 0) return false;
    in.seek(align_up(cie.offset + in.offset(), width) - cie.offset);
  }
  cie.personality_offset = in.offset();
  const auto reloc = reloc_at(cie, cie.personality_offset);
  cie.personality_reloc = reloc.value_or(0);
  in.skip(width);
  return reloc.has_value();
}

/// CIEs are compared by their bytes, so nothing but their one pointer may change when they are relocated.
bool frame_parser::has_only_pointer_relocs(const eh_cie &cie) const {
  for (size_t index = cie.reloc_index; is_within(index, cie); ++index) {
    const bool is_pointer =
        cie.personality_offset != 0 && relocs_[index].r_offset == cie.offset + cie.personality_offset;
    if (relocs_[index].r_info != 0 && !is_pointer) return false;
  }
  return true;
}

void frame_parser::plan_relative_pointers(eh_cie &cie) const {
  // An unwinder looks for an "R" only behind a "z", and the length of the data must stay a single byte.
  const bool can_grow =
      cie.augmentation.empty() || (cie.has_augmentation_size() && !cie.per_encoding.is_aligned() &&
                                   contents_[cie.offset + cie.augmentation_data_offset] < max_one_byte_leb128);
  cie.add_fde_encoding = cie.fde_encoding.is_omitted() && can_grow;
  cie.add_augmentation_size = cie.augmentation.empty();
  cie.make_relative = cie.fde_encoding.is_absolute() || cie.add_fde_encoding;
}

bool frame_parser::read_fde(eh_fde &fde) {
  byte_reader in = reader_for(fde);
  in.skip(eh_word_size);
  const uint64_t cie_offset = uint64_t{fde.offset} + eh_word_size - in.u32();
  const auto cie = std::ranges::lower_bound(frames_.cies, cie_offset, {}, &eh_entry::offset);
  if (cie == frames_.cies.end() || cie->offset != cie_offset || !find_code(fde)) return false;
  fde.cie = &*cie;

  const unsigned width = cie->fde_encoding.width();
  in.skip(width);
  const bool is_empty = in.unsigned_of(width) == 0 && !reloc_at(fde, eh_body_offset + width);
  read_fde_augmentation(in, fde);
  if (!read_instructions(in, fde, width, fde.set_loc)) return false;
  if (is_empty) {
    info_.callbacks->minfo(format("discarding zero address range FDE in %B(%A).\n", input_.file, section_));
    fde.cie = nullptr;
  }
  return true;
}

bool frame_parser::find_code(eh_fde &fde) const {
  if (section_.flags.any(SEC_LINKER_CREATED) && relocs_.empty()) return true;
  const auto reloc = reloc_at(fde, eh_body_offset);
  if (!reloc) return false;
  fde.location_reloc = *reloc;
  fde.code = orx_elf_gc_mark_rsec(info_, input_, relocs_[*reloc]);
  return !fde.code || fde.code->owner == &input_.file;
}

void frame_parser::read_fde_augmentation(byte_reader &in, eh_fde &fde) const {
  eh_cie &cie = *fde.cie;
  const bool has_lsda = !cie.lsda_encoding.is_omitted();
  const uint64_t size = cie.has_augmentation_size() ? in.uleb128() : has_lsda ? in.remaining() : 0;
  if (has_lsda && size >= cie.lsda_encoding.width()) {
    fde.lsda_offset = in.offset();
    if (makes_pointers_relative() && cie.lsda_encoding.is_absolute() && reloc_at(fde, fde.lsda_offset))
      cie.make_lsda_relative = true;
  }
  in.skip(size);
}

} // namespace

std::optional<eh_frame_sec_info> parse_frame_table(orx_link_info &info, const asection &section, byte_view contents,
                                                   const elf_reloc_cookie &cookie) {
  return frame_parser(info, section, contents, cookie).parse();
}
