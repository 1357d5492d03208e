#include "corvel/feyl/disassembly/address_names.h"

#include "corvel/feyl/relocation_text.h"
#include "orx/core/operations.h"

namespace corvel {

address_names::address_names(dumped_object &object, const label_table &labels, const asection &section)
    : object_(object), section_(section), all_labels_(labels.all()), own_labels_(labels.of_section(section)),
      digits_(static_cast<int>(orx_get_arch_size(object.file) / 4)),
      value_mask_(~orx_vma{0} >> (64 - orx_get_arch_size(object.file))),
      target_mask_(range_fits(section.vma, section.size - 1, value_mask_) ? value_mask_ : ~orx_vma{0}) {}

const label *address_names::find_symbol_for_address(orx_vma address, bool require_sec) const {
  address &= target_mask_;
  const bool inside = address >= section_.vma && address - section_.vma < section_.size;
  if (require_sec || (inside && object_.file.flags.any(HAS_RELOC))) return nearest_label(own_labels_, address);

  const label *const nearest = nearest_label(all_labels_, address);
  if (!nearest || nearest->section_id == section_.id || nearest->address > address) return nearest;
  const label *const own = nearest_label(own_labels_, address);
  return own && own->address == nearest->address ? own : nearest;
}

void address_names::append_address(std::string &text, orx_vma address, bool require_sec) const {
  const bool skip_zeroes = !object_.options.prefix_addresses;
  if (!all_labels_.empty())
    return append_labelled(text, address, find_symbol_for_address(address, require_sec), skip_zeroes);
  text += "0x";
  append_value(text, address, skip_zeroes);
  append_file_offset(text, address);
}

void address_names::append_labelled(std::string &text, orx_vma address, const label *base, bool skip_zeroes) const {
  append_value(text, address, skip_zeroes);
  text += " <";
  text += base ? object_.shown_name(base->symbol->name) : section_.name;
  const auto [sign, distance] = displacement::between(base ? base->address : section_.vma, address & target_mask_);
  if (distance != 0) {
    text += sign;
    append_value(text, distance, true);
  }
  text += '>';
  append_file_offset(text, address);
}

void address_names::append_file_offset(std::string &text, orx_vma address) const {
  if (object_.options.display_file_offsets)
    format_to(text, " (File Offset: 0x%lx)", section_.filepos + (address - section_.vma));
}

} // namespace corvel
