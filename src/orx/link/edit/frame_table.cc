#include "orx/link/edit/frame_table.h"

#include "orx/link/elf/hash_entry.h"

unsigned eh_pointer_encoding::width() const {
  constexpr uint8_t undefined_bases = DW_EH_PE_textrel | DW_EH_PE_funcrel;
  if ((code & undefined_bases) == undefined_bases) return 0;
  switch (code & dwarf_pointer_format_mask & ~DW_EH_PE_signed) {
  case DW_EH_PE_absptr: return elf_address_size;
  case DW_EH_PE_udata2: return sizeof(uint16_t);
  case DW_EH_PE_udata4: return sizeof(uint32_t);
  case DW_EH_PE_udata8: return sizeof(uint64_t);
  default: return 0;
  }
}

eh_pointer_encoding eh_pointer_encoding::made_relative() const {
  const bool has_format = (code & dwarf_pointer_format_mask) != DW_EH_PE_absptr;
  return {static_cast<uint8_t>(code | DW_EH_PE_pcrel | (has_format ? 0 : DW_EH_PE_sdata4))};
}

uint32_t size_of_output_cie_fde(const eh_cie &cie) {
  return align_up(cie.size + 2 * cie.added_letters(), elf_address_size);
}

uint32_t size_of_output_cie_fde(const eh_fde &fde) { return align_up(fde.moved(fde.size), elf_address_size); }
