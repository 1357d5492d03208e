#include "orx/elf/sparc/instruction_fields.h"

#include "orx/core/handle.h"
#include "orx/elf/backend.h"

namespace {

constexpr unsigned instruction_size = 4;

/// The bits that a value puts into an instruction.
struct insertion {
  uint32_t mask;
  orx_vma bits;
  bool fits;
};

orx_vma final_address(const asection &section) {
  return (section.output_section ? section.output_section->vma : 0) + section.output_offset;
}

orx_reloc_status_type insert(relocation_site &site, insertion (*place)(orx_vma value)) {
  if (site.output) return orx_elf_generic_reloc(site);
  const auto field = site.field(instruction_size);
  if (!field) return orx_reloc_outofrange;

  const arelent &entry = site.entry;
  orx_vma value = entry.symbol->value + final_address(*entry.symbol->section) + entry.addend;
  if (entry.howto->pc_relative) value -= final_address(site.section) + entry.address;

  const auto [mask, bits, fits] = place(value);
  const byte_order order = site.file.order();
  store_unsigned(*field, (load_unsigned(*field, order) & ~mask) | (bits & mask), order);
  return fits ? orx_reloc_ok : orx_reloc_overflow;
}

/// Whether a distance in bytes can be given as a signed number of words in `bits` bits.
bool fits_word_displacement(orx_vma distance, unsigned bits) {
  return sign_extend(distance, bits + 2) == static_cast<orx_signed_vma>(distance);
}

} // namespace

orx_reloc_status_type sparc_elf_wdisp16_reloc(relocation_site &site) {
  return insert(site, [](orx_vma distance) {
    const orx_vma words = distance >> 2;
    return insertion{0x303fff, (words & 0x3fff) | (words & 0xc000) << 6, fits_word_displacement(distance, 16)};
  });
}

orx_reloc_status_type sparc_elf_wdisp10_reloc(relocation_site &site) {
  return insert(site, [](orx_vma distance) {
    const orx_vma words = distance >> 2;
    return insertion{0x181fe0, (words & 0xff) << 5 | (words & 0x300) << 11, fits_word_displacement(distance, 10)};
  });
}

orx_reloc_status_type sparc_elf_hix22_reloc(relocation_site &site) {
  return insert(site, [](orx_vma value) { return insertion{0x3fffff, ~value >> 10, ~value <= UINT32_MAX}; });
}

orx_reloc_status_type sparc_elf_lox10_reloc(relocation_site &site) {
  return insert(site, [](orx_vma value) { return insertion{0x1fff, 0x1c00 | (value & 0x3ff), true}; });
}
