// How the dumper shows the symbols and the private headers of an ELF file.
#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/core/numbers.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/elf/backend.h"
#include "orx/elf/read/tables.h"

#include <algorithm>

namespace {

std::string_view version_name(const elf_obj_tdata &elf, uint16_t index) {
  if (index == VER_NDX_LOCAL) return "";
  if (index == VER_NDX_GLOBAL) return "Base";
  if (index <= elf.verdef.size()) return elf.verdef[index - 1].vd_nodename.value_or("");
  std::string_view name;
  for (const elf_internal_verneed &from : elf.verref) {
    const auto version = std::ranges::find(from.auxiliaries, index, &elf_vernaux::vna_other);
    if (version != from.auxiliaries.end()) name = version->vna_nodename;
  }
  return name;
}

void print_version(const elf_obj_tdata &elf, output_stream &out, uint16_t version) {
  if (elf.dynversym_section == 0 || (elf.dynverdef_section == 0 && elf.dynverref_section == 0)) return;
  const std::string_view name = version_name(elf, version & VERSYM_VERSION);
  if (version & VERSYM_HIDDEN)
    out.print(" %-12s", format("(%s)", name));
  else
    out.print("  %-11s", name);
}

void print_visibility(output_stream &out, uint8_t st_other) {
  constexpr std::string_view names[] = {"", " .internal", " .hidden", " .protected"};
  if (st_other < std::size(names))
    out.write(names[st_other]);
  else
    out.print(" 0x%02x", st_other);
}

void print_symbol_line(const orx &file, output_stream &out, const asymbol &symbol) {
  const elf_symbol_type blank;
  const elf_symbol_type &elf = elf_symbol_from(symbol) ? *elf_symbol_from(symbol) : blank;
  const elf_internal_sym &record = elf.internal_elf_sym;
  orx_print_symbol_vandf(file, out, symbol);
  out.put(' ');
  out.write(symbol.section ? symbol.section->name : "(*none*)");
  out.put('\t');
  // The size of a common symbol has been shown as its value; this column then has its alignment.
  orx_fprintf_vma(file, out, orx_is_com_section(symbol.section) ? record.st_value : record.st_size);
  print_version(elf_tdata(file), out, elf.version);
  print_visibility(out, record.st_other);
  out.put(' ');
  out.write(symbol.name);
}

void print_program_header(output_stream &out, const elf_internal_phdr &header) {
  std::string type(get_segment_type(header.p_type));
  if (type.empty()) type = format("0x%lx", header.p_type);
  out.print("%8s off    0x%08x vaddr 0x%08x paddr 0x%08x align 2**%u\n", type, header.p_offset, header.p_vaddr,
            header.p_paddr, orx_log2(header.p_align));
  const auto letter = [&](uint32_t flag, char set) { return header.p_flags & flag ? set : '-'; };
  out.print("         filesz 0x%08x memsz 0x%08x flags %c%c%c", header.p_filesz, header.p_memsz, letter(PF_R, 'r'),
            letter(PF_W, 'w'), letter(PF_X, 'x'));
  if (const uint32_t others = header.p_flags & ~(PF_R | PF_W | PF_X)) out.print(" %lx", others);
  out.put('\n');
}

struct dynamic_tag {
  uint32_t tag;
  std::string_view name;
  bool is_string = false;
};

constexpr dynamic_tag dynamic_tags[] = {
    {DT_NEEDED, "NEEDED", true},
    {DT_PLTRELSZ, "PLTRELSZ"},
    {DT_PLTGOT, "PLTGOT"},
    {DT_HASH, "HASH"},
    {DT_STRTAB, "STRTAB"},
    {DT_SYMTAB, "SYMTAB"},
    {DT_RELA, "RELA"},
    {DT_RELASZ, "RELASZ"},
    {DT_RELAENT, "RELAENT"},
    {DT_STRSZ, "STRSZ"},
    {DT_SYMENT, "SYMENT"},
    {DT_INIT, "INIT"},
    {DT_FINI, "FINI"},
    {DT_SONAME, "SONAME", true},
    {DT_RPATH, "RPATH", true},
    {DT_SYMBOLIC, "SYMBOLIC"},
    {DT_REL, "REL"},
    {DT_RELSZ, "RELSZ"},
    {DT_RELENT, "RELENT"},
    {DT_PLTREL, "PLTREL"},
    {DT_DEBUG, "DEBUG"},
    {DT_TEXTREL, "TEXTREL"},
    {DT_JMPREL, "JMPREL"},
    {DT_BIND_NOW, "BIND_NOW"},
    {DT_INIT_ARRAY, "INIT_ARRAY"},
    {DT_FINI_ARRAY, "FINI_ARRAY"},
    {DT_INIT_ARRAYSZ, "INIT_ARRAYSZ"},
    {DT_FINI_ARRAYSZ, "FINI_ARRAYSZ"},
    {DT_RUNPATH, "RUNPATH", true},
    {DT_FLAGS, "FLAGS"},
    {DT_PREINIT_ARRAY, "PREINIT_ARRAY"},
    {DT_PREINIT_ARRAYSZ, "PREINIT_ARRAYSZ"},
    {DT_CHECKSUM, "CHECKSUM"},
    {DT_PLTPADSZ, "PLTPADSZ"},
    {DT_MOVEENT, "MOVEENT"},
    {DT_MOVESZ, "MOVESZ"},
    {DT_FEATURE, "FEATURE"},
    {DT_POSFLAG_1, "POSFLAG_1"},
    {DT_SYMINSZ, "SYMINSZ"},
    {DT_SYMINENT, "SYMINENT"},
    {DT_GNU_HASH, "GNU_HASH"},
    {DT_CONFIG, "CONFIG", true},
    {DT_DEPAUDIT, "DEPAUDIT", true},
    {DT_AUDIT, "AUDIT", true},
    {DT_PLTPAD, "PLTPAD"},
    {DT_MOVETAB, "MOVETAB"},
    {DT_SYMINFO, "SYMINFO"},
    {DT_VERSYM, "VERSYM"},
    {DT_RELACOUNT, "RELACOUNT"},
    {DT_RELCOUNT, "RELCOUNT"},
    {DT_FLAGS_1, "FLAGS_1"},
    {DT_VERDEF, "VERDEF"},
    {DT_VERDEFNUM, "VERDEFNUM"},
    {DT_VERNEED, "VERNEED"},
    {DT_VERNEEDNUM, "VERNEEDNUM"},
    {DT_AUXILIARY, "AUXILIARY", true},
    {DT_USED, "USED"},
    {DT_FILTER, "FILTER", true},
};

bool print_dynamic_section(orx &file, output_stream &out, asection &section) {
  out.write("\nDynamic Section:\n");
  // In a file of debugging information the section has no contents, and reads as a closing entry.
  if (section.flags.none(SEC_HAS_CONTENTS)) return true;
  const auto contents = orx_get_full_section_contents(section);
  if (!contents) return false;
  const uint32_t strings = elf_section_data(section).this_hdr.sh_link;
  for (byte_reader in(*contents, file.order()); in.remaining() >= elf_internal_dyn::file_size;) {
    const auto entry = elf_internal_dyn::decode(in);
    if (entry.d_tag == DT_NULL) break;
    const auto *known = std::ranges::find(dynamic_tags, entry.d_tag, &dynamic_tag::tag);
    const bool is_known = known != std::end(dynamic_tags);
    out.print("  %-20s ", is_known ? std::string(known->name) : format("0x%lx", entry.d_tag));
    if (!is_known || !known->is_string) {
      out.print("0x%08x\n", entry.d_un);
    } else if (const auto text = orx_elf_string_from_elf_section(file, strings, entry.d_un)) {
      out.print("%s\n", *text);
    } else {
      return false;
    }
  }
  return true;
}

void print_version_definitions(const elf_obj_tdata &elf, output_stream &out) {
  out.write("\nVersion definitions:\n");
  for (const elf_internal_verdef &definition : elf.verdef) {
    out.print("%d 0x%2.2x 0x%8.8lx %s\n", definition.vd_ndx, definition.vd_flags, definition.vd_hash,
              definition.vd_nodename.value_or("<corrupt>"));
    if (!definition.vd_orx) break;
    if (definition.auxiliaries.size() <= 1) continue;
    out.put('\t');
    for (const auto &parent : std::span(definition.auxiliaries).subspan(1)) out.print("%s ", parent.vda_nodename);
    out.put('\n');
  }
}

void print_version_references(const elf_obj_tdata &elf, output_stream &out) {
  out.write("\nVersion References:\n");
  for (const elf_internal_verneed &from : elf.verref) {
    out.print("  required from %s:\n", from.vn_filename);
    for (const elf_internal_vernaux &version : from.auxiliaries)
      out.print("    0x%8.8lx 0x%2.2x %2.2d %s\n", version.vna_hash, version.vna_flags, version.vna_other,
                version.vna_nodename);
  }
}

} // namespace

void elf_backend_data::print_symbol(orx &file, output_stream &out, const asymbol &symbol,
                                    orx_print_symbol_type how) const {
  switch (how) {
  case orx_print_symbol_name: out.write(symbol.name); break;
  case orx_print_symbol_more: out.print("elf %s %lx", orx_sprintf_vma(file, symbol.value), symbol.flags.bits()); break;
  case orx_print_symbol_all: print_symbol_line(file, out, symbol); break;
  }
}

bool elf_backend_data::print_private_orx_data(orx &file, output_stream &out) const {
  const elf_obj_tdata &elf = elf_tdata(file);
  if (!elf.phdr.empty()) out.write("\nProgram Header:\n");
  for (const elf_internal_phdr &header : elf.phdr) print_program_header(out, header);

  asection *dynamic = orx_get_section_by_name(file, ".dynamic");
  if (dynamic && !print_dynamic_section(file, out, *dynamic)) return false;

  if (!orx_elf_need_version_tables(file)) return false;
  if (elf.dynverdef_section != 0) print_version_definitions(elf, out);
  if (elf.dynverref_section != 0) print_version_references(elf, out);
  return true;
}
