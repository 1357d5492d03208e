// The first pass over a table of stabs: one walk records the minimal symbols of the linker symbols among the
// entries, and cuts the table into partial symbol tables, one for each source file. a.out files keep the table as
// their symbol table; ELF and COFF files keep it in `.stab` sections.
#include "formats/stab.h"
#include "libquarn/file_name.h"
#include "orx/aout/file_data.h"
#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <cstring>
#include <limits>

namespace vesk {
namespace {

/// The entry types whose text is a name, a symbol descriptor and a type: the entries that make partial symbols.
constexpr bool describes_symbol(int type) {
  switch (type) {
  case N_GSYM:
  case N_FUN:
  case N_STSYM:
  case N_LCSYM:
  case N_ROSYM:
  case N_PC:
  case N_M2C:
  case N_LSYM:
  case N_SCOPE:
  case N_NBSTS:
  case N_NBLCS: return true;
  default: return false;
  }
}

// Registered with the program's start, before any record is made.
registry_key<objfile, dbx_symfile_info> dbx_objfile_data_key_instance;
registry_key<objfile, dbx_symfile_info> &dbx_objfile_data_key() { return dbx_objfile_data_key_instance; }

struct header_file_location {
  const char *name;
  unsigned long instance;
  partial_symtab *pst;
};

/// The state of one walk over the entries.
struct scan_state {
  objfile &record;
  dbx_symfile_info &info;
  minimal_symbol_reader &reader;
  std::vector<header_file_location> bincl_list;
  std::vector<const char *> includes;
  std::vector<partial_symtab *> dependencies;
  partial_symtab *pst = nullptr;
  bool textlow_not_set = true;
  bool past_first_source_file = false;
  int prev_so_symnum = -10;
  int first_so_symnum = 0;
  CORE_ADDR lowest_text_address = std::numeric_limits<CORE_ADDR>::max();
  enum language psymtab_language = language_unknown;
  const char *last_function_name = nullptr;
  CORE_ADDR last_function_start = 0;
  const char *dirname_nso = nullptr;
  int data_sect_index = -1;
};

bool sofun_address_maybe_missing(objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  return arch && veskarch_sofun_address_maybe_missing(arch) != 0;
}

CORE_ADDR offset_of(const objfile &record, int index) { return index >= 0 ? record.section_offset(index) : 0; }

bool is_vtable_name(std::string_view name) {
  // The virtual-table names of the current mangling and of the older ones.
  return name.starts_with("_ZTV") || name.starts_with("__vt_") || name.starts_with("_vt$") || name.starts_with("_vt.");
}

void record_minimal_symbol(scan_state &s, const char *name, CORE_ADDR address, int type) {
  objfile &record = s.record;
  minimal_symbol_type ms_type = mst_unknown;
  int section = -1;
  switch (type) {
  case N_ABS | N_EXT: ms_type = mst_abs; break;
  case N_TEXT | N_EXT:
    ms_type = mst_text;
    section = record.sect_index_text;
    break;
  case N_TEXT:
  case N_FN_SEQ:
  case N_FN:
  case N_NBTEXT:
    ms_type = mst_file_text;
    section = record.sect_index_text;
    break;
  case N_DATA | N_EXT:
    ms_type = mst_data;
    section = record.sect_index_data;
    break;
  case N_DATA: {
    std::string_view plain = name;
    const char leading = record.oorx ? record.oorx->xvec->symbol_leading_char : 0;
    if (leading && !plain.empty() && plain[0] == leading) plain.remove_prefix(1);
    ms_type = plain == "__DYNAMIC" || std::string_view(name) == "__DYNAMIC" || is_vtable_name(plain) ? mst_data
                                                                                                     : mst_file_data;
    section = record.sect_index_data;
    break;
  }
  case N_BSS:
    ms_type = mst_file_bss;
    section = record.sect_index_bss;
    break;
  case N_BSS | N_EXT:
    ms_type = mst_bss;
    section = record.sect_index_bss;
    break;
  case N_SETV | N_EXT:
    ms_type = mst_data;
    section = record.sect_index_data;
    break;
  default: break;
  }
  if ((ms_type == mst_file_text || ms_type == mst_text) && address < s.lowest_text_address)
    s.lowest_text_address = address;
  s.reader.record_full(name, true, address, ms_type, section);
}

CORE_ADDR text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

partial_symtab *end_psymtab_here(scan_state &s, long capping_symbol_offset, CORE_ADDR capping_text,
                                 bool textlow_not_set);

void enumeration_constants(scan_state &s, const char *p) {
  // After the descriptor: the type number and '=' of the definition.
  while ((*p >= '0' && *p <= '9') || *p == '(' || *p == ')' || *p == ',' || *p == '=') ++p;
  if (*p++ != 'e') return;
  if (*p == '-') {
    while (*p && *p != ':') ++p;
    if (*p) ++p;
  }
  while (*p && *p != ';' && *p != ',') {
    if (is_continuation(p)) {
      const char *next = stabs().next_symbol_text_func ? stabs().next_symbol_text_func() : nullptr;
      if (!next) return;
      p = next;
      continue;
    }
    const char *q = p;
    while (*q && *q != ':') ++q;
    if (!*q) return;
    add_psymbol_to_list({p, size_t(q - p)}, true, VAR_DOMAIN, LOC_CONST, psymbol_list::statics, 0, 0,
                        s.psymtab_language, s.record);
    p = q;
    while (*p && *p != ',') ++p;
    if (*p) ++p;
  }
}

void debugging_symbol(scan_state &s, const internal_nlist &nlist, const char *namestring) {
  objfile &record = s.record;
  if (nlist.n_type == N_FUN && *namestring == 0) {
    if (s.pst) {
      const CORE_ADDR end = nlist.n_value + s.last_function_start;
      if (s.pst->texthigh == 0 || end > s.pst->texthigh) s.pst->texthigh = end;
    }
    return;
  }
  const char *p = std::strchr(namestring, ':');
  if (!p) return;
  std::string_view name(namestring, size_t(p - namestring));
  std::string canonical;
  if (s.psymtab_language == language_cplus)
    if (std::optional<std::string> c = installed_cplus_name_services().canonicalize_string(name)) {
      canonical = std::move(*c);
      name = canonical;
    }
  CORE_ADDR value = nlist.n_value;
  switch (p[1]) {
  case 'S':
    value += offset_of(record, s.data_sect_index);
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_STATIC, psymbol_list::statics, 0, value, s.psymtab_language,
                        record);
    return;
  case 'G':
    value += offset_of(record, s.data_sect_index);
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, 0, value, s.psymtab_language, record);
    return;
  case 'T':
    if (name.size() >= 2 || (name.size() == 1 && name[0] != ' ')) {
      add_psymbol_to_list(name, true, STRUCT_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                          s.psymtab_language, record);
      if (p[2] == 't')
        add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                            s.psymtab_language, record);
    }
    enumeration_constants(s, p + (p[2] == 't' ? 3 : 2));
    return;
  case 't':
    if (!name.empty())
      add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                          s.psymtab_language, record);
    enumeration_constants(s, p + 2);
    return;
  case 'c':
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_CONST, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                        s.psymtab_language, record);
    return;
  case 'f':
  case 'F': {
    if (!s.pst)
      complaint(symfile_complaints(), "function `%s' appears to be defined outside of all compilation units", name);
    const CORE_ADDR offset = text_offset(record);
    value += offset;
    s.last_function_name = namestring;
    if (nlist.n_value == 0 && sofun_address_maybe_missing(record))
      if (CORE_ADDR found = find_stab_function_addr(namestring, s.pst ? s.pst->filename.data() : nullptr, record))
        value = found;
    if (s.pst && s.textlow_not_set && sofun_address_maybe_missing(record)) {
      s.pst->textlow = value;
      s.textlow_not_set = false;
    }
    s.last_function_start = value;
    if (s.pst && (s.textlow_not_set || (value < s.pst->textlow && value != offset))) {
      s.pst->textlow = value;
      s.textlow_not_set = false;
    }
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_BLOCK, p[1] == 'F' ? psymbol_list::global : psymbol_list::statics,
                        0, value, s.psymtab_language, record);
    return;
  }
  case '#':
  case ':':
  case 'V': return;
  default:
    if (!starts_type_number(p[1])) complaint(symfile_complaints(), "unknown symbol descriptor `%c'", p[1]);
  }
}

void source_file(scan_state &s, const internal_nlist &nlist, const char *namestring) {
  objfile &record = s.record;
  const int symnum = stabs().symnum;
  CORE_ADDR valu = nlist.n_value + text_offset(record);
  bool prev_textlow_not_set = s.textlow_not_set;
  if (nlist.n_value == 0 && sofun_address_maybe_missing(record)) {
    s.textlow_not_set = true;
    valu = 0;
  } else {
    s.textlow_not_set = false;
  }
  s.past_first_source_file = true;
  if (s.prev_so_symnum != symnum - 1) {
    s.first_so_symnum = symnum;
    if (s.pst) {
      end_psymtab_here(s, long(symnum) * s.info.symbol_size, valu > s.pst->texthigh ? valu : s.pst->texthigh,
                       prev_textlow_not_set);
      s.pst = nullptr;
    }
  }
  s.prev_so_symnum = symnum;
  if (*namestring == 0) return;
  if (lbasename(namestring).empty()) {
    s.dirname_nso = namestring;
    return;
  }
  if (s.pst) return;
  s.pst = start_psymtab_common(record, record.section_offsets, namestring, valu);
  symloc *loc = record.objfile_obstack.make<symloc>();
  loc->ldsymoff = size_t(s.first_so_symnum) * size_t(s.info.symbol_size);
  loc->symbol_size = s.info.symbol_size;
  loc->file_string_offset = stabs().file_string_table_offset;
  loc->entries = s.info.entries.data();
  loc->entries_size = s.info.entries.size();
  s.pst->read_symtab_private = loc;
  s.pst->read_symtab = dbx_read_symtab;
  elfstab_offset_sections(record, *s.pst);
  s.psymtab_language = deduce_language_from_filename(namestring);
  if (s.dirname_nso) s.pst->dirname = record.per_orx->intern(s.dirname_nso);
  s.dirname_nso = nullptr;
}

void include_language(scan_state &s, const char *name) {
  const enum language language = deduce_language_from_filename(name);
  if (language != language_unknown && !(s.psymtab_language == language_cplus && language == language_c))
    s.psymtab_language = language;
}

void scan_one(scan_state &s, const internal_nlist &nlist) {
  objfile &record = s.record;
  stabs_state &state = stabs();
  const int symnum = state.symnum;
  const char *namestring = nullptr;
  const auto text = [&] { return namestring ? namestring : (namestring = set_namestring(record, nlist)); };
  CORE_ADDR value = nlist.n_value;
  if (describes_symbol(nlist.n_type)) {
    debugging_symbol(s, nlist, text());
    return;
  }
  switch (nlist.n_type) {
  case N_UNDF:
    if (state.processing_acc_compilation && nlist.n_strx == 1) {
      const size_t next = state.next_file_string_table_offset + size_t(nlist.n_value);
      if (next < state.next_file_string_table_offset) error("string table offset backs up at %d", symnum);
      state.file_string_table_offset = state.next_file_string_table_offset;
      state.next_file_string_table_offset = next;
      s.past_first_source_file = true;
    }
    return;
  case N_ABS | N_EXT: record_minimal_symbol(s, text(), value, nlist.n_type); return;
  case N_TEXT | N_EXT:
  case N_NBTEXT | N_EXT: record_minimal_symbol(s, text(), value + text_offset(record), nlist.n_type); return;
  case N_DATA:
  case N_DATA | N_EXT:
  case N_NBDATA | N_EXT:
    record_minimal_symbol(s, text(), value + offset_of(record, record.sect_index_data), nlist.n_type);
    return;
  case N_BSS:
  case N_BSS | N_EXT:
  case N_SETV | N_EXT:
  case N_NBBSS | N_EXT:
    record_minimal_symbol(s, text(), value + offset_of(record, record.sect_index_bss), nlist.n_type);
    return;
  case N_TEXT:
  case N_FN_SEQ:
  case N_FN:
  case N_NBTEXT: {
    value += text_offset(record);
    const std::string_view name = text();
    if (name.starts_with("-l") || name.ends_with(".o")) {
      if (s.past_first_source_file && s.pst && s.pst->textlow <= value) {
        end_psymtab_here(s, long(symnum) * s.info.symbol_size, value > s.pst->texthigh ? value : s.pst->texthigh,
                         s.textlow_not_set);
        s.pst = nullptr;
      } else {
        s.past_first_source_file = true;
      }
      return;
    }
    record_minimal_symbol(s, text(), value, nlist.n_type);
    return;
  }
  case N_SO: source_file(s, nlist, text()); return;
  case N_BINCL: {
    include_language(s, text());
    if (!s.pst) {
      complaint(symfile_complaints(), "N_BINCL %s not in entries for any file, at symtab pos %d", text(), symnum);
      return;
    }
    s.bincl_list.push_back({text(), nlist.n_value, s.pst});
    s.includes.push_back(text());
    return;
  }
  case N_SOL: {
    include_language(s, text());
    if (!s.pst) return;
    const char *name = text();
    if (filename_cmp(name, s.pst->filename) == 0) return;
    for (const char *include : s.includes)
      if (filename_cmp(name, include) == 0) return;
    s.includes.push_back(name);
    return;
  }
  case N_EXCL: {
    const char *name = text();
    partial_symtab *found = nullptr;
    for (const header_file_location &h : s.bincl_list)
      if (h.instance == nlist.n_value && std::strcmp(h.name, name) == 0) {
        found = h.pst;
        break;
      }
    if (!found) {
      complaint(symfile_complaints(), "\"repeated\" header file %s not previously seen, at symtab pos %d", name,
                symnum);
      return;
    }
    if (found == s.pst) return;
    for (partial_symtab *d : s.dependencies)
      if (d == found) return;
    s.dependencies.push_back(found);
    return;
  }
  case N_ENDM:
    if (s.pst && sofun_address_maybe_missing(record)) {
      end_psymtab_here(s, long(symnum) * s.info.symbol_size, 0, s.textlow_not_set);
      s.pst = nullptr;
    }
    return;
  case N_UNDF | N_EXT:
  case N_ABS:
  case N_INDR:
  case N_INDR | N_EXT:
  case N_SETA:
  case N_SETA | N_EXT:
  case N_SETT:
  case N_SETT | N_EXT:
  case N_SETD:
  case N_SETD | N_EXT:
  case N_SETB:
  case N_SETB | N_EXT:
  case N_SETV:
  case N_FNAME:
  case N_MAIN:
  case N_NSYMS:
  case N_OBJ:
  case N_OPT:
  case N_RSYM:
  case N_DSLINE:
  case N_BSLINE:
  case N_DEFD:
  case N_EHDECL:
  case N_CATCH:
  case N_SSYM:
  case N_ALIAS:
  case N_PSYM:
  case N_EINCL:
  case N_ENTRY:
  case N_LBRAC:
  case N_PATCH:
  case N_RBRAC:
  case N_BCOMM:
  case N_ECOMM:
  case N_ECOML:
  case N_NBDATA:
  case N_NBBSS:
  case N_LENG: return;
  default: complaint(symfile_complaints(), "unknown symbol type %s", ::format("0x%x", unsigned(nlist.n_type)));
  }
}

partial_symtab *end_psymtab_here(scan_state &s, long capping_symbol_offset, CORE_ADDR capping_text,
                                 bool textlow_not_set) {
  partial_symtab *made =
      end_psymtab(s.record, *s.pst, s.includes, capping_symbol_offset, capping_text, s.dependencies, textlow_not_set);
  s.includes.clear();
  s.dependencies.clear();
  stabs().has_line_numbers = false;
  return made;
}

/// The walk over every entry.
void read_dbx_symtab(objfile &record, dbx_symfile_info &info, minimal_symbol_reader &reader) {
  stabs_state &state = stabs();
  scan_state s{.record = record, .info = info, .reader = reader};
  state.file_string_table_offset = 0;
  state.next_file_string_table_offset = 0;
  state.has_line_numbers = false;
  s.bincl_list.reserve(20);
  s.data_sect_index = record.sect_index_data >= 0     ? record.sect_index_data
                      : record.sect_index_bss >= 0    ? record.sect_index_bss
                      : record.sect_index_rodata >= 0 ? record.sect_index_rodata
                                                      : -1;
  if (s.data_sect_index < 0) internal_error(__FILE__, __LINE__, "sect_index_rodata not initialized");
  const size_t size = size_t(info.symbol_size);
  const size_t count = info.entries.size() / size;
  size_t next = 0;
  state.next_symbol_text_func = [&]() -> const char * {
    if (next >= count) return nullptr;
    const internal_nlist nlist = decode_nlist(info, next++);
    state.symnum = int(next - 1);
    return set_namestring(record, nlist);
  };
  struct reset {
    ~reset() { stabs().next_symbol_text_func = nullptr; }
  } reset;
  for (next = 0; next < count;) {
    quit_if_interrupted();
    state.symnum = int(next);
    const internal_nlist nlist = decode_nlist(info, next++);
    if (nlist.n_type == N_SLINE) {
      state.has_line_numbers = true;
      continue;
    }
    ++record.stats.n_stabs;
    scan_one(s, nlist);
  }
  state.symnum = int(count);
  if (s.pst) {
    const CORE_ADDR text_end =
        (s.lowest_text_address == std::numeric_limits<CORE_ADDR>::max() ? info.text_addr + text_offset(record)
                                                                        : s.lowest_text_address) +
        CORE_ADDR(info.text_size);
    end_psymtab_here(s, long(count) * long(size), text_end > s.pst->texthigh ? text_end : s.pst->texthigh,
                     s.textlow_not_set);
  }
}

/// The file's name and why the library could not read the bytes that it was asked for.
[[noreturn]] void unreadable(objfile &record) { error("%s: %s.", std::string(objfile_name(record)), orx_errmsg()); }

/// The string section's contents, with a zero after them, on the record's arena.
void read_string_section(objfile &record, dbx_symfile_info &info, file_ptr offset, unsigned size) {
  orx &file = *record.oorx;
  if (uint64_t(size) > orx_get_size(file)) error("ridiculous string table size: %d bytes", size);
  const std::optional<byte_view> bytes = orx_read_at(file, ufile_ptr(offset), size);
  if (!bytes) unreadable(record);
  record.stats.sz_strtab += int(size) + 1;
  info.stringtab_size = size;
  // The strings are read in place when the last of them ends the section, as every text must end inside it.
  if (size > 0 && bytes->back() == 0) {
    info.stringtab = reinterpret_cast<const char *>(bytes->data());
    return;
  }
  char *table = static_cast<char *>(record.objfile_obstack.allocate(size_t(size) + 1));
  std::memcpy(table, bytes->data(), size);
  table[size] = 0;
  info.stringtab = table;
}

/// The minimal symbols of a dynamically linked a.out file: its dynamic symbols when it has no others, and a
/// trampoline for each procedure-linkage slot that its dynamic relocations fill.
void read_aout_dynamic_symbols(objfile &record, dbx_symfile_info &info, minimal_symbol_reader &reader) {
  orx &file = *record.oorx;
  if (file.arch() == orx_arch_unknown) return;
  const std::optional<orx_symbol_table> dynamic = orx_canonicalize_dynamic_symtab(file);
  if (!dynamic) return;
  const CORE_ADDR text = text_offset(record), data = offset_of(record, record.sect_index_data),
                  bss = offset_of(record, record.sect_index_bss);
  if (info.symcount == 0) {
    scan_state s{.record = record, .info = info, .reader = reader};
    for (const asymbol *sym : *dynamic) {
      if (!sym || !sym->section || orx_is_und_section(sym->section) || orx_is_com_section(sym->section)) continue;
      const CORE_ADDR address = sym->value + sym->section->vma;
      int type;
      CORE_ADDR offset;
      if (sym->section->flags.any(SEC_CODE)) {
        type = N_TEXT;
        offset = text;
      } else if (sym->section->flags.any(SEC_DATA)) {
        type = N_DATA;
        offset = data;
      } else if (sym->section->flags.any(SEC_ALLOC)) {
        type = N_BSS;
        offset = bss;
      } else {
        continue;
      }
      if (sym->flags.any(BSF_GLOBAL)) type |= N_EXT;
      record_minimal_symbol(s, std::string(sym->name).c_str(), address + offset, type);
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
      address -= 2;
    } else {
      continue;
    }
    reader.record_full(entry.symbol->name, true, address + data, mst_solib_trampoline, record.sect_index_data);
  }
}

/// The minimal symbols and partial symtabs of the record's table of entries.
void dbx_symfile_read_entries(objfile &record, dbx_symfile_info &info) {
  orx &file = *record.oorx;
  stabs_state &state = stabs();
  state.symfile_relocatable = file.flags.any(HAS_RELOC);
  const std::string_view target = file.xvec->name;
  state.block_address_function_relative = target.starts_with("elf") || target.starts_with("som") ||
                                          target.starts_with("coff") || target.starts_with("pe") ||
                                          target.starts_with("epoc-pe") || target.starts_with("nlm");
  state.stringtab = info.stringtab;
  state.stringtab_size = info.stringtab_size;
  state.symbol_size = info.symbol_size;
  if (record.global_psymbols.capacity() == 0 && record.static_psymbols.capacity() == 0)
    init_psymbol_list(record, info.symcount);
  minimal_symbol_reader reader(record);
  psymtab_discard_guard guard(record);
  read_dbx_symtab(record, info, reader);
  if (orx_is_aout(file) && file.flags.any(DYNAMIC | D_PAGED) && aout_data(file).header.flags & internal_exec::dynamic)
    read_aout_dynamic_symbols(record, info, reader);
  reader.install();
  guard.release();
}

/// What the three section builders share.
void stabs_section_setup(objfile &record, dbx_symfile_info &info, file_ptr stabstroffset, unsigned stabstrsize) {
  info.symbol_size = int(stab_record::file_size);
  info.symcount = int(info.entries.size() / stab_record::file_size);
  read_string_section(record, info, stabstroffset, stabstrsize);
  stabsread_new_init();
  info.header_files.clear();
  info.header_files.reserve(10);
  stabs().this_object_header_files.assign(1, 0);
  stabs().processing_acc_compilation = true;
  dbx_symfile_read_entries(record, info);
}

/// The size of `section`, once the file is seen to hold that many of its bytes: a damaged header sizes nothing.
size_t held_section_size(objfile &record, asection &section) {
  if (!orx_get_section_buffer_size(section)) unreadable(record);
  return size_t(section.size);
}

/// A section's contents with its relocations applied, or as they are in the file.
void read_stab_section(objfile &record, asection &section, std::vector<uint8_t> &out) {
  std::vector<uint8_t> relocated = symfile_relocate_debug_section(record, section);
  if (!relocated.empty()) {
    out.insert(out.end(), relocated.begin(), relocated.end());
    return;
  }
  const size_t at = out.size(), size = held_section_size(record, section);
  out.resize(at + size);
  if (!orx_get_section_contents(section, byte_span(out.data() + at, size))) unreadable(record);
}

} // namespace

void stabs_partial_symbol(objfile &record, minimal_symbol_reader &reader, partial_symtab &pst, int type,
                          CORE_ADDR value, const char *text, enum language language) {
  scan_state s{.record = record, .info = dbx_symfile_info_make(record), .reader = reader};
  s.pst = &pst;
  s.textlow_not_set = false;
  s.psymtab_language = language;
  s.data_sect_index = record.sect_index_data >= 0     ? record.sect_index_data
                      : record.sect_index_bss >= 0    ? record.sect_index_bss
                      : record.sect_index_rodata >= 0 ? record.sect_index_rodata
                                                      : -1;
  if (!describes_symbol(type)) return;
  internal_nlist nlist;
  nlist.n_type = uint8_t(type);
  nlist.n_value = value;
  debugging_symbol(s, nlist, text);
}

internal_nlist decode_nlist(const dbx_symfile_info &info, size_t index) {
  // Every entry is read here, so the fields are taken straight from the bytes.
  const uint8_t *e = info.entries.data() + index * size_t(info.symbol_size);
  const bool big = info.order == byte_order::big;
  const auto u32 = [big](const uint8_t *p) {
    return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  internal_nlist n;
  n.n_strx = u32(e);
  n.n_type = e[4];
  n.n_desc = uint16_t(big ? e[6] << 8 | e[7] : e[7] << 8 | e[6]);
  n.n_value = u32(e + 8);
  return n;
}

dbx_symfile_info *dbx_symfile_info_of(objfile &record) { return record.registry_data.get(dbx_objfile_data_key()); }

dbx_symfile_info &dbx_symfile_info_make(objfile &record) {
  return record.registry_data.emplace(dbx_objfile_data_key());
}

const char *set_namestring(objfile &record, const internal_nlist &nlist) {
  (void)record;
  stabs_state &state = stabs();
  const size_t offset = size_t(nlist.n_strx) + state.file_string_table_offset;
  if (offset < nlist.n_strx || offset >= state.stringtab_size || !state.stringtab) {
    complaint(symfile_complaints(), "bad string table offset in symbol %d", state.symnum);
    return "<bad string table offset>";
  }
  return state.stringtab + offset;
}

CORE_ADDR find_stab_function_addr(const char *namestring, const char *filename, objfile &record) {
  const char *colon = std::strchr(namestring, ':');
  const std::string name(namestring, colon ? size_t(colon - namestring) : std::strlen(namestring));
  bound_minimal_symbol msym = lookup_minimal_symbol(name, filename, &record);
  if (!msym) msym = lookup_minimal_symbol(name + "_", filename, &record);
  if (!msym && filename) {
    msym = lookup_minimal_symbol(name, nullptr, &record);
    if (!msym) msym = lookup_minimal_symbol(name + "_", nullptr, &record);
  }
  return msym ? msym.address() : 0;
}

CORE_ADDR stabs_text_offset(const objfile &record) { return text_offset(record); }

partial_symtab *end_psymtab(objfile &record, partial_symtab &pst, std::span<const char *const> include_list,
                            long capping_symbol_offset, CORE_ADDR capping_text,
                            std::span<partial_symtab *const> dependency_list, bool textlow_not_set) {
  symloc *loc = static_cast<symloc *>(pst.read_symtab_private);
  if (capping_symbol_offset != -1 && loc) loc->ldsymlen = size_t(capping_symbol_offset) - loc->ldsymoff;
  pst.texthigh = capping_text;
  const bool maybe_missing = sofun_address_maybe_missing(record);
  if (maybe_missing) {
    if (textlow_not_set)
      pst.textlow = pst.texthigh;
    else
      for (partial_symtab *other : record.psymtabs)
        if (other != &pst && other->texthigh == 0 && other->textlow != 0) other->texthigh = pst.textlow;
  }
  pst.n_global_syms = int(record.global_psymbols.size()) - pst.globals_offset;
  pst.n_static_syms = int(record.static_psymbols.size()) - pst.statics_offset;
  pst.dependencies.assign(dependency_list.begin(), dependency_list.end());
  for (const char *include : include_list) {
    partial_symtab *sub = allocate_psymtab(include, record);
    sub->section_offsets = pst.section_offsets;
    sub->read_symtab_private = record.objfile_obstack.make<symloc>();
    sub->dependencies = {&pst};
    sub->read_symtab = dbx_read_symtab;
  }
  sort_pst_symbols(record, pst);
  if (include_list.empty() && dependency_list.empty() && pst.n_global_syms == 0 && pst.n_static_syms == 0 &&
      !stabs().has_line_numbers) {
    discard_psymtab(record, &pst);
    return nullptr;
  }
  return &pst;
}

void elfstab_offset_sections(objfile &record, partial_symtab &pst) {
  dbx_symfile_info *info = dbx_symfile_info_of(record);
  if (!info || info->stab_section_info.empty()) return;
  const std::string_view filename = lbasename(pst.filename);
  stab_section_info *questionable = nullptr, *chosen = nullptr;
  for (stab_section_info &maybe : info->stab_section_info)
    if (filename_cmp(filename, maybe.filename) == 0) {
      if (maybe.found == 0) {
        chosen = &maybe;
        break;
      }
      questionable = &maybe;
    }
  if (!chosen && questionable) {
    complaint(symfile_complaints(), "elf/stab section information questionable for %s", filename);
    chosen = questionable;
  }
  if (!chosen) {
    complaint(symfile_complaints(), "elf/stab section information missing for %s", filename);
    return;
  }
  ++chosen->found;
  for (size_t i = 0; i < chosen->sections.size() && i < pst.section_offsets.size(); ++i)
    pst.section_offsets[i] = chosen->sections[i];
}

void elfstab_build_psymtabs(objfile &record, asection &stabsect, file_ptr stabstroffset, unsigned stabstrsize) {
  orx &file = *record.oorx;
  dbx_symfile_info &info = dbx_symfile_info_make(record);
  CORE_ADDR low = std::numeric_limits<CORE_ADDR>::max(), high = 0;
  for (asection &section : file.sections)
    if (section.flags.any(SEC_CODE)) {
      low = std::min<CORE_ADDR>(low, section.vma);
      high = std::max<CORE_ADDR>(high, section.vma + section.size);
    }
  if (high == 0) error("Can't find any code sections in symbol file");
  info.text_addr = low;
  info.text_size = int(high - low);
  info.symtab_offset = stabsect.filepos;
  info.order = file.header_order();
  info.stab_sections = {&stabsect};
  info.entries_storage = symfile_relocate_debug_section(record, stabsect);
  if (!info.entries_storage.empty()) {
    info.entries = info.entries_storage;
  } else if (!stabsect.flags.any(SEC_HAS_CONTENTS)) {
    info.entries = {};
  } else {
    // Without relocations to apply, the entries are read in place.
    const std::optional<byte_view> entries = orx_read_at(file, ufile_ptr(stabsect.filepos), stabsect.size);
    if (!entries) unreadable(record);
    info.entries = *entries;
  }
  stabs_section_setup(record, info, stabstroffset, stabstrsize);
}

void coffstab_build_psymtabs(objfile &record, CORE_ADDR textaddr, unsigned textsize,
                             std::span<asection *const> stabsects, file_ptr stabstroffset, unsigned stabstrsize) {
  orx &file = *record.oorx;
  dbx_symfile_info &info = dbx_symfile_info_make(record);
  info.text_addr = textaddr;
  info.text_size = int(textsize);
  info.order = file.header_order();
  info.stab_sections.assign(stabsects.begin(), stabsects.end());
  info.symtab_offset = stabsects.empty() ? 0 : stabsects.front()->filepos;
  info.entries_storage.clear();
  for (asection *section : stabsects) read_stab_section(record, *section, info.entries_storage);
  info.entries = info.entries_storage;
  stabs_section_setup(record, info, stabstroffset, stabstrsize);
}

void stabsect_build_psymtabs(objfile &record, std::string_view stab_name, std::string_view stabstr_name,
                             std::string_view text_name) {
  orx &file = *record.oorx;
  const auto find = [&](std::string_view name) -> asection * {
    for (asection &section : file.sections)
      if (section.name == name) return &section;
    return nullptr;
  };
  asection *stabsect = find(stab_name), *stabstrsect = find(stabstr_name);
  if (!stabsect) return;
  if (!stabstrsect)
    error("stabsect_build_psymtabs:  Found stabs (%s), but not string section (%s)", stab_name, stabstr_name);
  record.registry_data.set(dbx_objfile_data_key(), dbx_symfile_info{});
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  asection *text = find(text_name);
  if (!text) error("Can't find %s section in symbol file", text_name);
  info.text_addr = text->vma;
  info.text_size = int(text->size);
  info.order = file.header_order();
  info.stab_sections = {stabsect};
  info.entries_storage.clear();
  read_stab_section(record, *stabsect, info.entries_storage);
  info.entries = info.entries_storage;
  info.symbol_size = int(stab_record::file_size);
  info.symcount = int(info.entries.size() / stab_record::file_size);
  std::vector<uint8_t> strings(held_section_size(record, *stabstrsect));
  if (!orx_get_section_contents(*stabstrsect, strings)) unreadable(record);
  char *table = static_cast<char *>(record.objfile_obstack.allocate(strings.size() + 1));
  std::memcpy(table, strings.data(), strings.size());
  table[strings.size()] = 0;
  info.stringtab = table;
  info.stringtab_size = strings.size();
  record.stats.sz_strtab += int(strings.size()) + 1;
  stabsread_new_init();
  info.header_files.clear();
  stabs().this_object_header_files.assign(1, 0);
  stabs().processing_acc_compilation = true;
  dbx_symfile_read_entries(record, info);
}

namespace {

/// The reader of a.out files, whose symbol table is the table of stabs.
class aout_reader final : public sym_fns {
public:
  void sym_new_init(objfile &) const override {
    stabsread_new_init();
    stabs().this_object_header_files.assign(1, 0);
  }
  void sym_init(objfile &record) const override;
  void sym_read(objfile &record, int add_flags) const override;
  void sym_finish(objfile &) const override { stabs().this_object_header_files.clear(); }
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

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
  info.symcount = int(header.a_syms / stab_record::file_size);
  info.symtab_offset = file_ptr(header.symbols_position());
  const std::optional<byte_view> entries =
      orx_read_at(file, ufile_ptr(header.symbols_position()), orx_size_type(info.symcount) * stab_record::file_size);
  if (!entries) unreadable(record);
  info.entries = *entries;
  const uint64_t strings_at = header.strings_position();
  if (strings_at == 0) return;
  const orx_size_type file_size = orx_get_size(file);
  if (strings_at >= file_size) return;
  const std::optional<byte_view> size_word =
      orx_read_at(file, ufile_ptr(strings_at), std::min<orx_size_type>(8, file_size - strings_at));
  if (!size_word) unreadable(record);
  if (size_word->size() < 4) error("ridiculous string table size (%d bytes).", int(size_word->size()));
  const uint64_t size = load_unsigned(size_word->subspan(0, 4), info.order);
  if (size < 8 || size > file_size) error("ridiculous string table size (%d bytes).", int(size));
  const std::optional<byte_view> strings = orx_read_at(file, ufile_ptr(strings_at), size);
  if (!strings) unreadable(record);
  char *table = static_cast<char *>(record.objfile_obstack.allocate(size + 1));
  std::memcpy(table, strings->data(), size);
  table[size] = 0;
  info.stringtab = table;
  info.stringtab_size = size;
  record.stats.sz_strtab += int(size);
}

void aout_reader::sym_read(objfile &record, int) const {
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  stabs().file_string_table_offset = 0;
  dbx_symfile_read_entries(record, info);
}

} // namespace

void _initialize_dbxread() {
  dbx_objfile_data_key();
  static const aout_reader reader;
  add_symtab_fns(orx_target_aout_flavour, reader);
}

} // namespace vesk
