#include "orx/elf/write/writer.h"

#include "libquarn/byte_writer.h"
#include "libquarn/prefetch.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/elf/backend.h"
#include "orx/elf/write/program_headers.h"
#include "orx/elf/write/relocations.h"
#include "orx/elf/write/section_headers.h"
#include "orx/elf/write/symbol_table.h"

#include <algorithm>

namespace {

/// Every offset must fit in 32 bits.
constexpr uint64_t max_file_size = UINT32_MAX;

uint16_t file_type(const orx &output) {
  if (output.flags.any(DYNAMIC)) return ET_DYN;
  if (output.flags.any(EXEC_P)) return ET_EXEC;
  return output.format == orx_core ? ET_CORE : ET_REL;
}

/// A machine and an OS ABI that a copy has already stored are kept.
void prepare_file_header(orx &output) {
  elf_internal_ehdr &header = elf_elfheader(output);
  header.identify_as_elf32(output.order());
  if (elf_tdata(output).has_gnu_symbols && header.e_ident[EI_OSABI] == ELFOSABI_NONE)
    header.e_ident[EI_OSABI] = ELFOSABI_GNU;
  header.e_type = file_type(output);
  if (header.e_machine == EM_NONE && output.arch() != orx_arch_unknown)
    header.e_machine = get_elf_backend_data(output).elf_machine_code;
  header.e_version = EV_CURRENT;
  header.e_entry = output.start_address;
  header.e_ehsize = elf_internal_ehdr::file_size;
  header.e_shentsize = elf_shdr::file_size;
}

void place_next(orx &output, elf_internal_shdr &header) {
  uint64_t &position = elf_output(output).next_file_pos;
  position = orx_elf_assign_file_position_for_section(header, position, true);
}

void lay_out_relocatable(orx &output) {
  elf_output(output).next_file_pos = elf_internal_ehdr::file_size;
  for (elf_internal_shdr *header : elf_tdata(output).elf_sect_ptr)
    if (header->orx_section) place_next(output, *header);
}

bool sections_fit_in_file(const orx &output) {
  const auto fits = [](const elf_internal_shdr *header) {
    return !header->orx_section ||
           range_fits(header->sh_offset, header->sh_type == SHT_NOBITS ? 0 : header->sh_size, max_file_size);
  };
  if (std::ranges::all_of(elf_tdata(output).elf_sect_ptr, fits)) return true;
  return orx_fail(orx_error_file_too_big);
}

void add_tables(orx &output, bool with_symbol_table) {
  orx_elf_number_tables(output, with_symbol_table);
  place_next(output, elf_tdata(output).shstrtab_hdr);
}

/// Without a link, the tables are made from the canonical symbols.
bool build_tables(orx &output) {
  const bool is_relocatable = (output.flags & (HAS_RELOC | EXEC_P | DYNAMIC)) == HAS_RELOC;
  const bool with_symbol_table = !output.outsymbols.empty() || is_relocatable;
  add_tables(output, with_symbol_table);
  if (with_symbol_table) {
    const auto table = orx_elf_build_symbol_table(output);
    if (!table) return false;
    orx_elf_set_symbol_table(output, *table);
  }
  return orx_elf_set_group_contents(output);
}

/// The relocations and the section header table end the file.
bool place_the_rest(orx &output) {
  elf_obj_tdata &elf = elf_tdata(output);
  for (elf_internal_shdr *header : elf.elf_sect_ptr)
    if (header->sh_offset == elf_internal_shdr::unplaced) place_next(output, *header);
  elf.elf_header.e_shoff = align_up(elf.o->next_file_pos, elf_file_align);
  const uint64_t table_size = uint64_t{elf.num_elf_sections()} * elf_shdr::file_size;
  if (!range_fits(elf.elf_header.e_shoff, table_size, max_file_size)) return orx_fail(orx_error_file_too_big);
  elf.o->next_file_pos = elf.elf_header.e_shoff + table_size;
  return true;
}

/// Section header 0 holds the counts that the file header has no room for.
void store_extended_counts(elf_obj_tdata &elf) {
  const elf_internal_ehdr &header = elf.elf_header;
  elf_shdr &first = *elf.elf_sect_ptr.front();
  if (header.e_phnum >= PN_XNUM) first.sh_info = header.e_phnum;
  if (header.e_shnum >= SHN_FILE_LORESERVE) first.sh_size = header.e_shnum;
  if (header.e_shstrndx >= SHN_FILE_LORESERVE) first.sh_link = header.e_shstrndx;
}

/// Sorts headers by their offsets. They mostly come in a few ascending runs, which are merged; where two offsets are
/// the same, or the runs are many, the order is left to a plain sort.
void sort_by_offset(std::vector<const elf_internal_shdr *> &headers) {
  constexpr size_t most_runs = 8;
  const auto plain_sort = [&] { std::ranges::sort(headers, {}, &elf_shdr::sh_offset); };
  std::vector<size_t> run_starts{0};
  for (size_t i = 1; i < headers.size(); ++i) {
    if (headers[i]->sh_offset == headers[i - 1]->sh_offset) return plain_sort();
    if (headers[i]->sh_offset < headers[i - 1]->sh_offset) run_starts.push_back(i);
  }
  if (run_starts.size() == 1) return;
  if (run_starts.size() > most_runs) return plain_sort();

  const std::vector<const elf_internal_shdr *> given = headers;
  run_starts.push_back(headers.size());
  for (size_t run = 1; run + 1 < run_starts.size(); ++run)
    std::ranges::inplace_merge(headers.begin(), headers.begin() + run_starts[run],
                               headers.begin() + run_starts[run + 1], {}, &elf_shdr::sh_offset);
  const auto is_tie = [](const elf_shdr *a, const elf_shdr *b) { return a->sh_offset == b->sh_offset; };
  if (std::ranges::adjacent_find(headers, is_tie) == headers.end()) return;
  headers = given;
  plain_sort();
}

/// In file order, so that the writes can be joined.
bool write_held_contents(orx &output) {
  std::vector<const elf_internal_shdr *> held;
  for (const elf_internal_shdr *header : elf_tdata(output).elf_sect_ptr)
    if (!header->contents.empty() && header->sh_type != SHT_NOBITS) held.push_back(header);
  sort_by_offset(held);
  return std::ranges::all_of(held, [&](const elf_internal_shdr *header) {
    const size_t size = std::min<size_t>(header->sh_size, header->contents.size());
    return orx_write_at(output, header->sh_offset, header->contents.first(size));
  });
}

/// In blocks, so that a file of many sections needs no second copy of its header table.
bool write_section_headers(orx &output) {
  constexpr size_t block_count = 1024;
  const elf_obj_tdata &elf = elf_tdata(output);
  const std::span<elf_internal_shdr *const> headers = elf.elf_sect_ptr;
  byte_vector bytes;
  bytes.reserve(std::min(headers.size(), block_count) * elf_shdr::file_size);
  for (size_t first = 0; first < headers.size(); first += block_count) {
    bytes.clear();
    byte_writer out(bytes);
    for (const elf_shdr *header : headers.subspan(first, std::min(block_count, headers.size() - first)))
      out.bytes(elf_encoded(*header, output.order()));
    if (!orx_write_at(output, elf.elf_header.e_shoff + first * elf_shdr::file_size, bytes)) return false;
  }
  return true;
}

bool write_headers(orx &output) {
  const elf_obj_tdata &elf = elf_tdata(output);
  if (!write_section_headers(output)) return false;

  byte_vector bytes;
  byte_writer out(bytes);
  out.bytes(elf_encoded(elf.elf_header, output.order()));
  for (const elf_internal_phdr &header : elf.phdr) out.bytes(elf_encoded(header, output.order()));
  return orx_write_at(output, 0, bytes);
}

std::optional<byte_view> written_contents(orx &output, const elf_internal_shdr &header) {
  if (header.sh_type == SHT_NULL || header.sh_type == SHT_NOBITS) return std::nullopt;
  if (const auto held = slice(header.contents, 0, header.sh_size)) return held;
  return orx_read_at(output, header.sh_offset, header.sh_size);
}

} // namespace

uint64_t orx_elf_assign_file_position_for_section(elf_internal_shdr &header, uint64_t offset, bool align) {
  if (align && header.sh_addralign > 1) offset = orx_elf_round_up(offset, header.sh_addralign);
  header.sh_offset = offset;
  if (header.orx_section) header.orx_section->filepos = static_cast<file_ptr>(offset);
  return header.sh_type == SHT_NOBITS ? offset : offset + header.sh_size;
}

bool orx_elf_compute_section_file_positions(orx &output, const elf_link_layout *link) {
  if (output.output_has_begun) return true;
  prepare_file_header(output);
  if (!orx_elf_number_sections(output, link)) return false;
  if (file_type(output) == ET_REL)
    lay_out_relocatable(output);
  else if (!orx_elf_lay_out_segments(output, link))
    return false;
  if (!sections_fit_in_file(output)) return false;
  if (link) add_tables(output, output.symcount != 0);
  output.output_has_begun = true;
  return true;
}

void orx_elf_set_symbol_table(orx &output, const elf_symbol_table_contents &table) {
  const auto place = [&](elf_internal_shdr &header, uint32_t type, uint32_t entry_size, byte_view contents) {
    header.sh_type = type;
    header.sh_entsize = entry_size;
    header.sh_addralign = type == SHT_STRTAB ? 1 : elf_file_align;
    header.sh_size = contents.size();
    header.contents = contents;
    place_next(output, header);
  };
  elf_obj_tdata &elf = elf_tdata(output);
  if (elf.symtab_section == 0) return;
  elf.symtab_hdr.sh_info = table.first_global;
  place(elf.symtab_hdr, SHT_SYMTAB, elf_internal_sym::file_size, table.symbols);
  if (elf.symtab_shndx_section != 0)
    place(elf.symtab_shndx_hdr, SHT_SYMTAB_SHNDX, elf_shndx_entry_size, table.extended_indices);
  place(elf.strtab_hdr, SHT_STRTAB, 0, table.names);
}

bool orx_elf_set_section_contents(asection &section, byte_view data, ufile_ptr offset) {
  orx &file = *section.owner;
  if (!file.readable() && !orx_elf_compute_section_file_positions(file, nullptr)) return false;
  const orx_elf_section_data &placed = elf_section_data(section);
  // These have no room in the file, and their bytes would land on a neighbour's.
  if (placed.this_idx == 0 || placed.this_hdr.sh_type == SHT_NOBITS) return true;
  return orx_write_at(file, placed.this_hdr.sh_offset + offset, data);
}

namespace {

/// Asks for what writing the relocations of the next sections reads: the record of the third section on, the
/// relocations of the second, and the symbols that those of the next one name. Each lies somewhere else, and with
/// many sections few of them are still at hand.
void prefetch_relocations_ahead(const asection &section) {
  constexpr size_t symbols_asked = 8;
  // Only the relocations that will be written are looked at, as the writer does.
  const auto written = [](const asection &of) {
    return of.flags.any(SEC_RELOC) ? of.orelocation.first(std::min<size_t>(of.reloc_count, of.orelocation.size()))
                                   : std::span<arelent>();
  };
  const asection *next = section.next;
  if (!next) return;
  const std::span<arelent> relocations = written(*next);
  for (const arelent &relocation : relocations.first(std::min(relocations.size(), symbols_asked)))
    prefetch(relocation.symbol, sizeof(asymbol));
  const asection *second = next->next;
  if (!second) return;
  prefetch(written(*second).data());
  if (const asection *third = second->next) prefetch(third, sizeof(orx_elf_section_data));
}

} // namespace

bool orx_elf_write_object_contents(orx &output) {
  // A file that is updated in place keeps its layout; only the contents of its sections have been written to.
  if (output.readable()) return true;
  elf_obj_tdata &elf = elf_tdata(output);
  if (!orx_elf_compute_section_file_positions(output, nullptr)) return false;
  if (!elf.o->tables_are_numbered && !build_tables(output)) return false;
  for (asection &section : output.sections) {
    prefetch_relocations_ahead(section);
    if (!orx_elf32_write_relocs(elf_section_data(section))) return false;
  }
  if (!place_the_rest(output) || !get_elf_backend_data(output).elf_backend_final_write_processing(output)) return false;
  store_extended_counts(elf);
  if (!write_held_contents(output) || !write_headers(output)) return false;
  return !elf.o->after_write_object_contents || elf.o->after_write_object_contents(output);
}

void orx_elf32_checksum_contents(orx &output, const std::function<void(byte_view)> &process) {
  const elf_obj_tdata &elf = elf_tdata(output);
  elf_internal_ehdr file_header = elf.elf_header;
  file_header.e_phoff = file_header.e_shoff = 0;
  process(elf_encoded(file_header, output.order()));
  for (const elf_internal_phdr &header : elf.phdr) process(elf_encoded(header, output.order()));
  for (const elf_internal_shdr *header : elf.elf_sect_ptr) {
    elf_shdr unplaced = *header;
    unplaced.sh_offset = 0;
    process(elf_encoded(unplaced, output.order()));
    if (const auto contents = written_contents(output, *header)) process(*contents);
  }
}
