#include "corvel/feyl/dwarf/common_frame_entry.h"

#include "corvel/feyl/dwarf/encoded_value.h"
#include "corvel/feyl/dwarf/messages.h"

namespace corvel {
namespace {

/// Each letter after the 'z' stands for some of the data; those behind one that is not known cannot be found.
uint8_t find_fde_encoding(const common_frame_entry &cie) {
  uint8_t encoding = DW_EH_PE_absptr;
  byte_reader data(cie.augmentation_data);
  for (size_t i = 1; i < cie.augmentation.size() && !data.at_end(); ++i) {
    switch (cie.augmentation[i]) {
    case 'L': data.skip(1); break;
    case 'P': data.skip(size_of_encoded_value(data.u8(), cie.ptr_size)); break;
    case 'R': encoding = data.u8(); break;
    case 'S': break;
    default: return encoding;
    }
  }
  return encoding;
}

} // namespace

bool common_frame_entry::check_sizes(uint64_t offset) const {
  if (ptr_size == 0 || ptr_size > sizeof(uint64_t))
    warn("Invalid pointer size (%u) in CIE at %#08lx\n", ptr_size, offset);
  else if (segment_size > sizeof(uint64_t))
    warn("Invalid segment size (%u) in CIE at %#08lx\n", segment_size, offset);
  else
    return true;
  return false;
}

byte_view common_frame_entry::read_augmentation_data(dwarf_cursor &in) const {
  if (!augmentation.starts_with('z')) return {};
  const uint64_t length = in.uleb128();
  return in.bytes(std::min(length, in.remaining()));
}

std::optional<common_frame_entry> read_cie(dwarf_cursor &in, uint8_t eh_addr_size) {
  if (in.at_end()) return std::nullopt;
  common_frame_entry cie = {.version = in.u8(), .augmentation = in.c_string(), .ptr_size = eh_addr_size};
  if (in.at_end()) {
    warn("No terminator for augmentation name\n");
    return std::nullopt;
  }
  if (cie.augmentation == "eh") in.skip(eh_addr_size);
  if (cie.version >= common_frame_entry::first_sized_version) {
    cie.ptr_size = in.u8();
    cie.segment_size = in.u8();
  }
  cie.code_factor = static_cast<uint32_t>(in.uleb128());
  cie.data_factor = static_cast<int32_t>(in.sleb128());
  cie.rules.ra = static_cast<int32_t>(cie.version == 1 ? in.u8() : in.uleb128());
  cie.augmentation_data = cie.read_augmentation_data(in);
  cie.fde_encoding = find_fde_encoding(cie);
  return cie;
}

} // namespace corvel
