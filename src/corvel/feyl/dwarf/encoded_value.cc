/*
 * Reads addresses whose size, sign and base are given by an encoding byte, advancing the caller's
 * cursor.
 */
#include "corvel/feyl/dwarf/encoded_value.h"

#include "corvel/feyl/dwarf/messages.h"
#include "formats/dwarf/constants.h"

namespace corvel {

uint8_t size_of_encoded_value(uint8_t encoding, uint8_t eh_addr_size) {
  // Clearing the sign bit lets signed formats share the sizes of unsigned ones: DW_EH_PE_sdata4,
  // 0x0b, becomes 0x03 and gives 4.
  switch (encoding & dwarf_pointer_format_mask & ~DW_EH_PE_signed) {
  case DW_EH_PE_udata2: return 2;
  case DW_EH_PE_udata4: return 4;
  case DW_EH_PE_udata8: return 8;
  default: return eh_addr_size;
  }
}

uint64_t get_encoded_value(dwarf_cursor &in, uint8_t encoding, uint8_t eh_addr_size, const dwarf_section &section) {
  const uint8_t size = size_of_encoded_value(encoding, eh_addr_size);
  if (size > in.remaining()) {
    warn("Encoded value extends past end of section\n");
    // Moves to the end so that a caller looping over the section makes progress.
    in.skip(in.remaining());
    return 0;
  }
  // Taken before the read moves the cursor, as the base is the address of the value itself. At
  // offset 0x20 of a section at 0x1000, a stored -0x10 gives 0x1010.
  const uint64_t base = (encoding & dwarf_pointer_base_mask) == DW_EH_PE_pcrel ? section.address + in.offset() : 0;
  return base + (encoding & DW_EH_PE_signed ? static_cast<uint64_t>(in.signed_of(size)) : in.unsigned_of(size));
}

} // namespace corvel
