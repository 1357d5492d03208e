// Recognising an ELF object, executable or shared object.
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/elf/read/headers.h"
#include "orx/elf/read/section_reader.h"

namespace {

/// A header table with more entries than this is not taken for one.
constexpr uint32_t max_sections = 53'687'091;

bool describes_an_object(const elf_internal_ehdr &header) {
  if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type == ET_CORE) return false;
  if (header.e_shoff == 0) return header.e_type != ET_REL && header.e_shnum == 0;
  return header.e_shnum == 0 || header.e_shentsize == elf_shdr::file_size;
}

/// Replaces the escapes of the file header by the values that section header 0 holds.
bool resolve_extended_counts(orx &file) {
  elf_internal_ehdr &header = elf_elfheader(file);
  if (header.e_shoff == 0) return true;
  const auto first = orx_elf_read_first_section_header(file);
  if (!first) return false;
  if (header.e_shnum == 0) header.e_shnum = first->sh_size;
  if (header.e_shstrndx == SHN_FILE_XINDEX) header.e_shstrndx = first->sh_link;
  if (header.e_phnum == PN_XNUM && first->sh_info != 0) header.e_phnum = first->sh_info;
  if (header.e_shnum == 0 || header.e_shnum > max_sections) return orx_fail(orx_error_wrong_format);
  return true;
}

bool has_valid_links(const elf_shdr &header, uint32_t count, const elf_backend_data &backend) {
  // Some SPARC tools put an ordering mark where the link would be.
  const bool is_ordering_mark =
      backend.arch == orx_arch_sparc && (header.sh_link == SHN_FILE_BEFORE || header.sh_link == SHN_FILE_AFTER);
  const bool info_is_index = header.has_flag(SHF_INFO_LINK) || header.is_relocations();
  return (header.sh_link < count || is_ordering_mark) && (!info_is_index || header.sh_info < count);
}

bool can_be_paged_in(const elf_shdr &header, orx_vma page_size) {
  return header.sh_size == 0 || !header.has_flag(SHF_ALLOC) || header.sh_type == SHT_NOBITS ||
         (header.sh_addr - header.sh_offset) % page_size == 0;
}

std::optional<std::vector<elf_internal_shdr>> read_section_headers(orx &file, const elf_backend_data &backend) {
  elf_internal_ehdr &file_header = elf_elfheader(file);
  const uint32_t count = file_header.e_shnum;
  std::vector<elf_internal_shdr> headers;
  if (count == 0) {
    if (file_header.e_shstrndx != 0) return orx_fail(orx_error_wrong_format);
    return headers;
  }

  const auto table = orx_read_at(file, file_header.e_shoff, uint64_t{count} * elf_shdr::file_size);
  if (!table) return std::nullopt;
  headers.reserve(count);
  for (byte_reader in(*table, file.order()); !in.at_end();) headers.push_back({elf_shdr::decode(in)});

  for (const elf_shdr &header : std::span(headers).subspan(1)) {
    if (!has_valid_links(header, count, backend)) return orx_fail(orx_error_wrong_format);
    if (!can_be_paged_in(header, backend.minpagesize)) file.flags.clear(D_PAGED);
  }
  if (file_header.e_shstrndx >= count) {
    orx_error_handler("warning: %s has a corrupt string table index - ignoring", file.filename);
    file_header.e_shstrndx = 0;
  }
  return headers;
}

/// Relocations that are kept as a section of their own are debugging information when what they relocate is.
void mark_debugging_relocations(orx &file) {
  for (asection &section : file.sections) {
    const elf_shdr &header = elf_section_data(section).this_hdr;
    if (!header.is_relocations() || header.sh_info == 0) continue;
    const asection *target = orx_section_from_elf_index(file, header.sh_info);
    if (target && target->flags.any(SEC_DEBUGGING)) section.flags |= SEC_DEBUGGING;
  }
}

} // namespace

bool elf_backend_data::object_p(orx &file) const {
  const auto header = orx_elf_read_file_header(file, *this);
  if (!header) return false;
  if (!describes_an_object(*header)) return orx_fail(orx_error_wrong_format);

  mkobject(file);
  elf_elfheader(file) = *header;
  if (header->e_type == ET_EXEC) file.flags |= EXEC_P;
  if (header->e_type == ET_DYN) file.flags |= DYNAMIC;
  if (header->e_phnum != 0) file.flags |= D_PAGED;
  file.start_address = header->e_entry;
  if (!is_generic() && !orx_default_set_arch_mach(file, arch, 0)) return false;

  if (!resolve_extended_counts(file)) return false;
  auto section_headers = read_section_headers(file, *this);
  if (!section_headers || !orx_elf_read_program_headers(file)) return false;
  if (!orx_elf_make_sections(file, std::move(*section_headers))) return false;
  if (!elf_backend_object_p(file)) return orx_fail(orx_error_wrong_format);
  mark_debugging_relocations(file);
  return true;
}
