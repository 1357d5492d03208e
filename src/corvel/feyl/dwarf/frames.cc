// ".debug_frame" and ".eh_frame": common entries (CIEs) and the frame descriptions (FDEs) that point to them.
#include "corvel/feyl/dwarf/display_table.h"
#include "corvel/feyl/dwarf/encoded_value.h"
#include "corvel/feyl/dwarf/frame_program.h"
#include "corvel/feyl/dwarf/wording.h"

namespace corvel {
namespace {

struct frame_record : dwarf_extent {
  uint8_t offset_size = 0;
  uint64_t id = 0;        ///< Marks a CIE, or points to one.
  uint64_t block_end = 0; ///< The end, or that of the section if it comes first.

  bool is_terminator() const { return length == 0 && offset_size == sizeof(uint32_t); }
};

frame_record read_frame_record(dwarf_cursor &in) {
  frame_record record{read_dwarf_extent(in)};
  record.offset_size = in.encoding.offset_size;
  record.block_end = std::min(record.end(), in.size());
  if (!record.is_terminator()) record.id = in.section_offset();
  return record;
}

class frame_section_printer {
public:
  frame_section_printer(dwarf_object &dwarf, const dwarf_section &section)
      : display_{dwarf.out, section, dwarf.selection.displays.any(do_debug_frames_interp)}, out_(dwarf.out),
        section_(section), is_eh_(section.name == ".eh_frame"), eh_addr_size_(dwarf.eh_addr_size) {}

  void print() {
    out_.print("Contents of the %s section:\n", section_.name);
    for (uint64_t offset = 0; offset < section_.size();) {
      dwarf_cursor in = section_.cursor(offset);
      const frame_record record = read_frame_record(in);
      if (record.end() > section_.size())
        warn("Invalid length 0x%s in FDE at %#08lx\n", dwarf_vmatoa(record.length, record.offset_size), offset);
      if (record.is_terminator())
        out_.print("\n%08lx ZERO terminator\n\n", offset);
      else if (!is_cie(record))
        print_fde(record, in);
      else if (!print_cie(record, in))
        break;
      offset = record.block_end;
    }
    out_.put('\n');
  }

private:
  bool is_cie(const frame_record &record) const {
    return record.id == (is_eh_ ? 0 : record.offset_size == sizeof(uint32_t) ? DW_CIE_ID : DW64_CIE_ID);
  }

  /// False when the section ends within it.
  bool print_cie(const frame_record &record, dwarf_cursor &in) {
    const auto read = read_cie(in, eh_addr_size_);
    if (!read || !read->check_sizes(record.offset)) return read.has_value();
    common_frame_entry &cie = shown_[record.offset] = *read;
    display_.widen_cie(cie.rules);

    print_record_start(record, cie);
    if (display_.interpreted)
      out_.print("CIE \"%s\" cf=%d df=%d ra=%d\n", cie.augmentation, cie.code_factor, cie.data_factor, cie.rules.ra);
    else
      print_cie_fields(cie);
    display_frame_instructions(display_, cie, cie.rules, 0, in, record.block_end);
    return true;
  }

  void print_cie_fields(const common_frame_entry &cie) {
    out_.write("CIE\n");
    out_.print("  Version:               %d\n", cie.version);
    out_.print("  Augmentation:          \"%s\"\n", cie.augmentation);
    if (cie.version >= common_frame_entry::first_sized_version) {
      out_.print("  Pointer Size:          %u\n", cie.ptr_size);
      out_.print("  Segment Size:          %u\n", cie.segment_size);
    }
    out_.print("  Code alignment factor: %u\n", cie.code_factor);
    out_.print("  Data alignment factor: %d\n", cie.data_factor);
    out_.print("  Return address column: %d\n", cie.rules.ra);
    if (!cie.augmentation_data.empty()) print_augmentation_data(cie.augmentation_data);
    out_.put('\n');
  }

  void print_fde(const frame_record &record, dwarf_cursor &in) {
    // In the exception form the pointer counts back from its own place.
    const uint64_t cie_offset =
        is_eh_ ? in.offset() - sizeof(uint32_t) - sign_extend(record.id, 8 * record.offset_size) : record.id;
    const common_frame_entry *const found = cie_offset > record.offset ? read_ahead(cie_offset) : shown_at(cie_offset);
    if (!found)
      warn("Invalid CIE pointer 0x%s in FDE at %#08lx\n", dwarf_vmatoa(record.id, record.offset_size), record.offset);
    const common_frame_entry none = {.ptr_size = eh_addr_size_};
    const common_frame_entry &cie = found ? *found : none;

    const uint64_t segment = in.unsigned_of(cie.segment_size);
    const uint64_t pc_begin = get_encoded_value(in, cie.fde_encoding, cie.ptr_size, section_);
    const uint64_t pc_range = in.unsigned_of(size_of_encoded_value(cie.fde_encoding, cie.ptr_size));
    const byte_view augmentation_data = cie.read_augmentation_data(in);

    print_record_start(record, cie);
    out_.print("FDE cie=%08lx pc=", cie_offset);
    if (cie.segment_size != 0) out_.print("%04lx:", segment);
    out_.print("%s..%s\n", dwarf_vmatoa(pc_begin, cie.ptr_size), dwarf_vmatoa(pc_begin + pc_range, cie.ptr_size));
    if (!display_.interpreted && !augmentation_data.empty()) {
      print_augmentation_data(augmentation_data);
      out_.put('\n');
    }
    frame_rules rules = cie.rules;
    if (display_.max_regs > 0) rules.widen(static_cast<int64_t>(display_.max_regs) - 1);
    display_frame_instructions(display_, cie, rules, pc_begin, in, record.block_end);
  }

  void print_record_start(const frame_record &record, const common_frame_entry &cie) {
    out_.print("\n%08lx ", record.offset);
    print_dwarf_vma(out_, record.length, cie.ptr_size);
    print_dwarf_vma(out_, record.id, record.offset_size);
  }

  void print_augmentation_data(byte_view data) {
    out_.write("  Augmentation data:    ");
    print_hex_bytes(out_, data);
    out_.put('\n');
  }

  const common_frame_entry *shown_at(uint64_t offset) const {
    const auto found = shown_.find(offset);
    return found == shown_.end() ? nullptr : &found->second;
  }

  /// A CIE that the walk has not reached; its instructions have not been run.
  const common_frame_entry *read_ahead(uint64_t offset) {
    const auto [place, is_new] = forward_refs_.try_emplace(offset);
    std::optional<common_frame_entry> &cie = place->second;
    if (is_new) {
      dwarf_cursor in = section_.cursor(offset);
      const frame_record record = read_frame_record(in);
      if (record.length != 0 && is_cie(record)) cie = read_cie(in, eh_addr_size_);
      if (cie && !cie->check_sizes(offset)) cie.reset();
      if (cie) display_.widen_cie(cie->rules);
    }
    return cie ? &*cie : nullptr;
  }

  frame_display display_;
  output_stream &out_;
  const dwarf_section &section_;
  bool is_eh_;
  uint8_t eh_addr_size_;
  std::map<uint64_t, common_frame_entry> shown_;
  std::map<uint64_t, std::optional<common_frame_entry>> forward_refs_;
};

} // namespace

void display_debug_frames(dwarf_object &dwarf, const dwarf_section &section) {
  frame_section_printer(dwarf, section).print();
}

} // namespace corvel
