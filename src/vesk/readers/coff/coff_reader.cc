// The COFF reader's whole read of a file: the line numbers and strings that the symbol table refers to, the symbol
// table itself, then the stab sections, DWARF and a separate debugging file.
#include "vesk/readers/coff/coff_reader.h"

#include "libquarn/bytes.h"
#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/coff/symbol_entries.h"
#include "orx/core/handle.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/coff/coff_symtab_reader.h"
#include "vesk/readers/dwarf/call_frame_info.h"
#include "vesk/readers/dwarf/partial_symtabs.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/types/builtin_types.h"

#include <string>

namespace vesk {
namespace {

// Plugs COFF files into the symbol reader interface. One read passes a record's file through
// several stages: its line numbers, strings and symbol entries are cut out of the file image
// first, because the walk in `coff_symtab_reader` refers to all three. The minimal symbols
// gathered there are installed before import slots are matched to them. Stabs and DWARF then add
// to the same record, and a separate debugging file is looked for only if no partial symbols came
// of it. `_initialize_coffread` must run before a read, since register symbols carry the index it
// stores.
class coff_reader final : public sym_fns {
public:
  void sym_init(objfile &record) const override {
    (void)dbx_symfile_info_make(record);
    // Functions need not appear in address order in a COFF symbol table, so lookups must not rely
    // on it.
    record.flags |= OBJF_UNSORTED_CODE;
  }
  void sym_read(objfile &record, int add_flags) const override;
  void sym_finish(objfile &record) const override {
    stabsread_clear_cache();
    dwarf2_free_objfile(record);
  }
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

/// The file range of every section's line numbers, read whole, with a zeroed entry after it as a terminator.
std::pair<std::vector<uint8_t>, ufile_ptr> read_line_numbers(orx &file) {
  // These starting values leave `high` below `low` when no section has line numbers, which gives
  // the empty result below.
  ufile_ptr low = ~ufile_ptr(0), high = 0;
  for (asection &section : file.sections) {
    const coff_section &coff = coff_section_data(section);
    if (coff.lineno_count == 0) continue;
    low = std::min<ufile_ptr>(low, coff.line_filepos);
    high = std::max<ufile_ptr>(high, coff.line_filepos + uint64_t(coff.lineno_count) * internal_lineno::file_size);
  }
  if (high <= low) return {};
  const std::optional<byte_view> bytes = slice(file.image, low, high - low);
  if (!bytes) error("\"%s\": error reading line numbers.", file.filename);
  std::vector<uint8_t> table(bytes->begin(), bytes->end());
  // `enter_linenos` stops at a line number of 0, so the last function's lines end at this entry.
  table.resize(table.size() + internal_lineno::file_size, 0);
  // `low` goes along because functions give file positions, which become indexes into the table by
  // subtracting it.
  return {std::move(table), low};
}

/// The string table after the symbols, with its length word; none when the file has none.
std::optional<byte_view> read_string_table(orx &file, ufile_ptr position) {
  if (position == 0) return std::nullopt;
  const std::optional<byte_view> word = slice(file.image, position, 4);
  if (!word) return std::nullopt;
  const uint64_t length = load_unsigned(*word, file.order());
  // The length counts its own four bytes: less than 4 is no table, and exactly 4 is a table
  // without texts.
  if (length < 4) return std::nullopt;
  if (length == 4) return *word;
  const std::optional<byte_view> table = slice(file.image, position, length);
  // A final zero byte means that a text starting anywhere in the table also ends within it.
  if (!table || table->back() != 0) error("\"%s\": can't get string table", file.filename);
  return table;
}

/// A PE image's import slots "__imp_NAME" and "_imp_NAME" make NAME a trampoline when it is code of this record.
void mark_import_trampolines(objfile &record) {
  for (minimal_symbol &slot : objfile_msymbols(record)) {
    const std::string_view name = slot.linkage_name();
    if (slot.type != mst_data || !(name.starts_with("__imp_") || name.starts_with("_imp_"))) continue;
    // The leading character of the name the slot stands for goes too.
    const size_t skip = name[1] == '_' ? 7 : 6;
    if (name.size() <= skip) continue;
    // "__imp__puts" loses 7 characters and "_imp__puts" loses 6; both give "puts".
    const std::string_view target = name.substr(skip);
    minimal_symbol *found = lookup_minimal_symbol(target, nullptr, &record).minsym;
    if (found && found->type == mst_text) found->type = mst_solib_trampoline;
  }
}

void read_stabs(objfile &record) {
  orx &file = *record.oorx;
  CORE_ADDR textaddr = 0;
  unsigned textsize = 0;
  asection *stabstr = nullptr;
  std::vector<asection *> stabsects;
  for (asection &section : file.sections) {
    const std::string_view name = section.name;
    if (name == ".text") {
      // Only ".text" itself sets the address; sections such as ".text.hot" just add to the size.
      textaddr = section.vma;
      textsize += unsigned(section.size);
    } else if (name.starts_with(".text")) {
      textsize += unsigned(section.size);
    } else if (name == ".stabstr") {
      stabstr = &section;
    } else if (name.starts_with(".stab") && name.substr(5).find_first_not_of("0123456789") == std::string_view::npos) {
      // ".stab" and ".stab2" arrive here, while ".stab.index" fails the test for digits.
      stabsects.push_back(&section);
    }
  }
  // A `.stabstr` section without any stabs is no error.
  if (stabsects.empty()) return;
  if (!stabstr)
    error("The debugging information in `%s' is corrupted.\nThe file has a `.stabs' section, but no `.stabstr' "
          "section.",
          file.filename);
  coffstab_build_psymtabs(record, textaddr, textsize, stabsects, stabstr->filepos, unsigned(stabstr->size));
}

void coff_reader::sym_read(objfile &record, int add_flags) const {
  orx &file = *record.oorx;
  const coff_tdata &data = coff_data(file);
  const bool pe_file = file.xvec->name.starts_with("pe") || file.xvec->name.starts_with("epoc-pe");

  std::vector<uint8_t> linetab;
  ufile_ptr linetab_offset = 0;
  // Without symbols there are no functions to refer to line numbers, so none are read.
  if (data.raw_syment_count > 0) std::tie(linetab, linetab_offset) = read_line_numbers(file);

  const uint64_t table_size = uint64_t(data.raw_syment_count) * coff_entry_size;
  const ufile_ptr strings_at = data.sym_filepos + table_size;
  const std::optional<byte_view> strings = read_string_table(file, strings_at);

  byte_view table;
  if (data.raw_syment_count > 0) {
    const std::optional<byte_view> bytes = slice(file.image, data.sym_filepos, table_size);
    if (!bytes) error("%s: error reading symbols", objfile_name(record));
    table = *bytes;
  }

  // The walk only collects into `msyms`; `mark_import_trampolines` looks names up in the record
  // and so has to follow `install`.
  minimal_symbol_reader msyms(record);
  coff_symtab_reader(record, msyms, table, strings, linetab, linetab_offset, pe_file).read();
  msyms.install();
  if (pe_file) mark_import_trampolines(record);

  read_stabs(record);
  if (dwarf2_has_info(record, nullptr)) {
    dwarf2_build_psymtabs(record);
    (void)dwarf2_frame_table(record);
  }
  // Full symbols from the COFF table don't count here: a file with those alone still has its debug
  // link followed.
  if (!objfile_has_partial_symbols(record)) {
    const std::string debugfile = find_separate_debug_file_by_debuglink(record);
    if (!debugfile.empty()) {
      orx_ref debug = symfile_orx_open(debugfile);
      symbol_file_add_separate(*debug, debugfile, add_flags, record);
    }
  }
}

class coff_register_funcs final : public symbol_register_ops {
public:
  // The symbol's value is a register number in the SDB numbering, which the architecture maps to
  // its own.
  int register_number(const symbol *sym, veskarch *arch) const override {
    return veskarch_sdb_reg_to_regnum(arch, int(sym->ginfo.value.ivalue));
  }
};

} // namespace

// Holds -1 until `_initialize_coffread` stores the registered index.
int &coff_register_index() {
  static int index = -1;
  return index;
}

void _initialize_coffread() {
  // Both objects are static because the registries keep referring to them after this function
  // returns.
  static const coff_reader reader;
  static const coff_register_funcs register_funcs;
  add_symtab_fns(orx_target_coff_flavour, reader);
  coff_register_index() = register_symbol_register_impl(LOC_REGISTER, &register_funcs);
}

} // namespace vesk
