#include "orx/elf/read/headers.h"

#include "orx/core/error.h"
#include "orx/core/file_io.h"

std::optional<elf_internal_ehdr> orx_elf_read_file_header(orx &file, const elf_backend_data &backend) {
  const auto bytes = orx_read_at(file, 0, elf_internal_ehdr::file_size);
  if (!bytes && orx_get_error() == orx_error_system_call) return std::nullopt;
  byte_reader in(bytes.value_or(byte_view{}), file.order());
  const auto header = elf_internal_ehdr::decode(in);
  if (!header.is_elf32(file.order()) || !(backend.is_generic() || backend.names_machine(header.e_machine)))
    return orx_fail(orx_error_wrong_format);
  return header;
}

std::optional<elf_shdr> orx_elf_read_first_section_header(orx &file) {
  const auto bytes = orx_read_at(file, elf_elfheader(file).e_shoff, elf_shdr::file_size);
  if (!bytes) return std::nullopt;
  byte_reader in(*bytes, file.order());
  return elf_shdr::decode(in);
}

bool orx_elf_read_program_headers(orx &file) {
  elf_obj_tdata &elf = elf_tdata(file);
  const uint64_t count = elf.elf_header.e_phnum;
  if (count == 0) return true;
  const auto table = orx_read_at(file, elf.elf_header.e_phoff, count * elf_internal_phdr::file_size);
  if (!table) return false;
  elf.phdr.reserve(count);
  for (byte_reader in(*table, file.order()); !in.at_end();) elf.phdr.push_back(elf_internal_phdr::decode(in));
  return true;
}
