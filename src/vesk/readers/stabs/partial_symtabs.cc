// The first pass over a table of stabs: one walk records the minimal symbols of the linker symbols among the
// entries, and cuts the table into partial symbol tables, one for each source file. a.out files keep the table as
// their symbol table (aout_reader.cc); ELF and COFF files keep it in `.stab` sections (stab_sections.cc).
#include "formats/stab.h"
#include "libquarn/file_name.h"
#include "orx/aout/file_data.h"
#include "orx/core/handle.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/stabs/psymtab_scan.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace vesk {
namespace stab_scan {
namespace {

/// The sections that linker symbols' entries count from.
enum class linker_section { none, text, data, bss };

/// The minimal symbol that each type of linker symbol's entry makes, and the section it lies in.
struct linker_symbol_kind {
  int type;
  minimal_symbol_type kind;
  linker_section section;
};
// record_minimal_symbol looks a type up by its exact value, so the N_EXT bit needs a row of its
// own: N_TEXT | N_EXT is mst_text, and plain N_TEXT is mst_file_text. A type without a row becomes
// mst_unknown with section -1.
constexpr linker_symbol_kind linker_symbol_kinds[] = {
    {N_ABS | N_EXT, mst_abs, linker_section::none},   {N_TEXT | N_EXT, mst_text, linker_section::text},
    {N_TEXT, mst_file_text, linker_section::text},    {N_FN_SEQ, mst_file_text, linker_section::text},
    {N_FN, mst_file_text, linker_section::text},      {N_NBTEXT, mst_file_text, linker_section::text},
    {N_DATA | N_EXT, mst_data, linker_section::data}, {N_DATA, mst_file_data, linker_section::data},
    {N_BSS, mst_file_bss, linker_section::bss},       {N_BSS | N_EXT, mst_bss, linker_section::bss},
    {N_SETV | N_EXT, mst_data, linker_section::data},
};

bool is_vtable_name(std::string_view name) {
  // The virtual-table names of the current mangling and of the older ones.
  return name.starts_with("_ZTV") || name.starts_with("__vt_") || name.starts_with("_vt$") || name.starts_with("_vt.");
}

/// Ends the open partial symtab, with the includes and dependencies gathered for it.
partial_symtab *end_psymtab_here(scan_state &s, long capping_symbol_offset, CORE_ADDR capping_text,
                                 bool textlow_not_set) {
  // end_psymtab reads both lists and the line-number flag, so they are reset only after it. The
  // result is null if the symtab was empty and discarded, and callers that go on scanning must
  // clear s.pst themselves.
  partial_symtab *made =
      end_psymtab(s.record, *s.pst, s.includes, capping_symbol_offset, capping_text, s.dependencies, textlow_not_set);
  s.includes.clear();
  s.dependencies.clear();
  stabs().has_line_numbers = false;
  return made;
}

// Handles an N_SO, which may end the open partial symtab, name a directory, or start a new partial
// symtab. A run of adjacent N_SOs is treated as one, so a directory and its file make a single
// partial symtab.
void source_file(scan_state &s, const internal_nlist &nlist, const char *namestring) {
  objfile &record = s.record;
  const int symnum = stabs().symnum;
  CORE_ADDR valu = nlist.n_value + stabs_text_offset(record);
  // Saved before it is overwritten, since the old value belongs to the partial symtab that is
  // about to be ended.
  bool prev_textlow_not_set = s.textlow_not_set;
  // A zero address on such targets says nothing about where the text starts; the first function
  // seen will set textlow.
  if (nlist.n_value == 0 && sofun_address_maybe_missing(record)) {
    s.textlow_not_set = true;
    valu = 0;
  } else {
    s.textlow_not_set = false;
  }
  s.past_first_source_file = true;
  // Only the first N_SO of a run ends the former partial symtab. For a directory at entry 10 and
  // its file at 11, first_so_symnum stays 10, so with 12-byte entries the range starts at byte 120
  // and takes in both.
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
  // A name that ends in a directory separator has an empty base name. It is held until the file's
  // N_SO comes.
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
  // Comes after the symtab got the record's offsets, as it replaces them with those of the
  // matching ELF marker where there is one.
  elfstab_offset_sections(record, *s.pst);
  s.psymtab_language = deduce_language_from_filename(namestring);
  if (s.dirname_nso) s.pst->dirname = record.per_orx->intern(s.dirname_nso);
  // Cleared so that a later file without a directory entry does not get this one.
  s.dirname_nso = nullptr;
}

void include_language(scan_state &s, const char *name) {
  const enum language language = deduce_language_from_filename(name);
  // An included C file does not turn a C++ symtab into C, and a name of unknown language changes
  // nothing.
  if (language != language_unknown && !(s.psymtab_language == language_cplus && language == language_c))
    s.psymtab_language = language;
}

/// The strings of the next object begin after those of this one: an N_UNDF entry of text 1 gives their size.
void object_strings(scan_state &s, const internal_nlist &nlist) {
  stabs_state &state = stabs();
  if (!state.processing_acc_compilation || nlist.n_strx != 1) return;
  // With an end at 0, an entry of value 100 puts this object's strings at 0 and the next object's
  // at 100; a following value of 50 then gives 100 and 150. A sum below the old end has wrapped
  // around and is an error.
  const size_t next = state.next_file_string_table_offset + size_t(nlist.n_value);
  if (next < state.next_file_string_table_offset) error("string table offset backs up at %d", state.symnum);
  state.file_string_table_offset = state.next_file_string_table_offset;
  state.next_file_string_table_offset = next;
  s.past_first_source_file = true;
}

/// A linker symbol, whose minimal symbol may lower the end of the text that the last partial symtab takes.
void linker_symbol(scan_state &s, const char *name, CORE_ADDR address, int type) {
  const minimal_symbol_type kind = record_minimal_symbol(s.record, s.reader, name, address, type);
  // Only text symbols count. The lowest address is the base from which read_dbx_symtab works out
  // the end of the last partial symtab.
  if ((kind == mst_file_text || kind == mst_text) && address < s.lowest_text_address) s.lowest_text_address = address;
}

/// A local text symbol: the name of an object file or a library ends the open partial symtab.
void text_symbol(scan_state &s, int type, CORE_ADDR value, const char *namestring) {
  const std::string_view name = namestring;
  // Names such as `-lm` or `main.o` mark a boundary between objects and get no minimal symbol;
  // other names are ordinary linker symbols.
  if (!name.starts_with("-l") && !name.ends_with(".o")) return linker_symbol(s, namestring, value, type);
  // A marker below the symtab's textlow cannot be the end of its text, so the symtab then stays
  // open.
  if (s.past_first_source_file && s.pst && s.pst->textlow <= value) {
    end_psymtab_here(s, long(stabs().symnum) * s.info.symbol_size, value > s.pst->texthigh ? value : s.pst->texthigh,
                     s.textlow_not_set);
    s.pst = nullptr;
  } else {
    s.past_first_source_file = true;
  }
}

/// The start of a header file's entries (N_BINCL), which a later N_EXCL may name again.
void header_file_begins(scan_state &s, const internal_nlist &nlist, const char *name) {
  include_language(s, name);
  if (!s.pst) {
    complaint(symfile_complaints(), "N_BINCL %s not in entries for any file, at symtab pos %d", name, stabs().symnum);
    return;
  }
  // Keeps the name, instance and owner, so that a later N_EXCL with the same name and instance can
  // find the partial symtab that holds the entries.
  s.bincl_list.push_back({name, nlist.n_value, s.pst});
  s.includes.push_back(name);
}

/// The name of a file whose lines follow (N_SOL): another file that the open partial symtab includes.
void included_file(scan_state &s, const char *name) {
  include_language(s, name);
  if (!s.pst) return;
  // Lines often switch back to the main file or to a header seen before. Each file should be
  // listed once, and the main file not at all.
  if (filename_cmp(name, s.pst->filename) == 0) return;
  for (const char *include : s.includes)
    if (filename_cmp(name, include) == 0) return;
  s.includes.push_back(name);
}

/// A header file whose entries were left out as another object holds them (N_EXCL): that object's partial symtab
/// becomes a dependency.
void repeated_header_file(scan_state &s, const internal_nlist &nlist, const char *name) {
  partial_symtab *found = nullptr;
  // Both the instance and the name must agree, and the first such header is used.
  for (const header_file_location &h : s.bincl_list)
    if (h.instance == nlist.n_value && std::strcmp(h.name, name) == 0) {
      found = h.pst;
      break;
    }
  if (!found) {
    complaint(symfile_complaints(), "\"repeated\" header file %s not previously seen, at symtab pos %d", name,
              stabs().symnum);
    return;
  }
  // A symtab must not depend on itself, and the loop below keeps a dependency from being listed
  // twice.
  if (found == s.pst) return;
  for (partial_symtab *d : s.dependencies)
    if (d == found) return;
  s.dependencies.push_back(found);
}

/// The entry types that the first pass has nothing to do with.
constexpr bool passed_over(int type) {
  // Listing these by name lets scan_one complain of types that are truly unknown and stay silent
  // about known ones.
  switch (type) {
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
  case N_LENG: return true;
  default: return false;
  }
}

void scan_one(scan_state &s, const internal_nlist &nlist) {
  objfile &record = s.record;
  // The text is read only for the entries that use it: a bad offset is complained of only there.
  const char *namestring = nullptr;
  const auto text = [&] { return namestring ? namestring : (namestring = set_namestring(record, nlist)); };
  const CORE_ADDR value = nlist.n_value;
  // Debugging symbols are taken out first; the switch below sees only linker symbols, file
  // structure and the rest.
  if (describes_symbol(nlist.n_type)) return debugging_symbol(s, nlist, text());
  switch (nlist.n_type) {
  case N_UNDF: return object_strings(s, nlist);
  case N_ABS | N_EXT: return linker_symbol(s, text(), value, nlist.n_type);
  case N_TEXT | N_EXT:
  case N_NBTEXT | N_EXT: return linker_symbol(s, text(), value + stabs_text_offset(record), nlist.n_type);
  case N_DATA:
  case N_DATA | N_EXT:
  case N_NBDATA | N_EXT:
    return linker_symbol(s, text(), value + offset_of(record, record.sect_index_data), nlist.n_type);
  case N_BSS:
  case N_BSS | N_EXT:
  case N_SETV | N_EXT:
  case N_NBBSS | N_EXT: return linker_symbol(s, text(), value + offset_of(record, record.sect_index_bss), nlist.n_type);
  case N_TEXT:
  case N_FN_SEQ:
  case N_FN:
  case N_NBTEXT: {
    const CORE_ADDR address = value + stabs_text_offset(record);
    return text_symbol(s, nlist.n_type, address, text());
  }
  case N_SO: return source_file(s, nlist, text());
  case N_BINCL: return header_file_begins(s, nlist, text());
  case N_SOL: return included_file(s, text());
  case N_EXCL: return repeated_header_file(s, nlist, text());
  case N_ENDM:
    // The symtab ends here with a texthigh of 0, meaning not known yet. A later end_psymtab with a
    // known textlow can fill it in.
    if (s.pst && sofun_address_maybe_missing(record)) {
      end_psymtab_here(s, long(stabs().symnum) * s.info.symbol_size, 0, s.textlow_not_set);
      s.pst = nullptr;
    }
    return;
  default:
    if (!passed_over(nlist.n_type))
      complaint(symfile_complaints(), "unknown symbol type %s", ::format("0x%x", unsigned(nlist.n_type)));
  }
}

/// The walk over every entry.
void read_dbx_symtab(objfile &record, dbx_symfile_info &info, minimal_symbol_reader &reader) {
  stabs_state &state = stabs();
  scan_state s{.record = record, .info = info, .reader = reader};
  state.file_string_table_offset = 0;
  state.next_file_string_table_offset = 0;
  state.has_line_numbers = false;
  s.bincl_list.reserve(20);
  s.data_sect_index = data_section_index(record);
  // Static and global variables are relocated by this section's offset, so a record without data,
  // bss or read-only data is refused.
  if (s.data_sect_index < 0) internal_error(__FILE__, __LINE__, "sect_index_rodata not initialized");
  const size_t size = size_t(info.symbol_size);
  // Bytes left over at the end that do not fill an entry are ignored.
  const size_t count = info.entries.size() / size;
  size_t next = 0;
  // Shares `next` with the loop below, so continuation entries are used up here and not scanned
  // again. It returns null at the end of the table.
  state.next_symbol_text_func = [&]() -> const char * {
    if (next >= count) return nullptr;
    const internal_nlist nlist = decode_nlist(info, next++);
    state.symnum = int(next - 1);
    return set_namestring(record, nlist);
  };
  struct reset {
    // The function refers to this call's locals, so it must be gone when the call ends, also by an
    // error.
    ~reset() { stabs().next_symbol_text_func = nullptr; }
  } reset;
  for (next = 0; next < count;) {
    quit_if_interrupted();
    state.symnum = int(next);
    const internal_nlist nlist = decode_nlist(info, next++);
    // Line entries have no partial symbol. They only raise the flag that keeps end_psymtab from
    // discarding a symtab with nothing else in it.
    if (nlist.n_type == N_SLINE) {
      state.has_line_numbers = true;
      continue;
    }
    ++record.stats.n_stabs;
    scan_one(s, nlist);
  }
  state.symnum = int(count);
  if (s.pst) {
    // No entry follows to end the last symtab, so its end is the lowest text address plus the
    // text's size: 0x1000 and 0x500 give 0x1500. Without any text symbol, the section's relocated
    // address serves as the base. A higher texthigh already found is kept.
    const CORE_ADDR text_end =
        (s.lowest_text_address == std::numeric_limits<CORE_ADDR>::max() ? info.text_addr + stabs_text_offset(record)
                                                                        : s.lowest_text_address) +
        CORE_ADDR(info.text_size);
    end_psymtab_here(s, long(count) * long(size), text_end > s.pst->texthigh ? text_end : s.pst->texthigh,
                     s.textlow_not_set);
  }
}

} // namespace

bool sofun_address_maybe_missing(objfile &record) {
  veskarch *arch = get_objfile_arch(record);
  return arch && veskarch_sofun_address_maybe_missing(arch) != 0;
}

// A section the record lacks has a negative index and adds nothing.
CORE_ADDR offset_of(const objfile &record, int index) { return index >= 0 ? record.section_offset(index) : 0; }

// Takes the first section the record has, in the order data, bss, read-only data, and gives -1 for
// none.
int data_section_index(const objfile &record) {
  return record.sect_index_data >= 0     ? record.sect_index_data
         : record.sect_index_bss >= 0    ? record.sect_index_bss
         : record.sect_index_rodata >= 0 ? record.sect_index_rodata
                                         : -1;
}

minimal_symbol_type record_minimal_symbol(objfile &record, minimal_symbol_reader &reader, const char *name,
                                          CORE_ADDR address, int type) {
  const auto found = std::ranges::find(linker_symbol_kinds, type, &linker_symbol_kind::type);
  minimal_symbol_type ms_type = found != std::end(linker_symbol_kinds) ? found->kind : mst_unknown;
  if (type == N_DATA) {
    // Local data that the dynamic linker or the virtual tables need is global all the same.
    std::string_view plain = name;
    const char leading = record.oorx ? record.oorx->xvec->symbol_leading_char : 0;
    // Targets that put a character such as `_` before each name would hide the names tested below,
    // so it is taken off. `__DYNAMIC` is also compared whole, since the stripping would damage it.
    if (leading && !plain.empty() && plain[0] == leading) plain.remove_prefix(1);
    if (plain == "__DYNAMIC" || std::string_view(name) == "__DYNAMIC" || is_vtable_name(plain)) ms_type = mst_data;
  }
  const int section = found == std::end(linker_symbol_kinds)   ? -1
                      : found->section == linker_section::text ? record.sect_index_text
                      : found->section == linker_section::data ? record.sect_index_data
                      : found->section == linker_section::bss  ? record.sect_index_bss
                                                               : -1;
  // Records the name as given, with its leading character, and returns the kind so that
  // linker_symbol can pick out text.
  reader.record_full(name, true, address, ms_type, section);
  return ms_type;
}

// Sets the shared reader state from the file, then runs the walk. The flags and string table must
// be set first, because decoding an entry's text depends on them.
void read_entries(objfile &record, dbx_symfile_info &info) {
  orx &file = *record.oorx;
  stabs_state &state = stabs();
  state.symfile_relocatable = file.flags.any(HAS_RELOC);
  const std::string_view target = file.xvec->name;
  // In these formats block and line values count from the start of their function; in others,
  // blocks count from the start of the source file.
  state.block_address_function_relative = target.starts_with("elf") || target.starts_with("som") ||
                                          target.starts_with("coff") || target.starts_with("pe") ||
                                          target.starts_with("epoc-pe") || target.starts_with("nlm");
  state.stringtab = info.stringtab;
  state.stringtab_size = info.stringtab_size;
  state.symbol_size = info.symbol_size;
  // Lists that already have room are left alone, so symbols from an earlier reader are kept.
  if (record.global_psymbols.capacity() == 0 && record.static_psymbols.capacity() == 0)
    init_psymbol_list(record, info.symcount);
  minimal_symbol_reader reader(record);
  // Released only after the minimal symbols are installed, so that an error before then leaves the
  // guard in force.
  psymtab_discard_guard guard(record);
  read_dbx_symtab(record, info, reader);
  if (orx_is_aout(file) && file.flags.any(DYNAMIC | D_PAGED) && aout_data(file).header.flags & internal_exec::dynamic)
    read_aout_dynamic_symbols(record, info, reader);
  reader.install();
  guard.release();
}

} // namespace stab_scan

CORE_ADDR stabs_text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

// Looks up the name before the colon, so `foo:F1` asks for `foo`, then for `foo_`, first in the
// given file and then in the whole record. It returns 0 if nothing is found, which callers take as
// no address.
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

partial_symtab *end_psymtab(objfile &record, partial_symtab &pst, std::span<const char *const> include_list,
                            long capping_symbol_offset, CORE_ADDR capping_text,
                            std::span<partial_symtab *const> dependency_list, bool textlow_not_set) {
  symloc *loc = static_cast<symloc *>(pst.read_symtab_private);
  // The length runs from the symtab's first entry to the capping offset; -1 leaves it as it is.
  if (capping_symbol_offset != -1 && loc) loc->ldsymlen = size_t(capping_symbol_offset) - loc->ldsymoff;
  pst.texthigh = capping_text;
  const bool maybe_missing = stab_scan::sofun_address_maybe_missing(record);
  // Where N_SO has no address, a symtab without any function gets an empty text range. Otherwise
  // its start ends the symtabs still without an end: one from 0x1000 with texthigh 0 gets 0x1800
  // when this one starts there. Those with a textlow of 0 hold no known text and are passed over.
  if (maybe_missing) {
    if (textlow_not_set)
      pst.textlow = pst.texthigh;
    else
      for (partial_symtab *other : record.psymtabs)
        if (other != &pst && other->texthigh == 0 && other->textlow != 0) other->texthigh = pst.textlow;
  }
  // The record's lists are shared by its symtabs, so the counts are what was added since this one
  // started: 46 globals now and an offset of 40 make 6.
  pst.n_global_syms = int(record.global_psymbols.size()) - pst.globals_offset;
  pst.n_static_syms = int(record.static_psymbols.size()) - pst.statics_offset;
  pst.dependencies.assign(dependency_list.begin(), dependency_list.end());
  for (const char *include : include_list) {
    partial_symtab *sub = allocate_psymtab(include, record);
    sub->section_offsets = pst.section_offsets;
    sub->read_symtab_private = record.objfile_obstack.make<symloc>();
    // An included file has no range of entries of its own. Reading it expands the symtab that
    // includes it.
    sub->dependencies = {&pst};
    sub->read_symtab = dbx_read_symtab;
  }
  sort_pst_symbols(record, pst);
  // Discarded only if nothing refers to it and it holds neither symbols nor lines. Lines alone are
  // reason enough to keep it.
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
  // Files are matched by base name, and a marker not yet used is preferred. Two sources both
  // called `util.c` thus take the two markers in order; a third would reuse the last one, with a
  // complaint.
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
  // Counted so that the next symtab of the same name passes this marker over.
  ++chosen->found;
  // Stops at the shorter of the two lists; offsets beyond it remain the record's.
  for (size_t i = 0; i < chosen->sections.size() && i < pst.section_offsets.size(); ++i)
    pst.section_offsets[i] = chosen->sections[i];
}

} // namespace vesk
