// The reader of a.out files, whose symbol table is the table of stabs, with its strings after it; a dynamically
// linked file adds the minimal symbols of its dynamic symbols and procedure-linkage slots.
#include "formats/stab.h"
#include "orx/aout/file_data.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/operations.h"
#include "vesk/readers/stabs/psymtab_scan.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

namespace vesk {

namespace stab_scan {

// Symbols are taken from the dynamic table only when the file has no stabs, but the relocations
// are gone through in either case. A file of unknown architecture or without dynamic symbols adds
// nothing.
void read_aout_dynamic_symbols(objfile &record, dbx_symfile_info &info, minimal_symbol_reader &reader) {
  orx &file = *record.oorx;
  if (file.arch() == orx_arch_unknown) return;
  const std::optional<orx_symbol_table> dynamic = orx_canonicalize_dynamic_symtab(file);
  if (!dynamic) return;
  const CORE_ADDR text = stabs_text_offset(record), data = offset_of(record, record.sect_index_data),
                  bss = offset_of(record, record.sect_index_bss);
  if (info.symcount == 0) {
    for (const asymbol *sym : *dynamic) {
      // Undefined and common symbols have no place in this file yet, so there is no address to
      // record.
      if (!sym || !sym->section || orx_is_und_section(sym->section) || orx_is_com_section(sym->section)) continue;
      const CORE_ADDR address = sym->value + sym->section->vma;
      // The entry type that the symbol's section makes it, and the offset it moves by; none when it is not loaded.
      const auto kind = [&]() -> std::optional<std::pair<int, CORE_ADDR>> {
        // The order matters: loaded code and data sections normally carry SEC_ALLOC as well, and
        // testing it first would class them as N_BSS.
        if (sym->section->flags.any(SEC_CODE)) return std::pair{N_TEXT, text};
        if (sym->section->flags.any(SEC_DATA)) return std::pair{N_DATA, data};
        if (sym->section->flags.any(SEC_ALLOC)) return std::pair{N_BSS, bss};
        return std::nullopt;
      }();
      if (!kind) continue;
      auto [type, offset] = *kind;
      if (sym->flags.any(BSF_GLOBAL)) type |= N_EXT;
      (void)record_minimal_symbol(record, reader, std::string(sym->name).c_str(), address + offset, type);
    }
  }
  const std::optional<std::vector<arelent>> relocations = orx_canonicalize_dynamic_reloc(file, *dynamic);
  if (!relocations) return;
  const bool sparc = file.arch() == orx_arch_sparc;
  for (const arelent &entry : *relocations) {
    if (!entry.howto || !entry.symbol) continue;
    CORE_ADDR address = entry.address;
    if (sparc && entry.howto->type == 22) {
      // A jump slot of the procedure linkage table.
    } else if (file.arch() == orx_arch_m68k && entry.howto->type == 16) {
      // The symbol is placed two bytes before the relocated address, so an entry at 0x2002 is
      // recorded at 0x2000 plus the data offset.
      address -= 2;
    } else {
      continue;
    }
    reader.record_full(entry.symbol->name, true, address + data, mst_solib_trampoline, record.sect_index_data);
  }
}

} // namespace stab_scan

namespace {

/// The reader of a.out files, whose symbol table is the table of stabs.
class aout_reader final : public sym_fns {
public:
  // The header file table lives in the shared stabs() state; it restarts with a single zero entry
  // here and is emptied again by sym_finish.
  void sym_new_init(objfile &) const override {
    stabsread_new_init();
    stabs().this_object_header_files.assign(1, 0);
  }
  void sym_init(objfile &record) const override;
  void sym_read(objfile &record, int add_flags) const override;
  void sym_finish(objfile &) const override { stabs().this_object_header_files.clear(); }
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

// Fills the dbx_symfile_info that sym_read and the scan work from, so it must run before them.
// Only .text is required; the pointers to the other two sections may stay unset. The section
// pointers refer to elements of file.sections, which must therefore stay in place.
void aout_reader::sym_init(objfile &record) const {
  orx &file = *record.oorx;
  record.registry_data.set(dbx_objfile_data_key(), dbx_symfile_info{});
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  for (asection &section : file.sections) {
    if (section.name == ".text") info.text_section = &section;
    if (section.name == ".data") info.data_section = &section;
    if (section.name == ".bss") info.bss_section = &section;
  }
  if (!info.text_section) error("Can't find .text section in symbol file");
  info.text_addr = info.text_section->vma;
  info.text_size = int(info.text_section->size);
  info.order = file.header_order();
  const internal_exec &header = aout_data(file).header;
  info.symbol_size = int(stab_record::file_size);
  // The division rounds down, so a trailing partial record is ignored.
  info.symcount = int(header.a_syms / stab_record::file_size);
  info.symtab_offset = file_ptr(header.symbols_position());
  const std::optional<byte_view> entries =
      orx_read_at(file, ufile_ptr(header.symbols_position()), orx_size_type(info.symcount) * stab_record::file_size);
  // This call must not return, as the next line dereferences the result; the same holds for the
  // two checks further down.
  if (!entries) unreadable_stabs(record);
  info.entries = *entries;
  const uint64_t strings_at = header.strings_position();
  if (strings_at == 0) return;
  const orx_size_type file_size = orx_get_size(file);
  // A string table placed at or past the end of the file is treated as absent, not as an error.
  if (strings_at >= file_size) return;
  // The read is cut to what the file still holds. With 6 bytes left it yields 6, enough for the
  // four-byte size word; with 3 left the check below reports an error.
  const std::optional<byte_view> size_word =
      orx_read_at(file, ufile_ptr(strings_at), std::min<orx_size_type>(8, file_size - strings_at));
  if (!size_word) unreadable_stabs(record);
  if (size_word->size() < 4) error("ridiculous string table size (%d bytes).", int(size_word->size()));
  const uint64_t size = load_unsigned(size_word->subspan(0, 4), info.order);
  // Checked before the read, so that a corrupt size word cannot ask for more than the file's whole
  // length.
  if (size < 8 || size > file_size) error("ridiculous string table size (%d bytes).", int(size));
  // Reading starts again at the size word, because string offsets in a.out symbols are counted
  // from there.
  const std::optional<byte_view> strings = orx_read_at(file, ufile_ptr(strings_at), size);
  if (!strings) unreadable_stabs(record);
  info.stringtab = terminated_strings(record, *strings);
  info.stringtab_size = size;
  record.stats.sz_strtab += int(size);
}

void aout_reader::sym_read(objfile &record, int) const {
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  // All entries of an a.out file share one string table, so the offset left in the shared state by
  // an earlier read must be cleared before the scan.
  stabs().file_string_table_offset = 0;
  stab_scan::read_entries(record, info);
}

} // namespace

void _initialize_dbxread() {
  dbx_objfile_data_key();
  // Static, so that the reader outlives this call and stays valid for the symbol reading done
  // later.
  static const aout_reader reader;
  add_symtab_fns(orx_target_aout_flavour, reader);
}

} // namespace vesk
