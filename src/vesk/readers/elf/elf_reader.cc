#include "vesk/readers/elf/elf_reader.h"

#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/operations.h"
#include "orx/elf/file_data.h"
#include "orx/elf/read/tables.h"
#include "orx/elf/section.h"
#include "orx/elf/symbol.h"
#include "vesk/readers/dwarf/index_reader.h"
#include "vesk/readers/dwarf/partial_symtabs.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/readers/elf/gnu_ifunc.h"
#include "vesk/readers/probes/probe.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symbol_search.h"

#include <algorithm>

namespace vesk {
namespace {

/// What the walk over one table keeps from symbol to symbol: the name of the last file symbol, and the stabs
/// section addresses that the markers after it gave.
struct elf_read_state {
  const char *filesymname = "";
  bool have_file_symbol = false;
  std::optional<stab_section_info> pending_stabs;
};

/// Hands the section addresses of the last file symbol to the stabs reader.
void push_stab_section_info(objfile &record, elf_read_state &state) {
  if (!state.pending_stabs) return;
  dbx_symfile_info_make(record).stab_section_info.push_back(std::move(*state.pending_stabs));
  state.pending_stabs.reset();
}

asection *find_section_by_name(orx &file, std::string_view name) {
  for (asection &section : file.sections)
    if (section.name == name) return &section;
  return nullptr;
}

/// The allocated section whose range holds the address.
asection *section_holding(orx &file, CORE_ADDR address) {
  for (asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC) && section.vma <= address && address < section.vma + section.size) return &section;
  return nullptr;
}

recorded_minimal_symbol *record_minimal_symbol(minimal_symbol_reader &reader, objfile &record, std::string_view name,
                                               bool copy_name, CORE_ADDR address, minimal_symbol_type type,
                                               const asection *section) {
  // SPARC addresses carry no bits beyond the address, so code addresses are taken as they are.
  return reader.record_full(name, copy_name, address, type, vesk_orx_section_index(*record.oorx, section));
}

/// The kind of a defined symbol, or nothing when it makes no minimal symbol.
std::optional<minimal_symbol_type> kind_of(const asymbol &sym, bool synthetic) {
  const asection *section = sym.section;
  const bool external = sym.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE);
  if (orx_is_abs_section(section)) return mst_abs;
  if (section->flags.any(SEC_CODE)) {
    if (external) return sym.flags.any(BSF_IFUNC) ? mst_text_gnu_ifunc : mst_text;
    // The assembler's and the compiler's local labels.
    if ((sym.name.starts_with(".L") && !synthetic) || sym.name.starts_with("$L")) return std::nullopt;
    return mst_file_text;
  }
  if (section->flags.any(SEC_ALLOC)) {
    const bool loaded = section->flags.any(SEC_LOAD);
    if (external) return loaded ? mst_data : mst_bss;
    return loaded ? mst_file_data : mst_file_bss;
  }
  return std::nullopt;
}

/// The stabs-in-ELF section markers of a data section, whose addresses serve only the stabs reader; a marker for a
/// section that the record does not know is an ordinary local symbol.
bool is_stabs_section_marker(const objfile &record, const asymbol &sym) {
  if (sym.flags.any(BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE) || orx_is_abs_section(sym.section)) return false;
  if (sym.section->flags.any(SEC_CODE) || !sym.section->flags.any(SEC_ALLOC)) return false;
  if (sym.name == "Bbss.bss") return record.sect_index_bss >= 0;
  if (sym.name == "Ddata.data") return record.sect_index_data >= 0;
  if (sym.name == "Drodata.rodata") return record.sect_index_rodata >= 0;
  return false;
}

/// A marker's address for its section index, in the section information of the current file symbol.
void record_stabs_section_marker(objfile &record, const asymbol &sym, CORE_ADDR offset, elf_read_state &state) {
  const int largest = std::max({record.sect_index_bss, record.sect_index_data, record.sect_index_rodata});
  if (!state.pending_stabs) {
    state.pending_stabs.emplace();
    state.pending_stabs->sections.assign(size_t(largest) + 1, 0);
    if (state.have_file_symbol)
      state.pending_stabs->filename = state.filesymname;
    else
      complaint(symfile_complaints(), "elf/stab section information %s without a preceding file symbol", sym.name);
  }
  const int index = sym.name == "Bbss.bss"     ? record.sect_index_bss
                    : sym.name == "Ddata.data" ? record.sect_index_data
                                               : record.sect_index_rodata;
  CORE_ADDR &slot = state.pending_stabs->sections[size_t(index)];
  if (slot != 0) complaint(symfile_complaints(), "duplicated elf/stab section information for %s", state.filesymname);
  slot = sym.value + sym.section->vma + offset;
}

void record_trampoline(minimal_symbol_reader &reader, objfile &record, const asymbol &sym, elf_read_state &state,
                       bool copy_names) {
  orx &file = *record.oorx;
  if (sym.value == 0) return;
  asection *plt = section_holding(file, sym.value);
  if (!plt) return;
  if (!plt->name.starts_with(".plt") && find_section_by_name(file, ".plt")) return;
  const CORE_ADDR offset = record.section_offset(vesk_orx_section_index(file, plt));
  if (recorded_minimal_symbol *made =
          record_minimal_symbol(reader, record, sym.name, copy_names, sym.value + offset, mst_solib_trampoline, plt))
    reader.set_filename(made, state.filesymname);
}

void read_one(minimal_symbol_reader &reader, objfile &record, elf_symbol_table_kind kind, const asymbol &sym,
              bool copy_names, bool stripped, elf_read_state &state) {
  orx &file = *record.oorx;
  if (sym.name.empty()) return;
  const int index = vesk_orx_section_index(file, sym.section);
  if (index < 0 || index >= record.num_sections()) internal_error(__FILE__, __LINE__, "Section index is uninitialized");
  const CORE_ADDR offset = record.section_offset(index);
  const bool synthetic = kind == elf_symbol_table_kind::synthetic;

  if (kind == elf_symbol_table_kind::dynamic && orx_is_und_section(sym.section) && sym.flags.any(BSF_FUNCTION)) {
    record_trampoline(reader, record, sym, state, copy_names);
    return;
  }
  if (kind == elf_symbol_table_kind::dynamic && !stripped) return;
  if (sym.flags.any(BSF_FILE)) {
    push_stab_section_info(record, state);
    state.filesymname = record.per_orx->intern(sym.name).data();
    state.have_file_symbol = true;
    return;
  }
  if (sym.flags.any(BSF_SECTION_SYM) || !sym.flags.any(BSF_LOCAL | BSF_GLOBAL | BSF_WEAK | BSF_UNIQUE)) return;
  if (orx_is_und_section(sym.section) || orx_is_com_section(sym.section) || orx_is_ind_section(sym.section)) return;
  if (is_stabs_section_marker(record, sym)) {
    record_stabs_section_marker(record, sym, offset, state);
    return;
  }

  CORE_ADDR address = sym.value + (orx_is_abs_section(sym.section) ? 0 : sym.section->vma);
  if (!orx_is_abs_section(sym.section) && !sym.section->flags.any(SEC_THREAD_LOCAL)) address += offset;
  const std::optional<minimal_symbol_type> type = kind_of(sym, synthetic);
  if (!type) return;
  recorded_minimal_symbol *made =
      record_minimal_symbol(reader, record, sym.name, copy_names, address, *type, sym.section);
  if (!made) return;
  if (!synthetic)
    if (const elf_symbol_type *elf = elf_symbol_from(sym)) made->set_size(elf->internal_elf_sym.st_size);
  reader.set_filename(made, state.filesymname);
  // Recording another symbol may move this one.
  const uint32_t size = made->size;
  const bool has_size = made->has_size;

  // A default version: the symbol is also known by its bare name.
  if (const size_t at = sym.name.find("@@"); at != std::string_view::npos && at > 0)
    if (recorded_minimal_symbol *bare =
            record_minimal_symbol(reader, record, sym.name.substr(0, at), true, address, *type, sym.section)) {
      bare->size = size;
      bare->has_size = has_size;
      reader.set_filename(bare, state.filesymname);
    }

  // A PLT entry also stands for the function it leads to.
  if (synthetic && *type == mst_text && sym.name.size() > 4 && sym.name.ends_with("@plt"))
    if (recorded_minimal_symbol *stub = record_minimal_symbol(reader, record, sym.name.substr(0, sym.name.size() - 4),
                                                              true, address, mst_solib_trampoline, sym.section)) {
      stub->set_size(size);
      stub->created_by_vesk = true;
      reader.set_filename(stub, state.filesymname);
    }
}

/// Names the slots of the global offset table that the PLT jumps through: "NAME@got.plt".
void elf_rel_plt_read(minimal_symbol_reader &reader, objfile &record, std::span<asymbol *const> dynamic) {
  orx &file = *record.oorx;
  if (record.separate_debug_objfile_backlink) return;
  asection *plt = find_section_by_name(file, ".plt");
  asection *got_plt = find_section_by_name(file, ".got.plt");
  if (!plt || !got_plt) return;
  asection *relocations = nullptr;
  for (asection &section : file.sections) {
    const elf_internal_shdr &header = elf_section_data(section).this_hdr;
    if (header.is_relocations() && header.sh_info == unsigned(plt->target_index)) {
      relocations = &section;
      break;
    }
  }
  if (!relocations) return;
  std::optional<std::span<arelent>> entries = orx_canonicalize_reloc(*relocations, dynamic);
  if (!entries) return;
  const unsigned long pointer_size = 4;
  std::string name;
  for (const arelent &entry : *entries) {
    const CORE_ADDR address = entry.address;
    if (address < got_plt->vma || address >= got_plt->vma + got_plt->size || !entry.symbol) continue;
    name.assign(entry.symbol->name);
    name += "@got.plt";
    if (recorded_minimal_symbol *slot =
            record_minimal_symbol(reader, record, name, true, address, mst_slot_got_plt, got_plt))
      slot->set_size(pointer_size);
  }
}

class elf_reader : public sym_fns {
public:
  /// A new main program starts the stabs reader afresh.
  void sym_new_init(objfile &) const override { stabsread_new_init(); }
  void sym_init(objfile &record) const override { record.flags |= OBJF_UNSORTED_CODE; }
  void sym_read(objfile &record, int add_flags) const override;
  void sym_finish(objfile &record) const override { dwarf2_free_objfile(record); }
  std::unique_ptr<symfile_segment_data> sym_segments(orx &file) const override { return elf_symfile_segments(file); }
  const sym_probe_fns *probe_fns() const override { return &elf_probe_fns(); }
};

/// The symbols of the regular table, not counting the null one.
size_t regular_symbol_count(const orx &file) {
  const elf_internal_shdr &header = elf_tdata(file).symtab_hdr;
  const size_t entries = header.sh_size / elf_internal_sym::file_size;
  return entries > 0 ? entries - 1 : 0;
}

/// The section a symbol's record names, as the object library gives it to a canonical symbol.
asection *section_of(orx &file, const elf_internal_sym &sym) {
  if (sym.st_shndx == SHN_UNDEF) return orx_und_section_ptr;
  if (sym.st_shndx == SHN_COMMON) return orx_com_section_ptr;
  asection *section = orx_section_from_elf_index(file, sym.st_shndx);
  return section ? section : orx_abs_section_ptr;
}

symbol_flags flags_of(const elf_internal_sym &sym) {
  symbol_flags flags = BSF_NO_FLAGS;
  switch (sym.binding()) {
  case STB_LOCAL: flags = BSF_LOCAL; break;
  case STB_GLOBAL:
    if (sym.st_shndx != SHN_UNDEF && sym.st_shndx != SHN_COMMON) flags = BSF_GLOBAL;
    break;
  case STB_WEAK: flags = BSF_WEAK; break;
  case STB_GNU_UNIQUE: flags = BSF_UNIQUE; break;
  default: break;
  }
  switch (sym.type()) {
  case STT_SECTION: return flags | BSF_SECTION_SYM | BSF_DEBUGGING;
  case STT_FILE: return flags | BSF_FILE | BSF_DEBUGGING;
  case STT_FUNC: return flags | BSF_FUNCTION;
  case STT_OBJECT:
  case STT_COMMON: return flags | BSF_OBJECT;
  case STT_TLS: return flags | BSF_THREAD_LOCAL;
  case STT_GNU_IFUNC: return flags | BSF_IFUNC;
  default: return flags;
  }
}

/// Reads the regular table record by record, each as the object library would describe it, without keeping the
/// library's own copy of every symbol: a large program's symbols are then held once, as minimal symbols.
void read_regular_symbols(minimal_symbol_reader &reader, objfile &record) {
  orx &file = *record.oorx;
  const elf_internal_shdr &header = elf_tdata(file).symtab_hdr;
  if (header.sh_size == 0) return;
  const std::optional<elf_symbol_table> table = elf_symbol_table::open(file, header);
  if (!table) error("Can't read symbols from %s: %s", file.filename, orx_errmsg());
  reader.reserve(table->size());
  elf_read_state state;
  const bool executable = file.flags.any(EXEC_P | DYNAMIC);
  for (size_t index = 1; index < table->size(); ++index) {
    const std::optional<elf_internal_sym> raw = table->get(index);
    if (!raw) error("Can't read symbols from %s: %s", file.filename, orx_errmsg());
    elf_symbol_type sym;
    sym.internal_elf_sym = *raw;
    sym.the_orx = &file;
    sym.name = orx_elf_sym_name(file, header, *raw);
    sym.flags = flags_of(*raw);
    sym.section = section_of(file, *raw);
    // The value of a common symbol's record is its alignment; an executable's values are addresses.
    sym.value = raw->st_shndx == SHN_COMMON ? raw->st_size : raw->st_value;
    if (executable) sym.value -= sym.section->vma;
    read_one(reader, record, elf_symbol_table_kind::regular, sym, false, false, state);
  }
  push_stab_section_info(record, state);
}

/// The reader of a file with DWARF: its partial symbols are read on first need.
class elf_reader_lazy_psyms final : public elf_reader {
public:
  bool can_read_psymbols() const override { return true; }
  void sym_read_psymbols(objfile &record) const override {
    if (dwarf2_has_info(record, nullptr)) dwarf2_build_psymtabs(record);
  }
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

/// The reader of a file whose stabs gave it partial symbols.
class elf_reader_stabs final : public elf_reader {
public:
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

/// Hands a `.stab` section with its `.stabstr` to the stabs reader.
bool read_stabs(objfile &record) {
  orx &file = *record.oorx;
  asection *stab = find_section_by_name(file, ".stab");
  asection *stabstr = find_section_by_name(file, ".stabstr");
  if (!stab || !stabstr) {
    if (dbx_symfile_info *info = dbx_symfile_info_of(record)) info->stab_section_info.clear();
    return false;
  }
  elfstab_build_psymtabs(record, *stab, stabstr->filepos, unsigned(stabstr->size));
  // The section addresses of the markers served the partial symtabs only.
  dbx_symfile_info_make(record).stab_section_info.clear();
  return true;
}

/// The reader of a file whose index section stands for its partial symbols.
class elf_reader_vesk_index final : public elf_reader {
public:
  const quick_symbol_functions *qf() const override { return &dwarf2_vesk_index_functions(); }
};

std::optional<orx_symbol_table> read_table(orx &file, bool dynamic) {
  const elf_obj_tdata &elf = elf_tdata(file);
  if (dynamic ? elf.dynsymtab_section == 0 : elf.symtab_hdr.sh_size == 0) return orx_symbol_table{};
  std::optional<orx_symbol_table> table =
      dynamic ? orx_canonicalize_dynamic_symtab(file) : orx_canonicalize_symtab(file);
  if (!table) error("Can't read symbols from %s: %s", file.filename, orx_errmsg());
  return table;
}

void elf_reader::sym_read(objfile &record, int add_flags) const {
  orx &file = *record.oorx;
  if (symtab_create_debug())
    fprintf_unfiltered(*vesk_stdlog(), "Reading minimal symbols of objfile %s ...\n", objfile_name(record));
  minimal_symbol_reader reader(record);
  read_regular_symbols(reader, record);
  const orx_symbol_table regular;
  orx_symbol_table dynamic = *read_table(file, true);
  if (!dynamic.empty()) {
    elf_symtab_read(reader, record, elf_symbol_table_kind::dynamic, dynamic, false);
    elf_rel_plt_read(reader, record, dynamic);
  }
  orx &synthetic_source = record.separate_debug_objfile_backlink && record.separate_debug_objfile_backlink->oorx
                              ? *record.separate_debug_objfile_backlink->oorx
                              : file;
  if (std::optional<orx_symbol_table> synthetic = orx_get_synthetic_symtab(synthetic_source, regular, dynamic);
      synthetic && !synthetic->empty())
    elf_symtab_read(reader, record, elf_symbol_table_kind::synthetic, *synthetic, true);
  // The symbols themselves stay with the handle; only the list of them goes before the table is made.
  orx_symbol_table().swap(dynamic);
  reader.install();
  if (symtab_create_debug()) fprintf_unfiltered(*vesk_stdlog(), "Done reading minimal symbols.\n");
  // The stabs and mdebug readers take over from here as they are registered. DWARF is read through an index when
  // the file has a usable one, else into partial symbols, now or on first need. A file that is still without
  // debugging information may keep it in a file of its own.
  const bool stabs = read_stabs(record);
  if (dwarf2_has_info(record, nullptr)) {
    static const elf_reader_lazy_psyms lazy;
    static const elf_reader_vesk_index indexed;
    if (!objfile_has_partial_symbols(record) && dwarf2_initialize_objfile(record))
      objfile_set_sym_fns(record, &indexed);
    else
      objfile_set_sym_fns(record, &lazy);
  } else if (stabs) {
    static const elf_reader_stabs with_stabs;
    objfile_set_sym_fns(record, &with_stabs);
  } else if (!objfile_has_partial_symbols(record) && !objfile_has_full_symbols(record)) {
    read_separate_debug_file(record, add_flags);
  }
}

const elf_reader &elf_sym_fns() {
  static const elf_reader reader;
  return reader;
}

} // namespace

void elf_symtab_read(minimal_symbol_reader &reader, objfile &record, elf_symbol_table_kind kind,
                     std::span<asymbol *const> symbols, bool copy_names) {
  elf_read_state state;
  const bool stripped = regular_symbol_count(*record.oorx) == 0;
  for (const asymbol *sym : symbols)
    if (sym) read_one(reader, record, kind, *sym, copy_names, stripped, state);
  push_stab_section_info(record, state);
}

std::unique_ptr<symfile_segment_data> elf_symfile_segments(orx &file) {
  const std::optional<std::span<const elf_internal_phdr>> headers = orx_get_elf_phdrs(file);
  if (!headers) return nullptr;
  auto data = std::make_unique<symfile_segment_data>();
  for (const elf_internal_phdr &header : *headers)
    if (header.p_type == PT_LOAD) {
      data->segment_bases.push_back(header.p_vaddr);
      data->segment_sizes.push_back(header.p_memsz);
    }
  if (data->segment_bases.empty()) return nullptr;
  data->segment_info.assign(file.sections.size(), 0);
  for (const asection &section : file.sections) {
    if (!section.flags.any(SEC_ALLOC)) continue;
    size_t segment = 0;
    for (; segment < data->segment_bases.size(); ++segment) {
      const CORE_ADDR base = data->segment_bases[segment], size = data->segment_sizes[segment];
      if (size != 0 && base <= section.vma && section.vma < base + size) break;
    }
    if (segment < data->segment_bases.size())
      data->segment_info[size_t(section.index)] = int(segment + 1);
    else if (section.size > 0 && section.flags.any(SEC_LOAD))
      warning("Loadable section \"%s\" outside of ELF segments", section.name);
  }
  return data;
}

void _initialize_elfread() {
  add_symtab_fns(orx_target_elf_flavour, elf_sym_fns());
  install_elf_gnu_ifunc_fns();
}

} // namespace vesk
