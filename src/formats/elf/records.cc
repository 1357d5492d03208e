#include "formats/elf/records.h"

#include <algorithm>

namespace {

uint8_t data_encoding(byte_order order) { return order == byte_order::big ? ELFDATA2MSB : ELFDATA2LSB; }

/// Whether `position` lies after the first and before the last of `size` units from `start`.
bool strictly_inside(uint64_t position, uint64_t start, uint64_t size) {
  return position > start && position - start < size;
}

} // namespace

bool elf_internal_ehdr::is_elf32(byte_order order) const {
  return std::equal(ELF_MAGIC.begin(), ELF_MAGIC.end(), e_ident.begin()) && e_ident[EI_CLASS] == ELFCLASS32 &&
         e_ident[EI_DATA] == data_encoding(order);
}

void elf_internal_ehdr::identify_as_elf32(byte_order order) {
  std::ranges::copy(ELF_MAGIC, e_ident.begin());
  e_ident[EI_CLASS] = ELFCLASS32;
  e_ident[EI_DATA] = data_encoding(order);
  e_ident[EI_VERSION] = EV_CURRENT;
}

elf_internal_ehdr elf_internal_ehdr::decode(byte_reader &in) {
  std::array<uint8_t, EI_NIDENT> ident{};
  std::ranges::copy(in.bytes(EI_NIDENT), ident.begin());
  return {.e_ident = ident,
          .e_type = in.u16(),
          .e_machine = in.u16(),
          .e_version = in.u32(),
          .e_entry = in.u32(),
          .e_phoff = in.u32(),
          .e_shoff = in.u32(),
          .e_flags = in.u32(),
          .e_ehsize = in.u16(),
          .e_phentsize = in.u16(),
          .e_phnum = in.u16(),
          .e_shentsize = in.u16(),
          .e_shnum = in.u16(),
          .e_shstrndx = in.u16()};
}

void elf_internal_ehdr::encode(byte_span out, byte_order order) const {
  std::ranges::copy(e_ident, out.begin());
  elf_field_writer fields(out.subspan(EI_NIDENT), order);
  fields.u16(e_type).u16(e_machine).u32(e_version).u32(e_entry).u32(e_phoff).u32(e_shoff).u32(e_flags).u16(e_ehsize);
  fields.u16(e_phentsize).u16(std::min(e_phnum, PN_XNUM));
  fields.u16(e_shentsize).u16(e_shnum < SHN_FILE_LORESERVE ? e_shnum : 0);
  fields.u16(e_shstrndx < SHN_FILE_LORESERVE ? e_shstrndx : SHN_FILE_XINDEX);
}

elf_shdr elf_shdr::decode(byte_reader &in) {
  return {.sh_name = in.u32(),
          .sh_type = in.u32(),
          .sh_flags = in.u32(),
          .sh_addr = in.u32(),
          .sh_offset = in.u32(),
          .sh_size = in.u32(),
          .sh_link = in.u32(),
          .sh_info = in.u32(),
          .sh_addralign = in.u32(),
          .sh_entsize = in.u32()};
}

void elf_shdr::encode(byte_span out, byte_order order) const {
  elf_field_writer fields(out, order);
  fields.u32(sh_name).u32(sh_type).u32(sh_flags).u32(sh_addr).u32(sh_offset).u32(sh_size);
  fields.u32(sh_link).u32(sh_info).u32(sh_addralign).u32(sh_entsize);
}

elf_internal_phdr elf_internal_phdr::decode(byte_reader &in) {
  return {.p_type = in.u32(),
          .p_offset = in.u32(),
          .p_vaddr = in.u32(),
          .p_paddr = in.u32(),
          .p_filesz = in.u32(),
          .p_memsz = in.u32(),
          .p_flags = in.u32(),
          .p_align = in.u32()};
}

void elf_internal_phdr::encode(byte_span out, byte_order order) const {
  elf_field_writer fields(out, order);
  fields.u32(p_type).u32(p_offset).u32(p_vaddr).u32(p_paddr).u32(p_filesz).u32(p_memsz).u32(p_flags).u32(p_align);
}

uint64_t elf_internal_phdr::size_of(const elf_shdr &section) const {
  return section.is_tbss() && p_type != PT_TLS ? 0 : section.sh_size;
}

bool elf_internal_phdr::holds_file_bytes_of(const elf_shdr &section) const {
  return section.sh_type == SHT_NOBITS ||
         (section.sh_offset >= p_offset && range_fits(section.sh_offset - p_offset, section.sh_size, p_filesz));
}

bool elf_internal_phdr::holds_addresses_of(const elf_shdr &section) const {
  return !section.has_flag(SHF_ALLOC) ||
         (section.sh_addr >= p_vaddr && range_fits(section.sh_addr - p_vaddr, size_of(section), p_memsz));
}

bool elf_internal_phdr::holds(const elf_shdr &section) const {
  const bool right_kind = section.has_flag(SHF_TLS) ? p_type == PT_TLS || p_type == PT_GNU_RELRO || p_type == PT_LOAD
                                                    : p_type != PT_TLS && p_type != PT_PHDR;
  if (!right_kind || !holds_file_bytes_of(section) || !holds_addresses_of(section)) return false;
  if (p_type != PT_DYNAMIC || p_memsz == 0 || section.sh_size != 0) return true;
  // An empty section on the edge of the dynamic segment is only its neighbour.
  return (section.sh_type == SHT_NOBITS || strictly_inside(section.sh_offset, p_offset, p_filesz)) &&
         (!section.has_flag(SHF_ALLOC) || strictly_inside(section.sh_addr, p_vaddr, p_memsz));
}

std::string_view get_segment_type(uint32_t p_type) {
  switch (p_type) {
  case PT_NULL: return "NULL";
  case PT_LOAD: return "LOAD";
  case PT_DYNAMIC: return "DYNAMIC";
  case PT_INTERP: return "INTERP";
  case PT_NOTE: return "NOTE";
  case PT_SHLIB: return "SHLIB";
  case PT_PHDR: return "PHDR";
  case PT_TLS: return "TLS";
  case PT_GNU_EH_FRAME: return "EH_FRAME";
  case PT_GNU_STACK: return "STACK";
  case PT_GNU_RELRO: return "RELRO";
  default: return {};
  }
}
