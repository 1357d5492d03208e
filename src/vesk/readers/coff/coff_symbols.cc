// The walk over a COFF symbol table: the markers of source files, functions and blocks open and close symbol tables
// and scopes, the line numbers of each function are entered at its end, and the linker symbols become minimal symbols.
#include "libquarn/file_name.h"
#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/core/handle.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/coff/coff_reader.h"
#include "vesk/readers/coff/coff_symtab_reader.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/pe/pe_exports.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/objfile.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <climits>

namespace vesk {
namespace {

// The classes that only other COFF producers use; their published values.
constexpr int C_THUMBEXT = 130, C_THUMBSTAT = 131, C_THUMBLABEL = 134, C_THUMBEXTFUNC = 150, C_THUMBSTATFUNC = 151;
// These share their numbers with C_LINE and C_ALIAS, so a switch can name only one of each pair;
// `read_symbol` uses the other names.
constexpr int C_SECTION = C_LINE, C_NT_WEAK = C_ALIAS;

/// The slots of the table of types, which grows as tag indexes need.
constexpr size_t type_vector_start = 160;

// Only the outermost derivation counts: a function returning a pointer passes, a pointer to a
// function doesn't.
bool is_function_type(unsigned type) { return coff_outer_derivation(type) == coff_derivation::function; }
bool is_static_class(int sclass) { return sclass == C_STAT || sclass == C_THUMBSTAT || sclass == C_THUMBSTATFUNC; }
bool is_external_class(int sclass) { return sclass == C_EXT || sclass == C_THUMBEXT || sclass == C_THUMBEXTFUNC; }

/// The classes whose values a PE image gives from the start of their section.
bool is_section_relative_in_pe(int sclass) {
  switch (sclass) {
  case C_EXT:
  case C_THUMBEXT:
  case C_THUMBEXTFUNC:
  case C_SECTION:
  case C_NT_WEAK:
  case C_STAT:
  case C_THUMBSTAT:
  case C_THUMBSTATFUNC:
  case C_LABEL:
  case C_THUMBLABEL:
  case C_BLOCK:
  case C_FCN:
  case C_EFCN: return true;
  default: return false;
  }
}

/// "__fu" digits "__": the import fix-up labels of another producer's linker.
bool is_import_fixup_symbol(const coff_symbol &cs, minimal_symbol_type type) {
  if (type != mst_text || is_function_type(cs.c_type)) return false;
  std::string_view name = cs.c_name;
  if (!name.starts_with("__fu")) return false;
  name.remove_prefix(4);
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // "__fu12__" leaves "12__" after the prefix, with two digits and then exactly "__", and matches;
  // "__fu__" has no digit and "__fu12__x" has a tail, so neither does.
  return digits > 0 && name.substr(digits) == "__";
}

} // namespace

/// How far each numbered section lies from the address its header gives. A relocatable file whose sections all sit at
/// 0 has them placed one after another when it is loaded; its values and line addresses count from the headers.
std::vector<CORE_ADDR> coff_symtab_reader::section_moves(const orx &file) {
  byte_reader in(file.image);
  const internal_filehdr header = internal_filehdr::decode(in);
  (void)in.bytes(header.f_opthdr);
  const std::vector<asection *> &sections = coff_data(file).numbered_sections;
  std::vector<CORE_ADDR> moves;
  // The section headers follow the optional header directly, and the n-th header is paired with
  // the n-th numbered section, so each one must be decoded in turn.
  for (const asection *section : sections) {
    const internal_scnhdr own = internal_scnhdr::decode(in);
    // A section placed at 0x400 whose header says 0 moves by 0x400. Once the headers run past the
    // end of the image, the remaining sections count as unmoved.
    moves.push_back(in.ok() ? section->vma - own.s_vaddr : 0);
  }
  return moves;
}

// Section numbers count from 1, so section 1 uses `moves_[0]`. Zero, the negative special numbers
// and numbers past the end give 0, as does every number in a PE image, where `moves_` is empty.
CORE_ADDR coff_symtab_reader::moved(int secnum) const {
  return secnum >= 1 && size_t(secnum) <= moves_.size() ? moves_[size_t(secnum) - 1] : 0;
}

// `nsyms_` counts raw entries, auxiliary ones included, because `symnum_` and the indexes stored
// in the file count that way. A PE image gets no moves: `read_one_sym` adds the section's address
// to its values instead.
coff_symtab_reader::coff_symtab_reader(objfile &record, minimal_symbol_reader &msyms, byte_view table,
                                       std::optional<byte_view> strings, byte_view linetab, ufile_ptr linetab_offset,
                                       bool pe_file)
    : record_(record), file_(*record.oorx), msyms_(msyms), table_(table), strings_(strings), linetab_(linetab),
      linetab_offset_(linetab_offset), nsyms_(int(table.size() / coff_entry_size)), pe_file_(pe_file),
      builder_({.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename}),
      moves_(pe_file ? std::vector<CORE_ADDR>() : section_moves(file_)) {}

// The load offset of the text section, added to function, block and line addresses. The index of
// that section must have been set on the record before anything is read.
CORE_ADDR coff_symtab_reader::text_offset() const {
  if (record_.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record_.section_offset(record_.sect_index_text);
}

// Finds how far the text section moved by searching `numbered_sections`, whose order `moves_`
// shares. Line entries need this because, unlike symbol values, they don't pass through
// `read_one_sym`.
CORE_ADDR coff_symtab_reader::text_moved() const {
  const std::vector<asection *> &sections = coff_data(file_).numbered_sections;
  for (size_t i = 0; i < moves_.size(); ++i)
    if (sections[i]->index == record_.sect_index_text) return moves_[i];
  return 0;
}

veskarch *coff_symtab_reader::arch() const { return get_objfile_arch(record_); }

const objfile_type &coff_symtab_reader::types() const { return get_objfile_type(&record_); }

// Drops one leading character if the target puts one before names: with '_', "_main" becomes
// "main" and "__x" becomes "_x". Minimal symbols are recorded under the name as it stands in the
// file.
std::string_view coff_symtab_reader::external_name(std::string_view name) const {
  const char leading = file_.xvec->symbol_leading_char;
  return leading != 0 && !name.empty() && name[0] == leading ? name.substr(1) : name;
}

// Puts the text on the record's obstack, so that names given to types last as long as the record.
std::string_view coff_symtab_reader::saved(std::string_view text) { return record_.objfile_obstack.copy(text); }

// Symbols and names.

std::string_view coff_symtab_reader::string_table_text(uint32_t offset, int symnum) {
  // The offsets count the length word in front of the texts.
  if (strings_ && offset >= 4 && offset < strings_->size())
    if (const std::optional<std::string_view> text = string_at(*strings_, offset)) return *text;
  // A bad offset costs only the name: the symbol is still read, under the placeholder below.
  complaint(symfile_complaints(), "bad string table offset in symbol %d", symnum);
  return "<bad string table offset>";
}

// Decodes the entry at `symnum_` with its auxiliary entries, turns its value into an address where
// its class or section calls for that, and steps past all of them. The other methods see values
// only after this adjustment.
coff_entry coff_symtab_reader::read_one_sym() {
  byte_reader in(table_.subspan(size_t(symnum_) * coff_entry_size));
  const internal_syment raw = internal_syment::decode(in);
  if (!in.ok()) error("%s: error reading symbols", objfile_name(record_));
  coff_entry entry{.sym = {.c_symnum = symnum_, .c_naux = raw.n_numaux}, .aux = {}};
  if (raw.n_numaux > 0) {
    // The division counts the whole entries left, so a symbol whose auxiliary entries run past the
    // table ends the read with an error.
    if (in.remaining() / coff_entry_size < raw.n_numaux) error("%s: error reading symbols", objfile_name(record_));
    entry.aux = internal_auxent::decode(in, raw);
  }
  coff_symbol &cs = entry.sym;
  // An offset other than 0 means that the name lies in the string table; otherwise it is held in
  // the entry itself.
  cs.c_name = raw.n_name.offset != 0 ? string_table_text(raw.n_name.offset, symnum_) : raw.n_name.text;
  cs.c_value = raw.n_value;
  cs.c_sclass = raw.n_sclass;
  cs.c_secnum = raw.n_scnum;
  cs.c_type = raw.n_type;
  // Symbol 10 with two auxiliary entries is followed by symbol 13.
  symnum_ += 1 + raw.n_numaux;
  // PE values of these classes count from their section, so its address is added. Other values
  // take the move of their section, which is 0 for a PE image.
  if (pe_file_ && cs.c_secnum != 0 && is_section_relative_in_pe(cs.c_sclass))
    cs.c_value += cs_section_address(cs.c_secnum);
  else
    cs.c_value += moved(cs.c_secnum);
  return entry;
}

std::string_view coff_symtab_reader::file_name_of(const internal_auxent &aux, int symnum) {
  std::string_view name = aux.x_fname.offset != 0 ? string_table_text(aux.x_fname.offset, symnum) : aux.x_fname.text;
  // A name of 8192 characters or more is cut to 8191, and only then reduced to its last path
  // component.
  if (name.size() >= coff_file_name_limit) {
    complaint(symfile_complaints(), "coff file name too long in symbol %d", symnum);
    name = name.substr(0, coff_file_name_limit - 1);
  }
  return lbasename(name);
}

// Symbol tables of source files.

void coff_symtab_reader::start_symtab(std::string_view name) {
  builder_.start_symtab(name, "", 0);
  builder_.record_debugformat("COFF");
}

// Opens the table for the symbols after the last source file. `read` calls it when the entry that
// the last C_FILE pointed to turns out not to be a C_FILE itself.
void coff_symtab_reader::start_globals() {
  // Every source file has been seen: what follows are globals.
  if (builder_.has_last_source_file()) end_symtab();
  start_symtab("_globals_");
  // The name "_globals_" has no extension to deduce a language from.
  if (subfile *current = builder_.current_subfile()) current->language = language_minimal;
  // Naming the last source file here is what makes `read` close this table at the end.
  complete_symtab("_globals_", 0, 0);
}

void coff_symtab_reader::end_symtab() {
  // The builder closes the innermost scope still open; the functions of any other are labels of their code.
  if (const context_stack *open = builder_.innermost_context(); open && open->name)
    finished_functions_.insert(open->name);
  // A function symbol starts as LOC_BLOCK, which promises a block. One whose ".ef" never completed
  // has none, so it becomes a label at its address.
  for (symbol *function : unit_functions_)
    if (!finished_functions_.contains(function)) function->aclass_index = LOC_LABEL;
  unit_functions_.clear();
  finished_functions_.clear();
  // The builder takes the start address from this field, so it has to be set before the call
  // below.
  builder_.last_source_start_addr = current_source_start_addr_;
  builder_.end_symtab(current_source_end_addr_, record_, record_.sect_index_text);
  // Leaves the builder empty and ready for the `start_symtab` of the next file.
  builder_.buildsym_init();
}

// Gives the open table its name and address range, which `end_symtab` uses later: start 0x1000 and
// size 0x200 end at 0x1200. Until this is called, `has_last_source_file` is false and the table
// isn't closed by the next file.
void coff_symtab_reader::complete_symtab(std::string_view name, CORE_ADDR start, CORE_ADDR size) {
  builder_.set_last_source_file(name);
  current_source_start_addr_ = start;
  current_source_end_addr_ = start + size;
}

// Searches by the number the file uses, not by position. Special numbers such as those for
// undefined, absolute and debugging symbols normally match no section and give null.
const asection *coff_symtab_reader::section_numbered(int secnum) const {
  for (const asection &section : file_.sections)
    if (section.target_index == secnum) return &section;
  return nullptr;
}

// A number without a section falls back to the text section, so the result can't be used to tell
// whether the symbol had one.
int coff_symtab_reader::cs_to_section(int secnum) const {
  const asection *section = section_numbered(secnum);
  return section ? vesk_orx_section_index(file_, section) : record_.sect_index_text;
}

CORE_ADDR coff_symtab_reader::cs_section_address(int secnum) const {
  const asection *section = section_numbered(secnum);
  return section ? section->vma : 0;
}

// Works out the address, kind and section under which a symbol that isn't a function goes into the
// minimal symbols; `read_external` then gives the full symbol the same address and section.
coff_symtab_reader::symbol_place coff_symtab_reader::place_of(const coff_symbol &cs) const {
  // Absolute values don't move with the file, so they get neither a load offset nor a section.
  if (cs.c_secnum == COFF_N_ABS) return {.address = cs.c_value, .kind = mst_abs, .section = -1};
  const int section = cs_to_section(cs.c_secnum);
  CORE_ADDR address = cs.c_value;
  if (section >= 0 && section < record_.num_sections() &&
      (is_external_class(cs.c_sclass) || (pe_file_ && cs.c_sclass == C_STAT)))
    address += record_.section_offset(section);
  const asection *sec = section_numbered(cs.c_secnum);
  // Narrower than `is_external_class`: C_THUMBEXTFUNC counts as external for code, but not for
  // data or bss.
  const bool external = cs.c_sclass == C_EXT || cs.c_sclass == C_THUMBEXT;
  // The order of the tests matters: code is usually allocated and loaded too, and would otherwise
  // be taken for data. What is allocated but not loaded is bss.
  if (sec && sec->flags.any(SEC_CODE))
    return {.address = veskarch_addr_bits_remove(arch(), address),
            .kind = is_external_class(cs.c_sclass) ? mst_text : mst_file_text,
            .section = section};
  if (sec && sec->flags.any(SEC_ALLOC) && sec->flags.any(SEC_LOAD))
    return {.address = address, .kind = external ? mst_data : mst_file_data, .section = section};
  if (sec && sec->flags.any(SEC_ALLOC))
    return {.address = address, .kind = external ? mst_bss : mst_file_bss, .section = section};
  return {.address = address, .kind = mst_unknown, .section = section};
}

void coff_symtab_reader::record_minimal_symbol(const coff_symbol &cs, CORE_ADDR address, minimal_symbol_type type,
                                               int section) {
  // Names starting with '@' get no minimal symbol, though a typed one still gets a full symbol.
  if (cs.c_name.starts_with('@')) return;
  if (is_import_fixup_symbol(cs, type)) return;
  // The architecture sees the storage class as well, since that is where COFF tells Thumb code
  // from ARM code.
  if (minimal_symbol *made = msyms_.record_full(cs.c_name, false, address, type, section))
    veskarch_coff_make_msymbol_special(arch(), cs.c_sclass, made);
}

void coff_symtab_reader::read() {
  type_vector_.assign(type_vector_start, nullptr);
  builder_.buildsym_init();
  // Frees the builder's pending lists on every way out, including an error thrown in the middle of
  // the walk.
  struct cleanup {
    symtab_builder &builder;
    ~cleanup() { builder.really_free_pendings(); }
  } cleanup{builder_};
  // Symbols may come before the first C_FILE entry, and need an open table to go into.
  start_symtab("");
  while (symnum_ < nsyms_) {
    quit_if_interrupted();
    coff_entry entry = read_one_sym();
    // Each C_FILE gives the index of the next one. If the entry at that index is of another class,
    // the source files are over and the globals begin.
    if (entry.sym.c_symnum == next_file_symnum_ && entry.sym.c_sclass != C_FILE) start_globals();
    // A typed debugging symbol can come before the ".text" symbol that normally completes the
    // table. Completing it now, with an empty range, ensures that the table is closed and kept;
    // ".text" may still set the real range.
    if (!builder_.has_last_source_file() && entry.sym.c_type != 0 && entry.sym.c_secnum == COFF_N_DEBUG)
      complete_symtab(filestring_, 0, 0);
    read_symbol(entry);
  }
  // An image stripped of its COFF symbols can still name its exported functions.
  if (pe_file_ && msyms_.count() == 0) read_pe_exported_syms(msyms_, record_);
  if (builder_.has_last_source_file()) end_symtab();
  // Runs last, because a type left empty in one file may be defined in any other.
  for (symtab *s : record_.symtabs)
    if (s->blockvector) patch_opaque_types(*s);
}

void coff_symtab_reader::read_symbol(coff_entry &entry) {
  coff_symbol &cs = entry.sym;
  // A typedef of a function type names a type and has no code, so it stays out of the function
  // path.
  if (is_function_type(cs.c_type) && cs.c_sclass != C_TPDEF) return read_function(entry);
  switch (cs.c_sclass) {
  case C_EFCN:
  case C_EXTDEF:
  case C_ULABEL:
  case C_USTATIC:
  case C_LINE:
  case C_ALIAS:
  case C_HIDDEN: complaint(symfile_complaints(), "Bad n_sclass for symbol %s", std::string(cs.c_name)); break;
  case C_FILE: read_source_file(cs, entry.aux); break;
  case C_LABEL:
    // Labels within a function body are dropped; those outside it are treated like statics.
    if (builder_.within_function) break;
    [[fallthrough]];
  case C_STAT:
  case C_THUMBLABEL:
  case C_THUMBSTAT:
  case C_THUMBSTATFUNC: read_static(cs, entry.aux); break;
  case C_EXT:
  case C_THUMBEXT:
  case C_THUMBEXTFUNC: read_external(cs, entry.aux); break;
  case C_FCN: read_function_marker(cs, entry.aux); break;
  case C_BLOCK: read_block_marker(cs); break;
  // Locals, arguments, registers, tags and typedefs arrive here: they get a full symbol but no
  // minimal one.
  default: process_coff_symbol(cs, entry.aux); break;
  }
}

void coff_symtab_reader::read_function(const coff_entry &entry) {
  // A function's minimal symbol is text even when it is static: its address is code. Its symbol waits for ".bf".
  const CORE_ADDR address = entry.sym.c_value + text_offset();
  record_minimal_symbol(entry.sym, address, mst_text, cs_to_section(entry.sym.c_secnum));
  // The entry is kept until ".bf", which makes the symbol from it, and ".ef", which takes the line
  // numbers and size. A function without these markers leaves only its minimal symbol.
  fcn_line_ptr_ = entry.aux.x_lnnoptr;
  fcn_start_addr_ = address;
  fcn_cs_saved_ = entry.sym;
  fcn_aux_saved_ = entry.aux;
}

void coff_symtab_reader::read_source_file(const coff_symbol &cs, const internal_auxent &aux) {
  // A C_FILE entry's value is the index of the next C_FILE, or of the first global after the last
  // file; `read` compares it with each symbol's number.
  next_file_symnum_ = int(cs.c_value);
  filestring_ = cs.c_naux > 0 ? file_name_of(aux, cs.c_symnum) : "";
  // The previous file's table must be closed before `start_symtab` opens another in the same
  // builder.
  if (builder_.has_last_source_file()) end_symtab();
  start_symtab(filestring_);
  in_source_file_ = true;
}

void coff_symtab_reader::read_static(const coff_symbol &cs, const internal_auxent &aux) {
  if (cs.c_name.starts_with('.')) {
    // The first ".text" after a C_FILE gives the file's code range: its value is the start and its
    // auxiliary entry holds the length. Clearing the flag keeps a later ".text" from replacing
    // that range. Other names with a leading dot, such as ".data", are skipped.
    if (cs.c_name == ".text" && in_source_file_) {
      complete_symtab(filestring_, cs.c_value + text_offset(), aux.x_scnlen);
      in_source_file_ = false;
    }
    return;
  }
  // The compiler's own labels.
  static constexpr std::string_view local_label_prefixes[] = {"LI%",  "LF%",  "LC%",  "LP%",
                                                              "LPB%", "LBB%", "LBE%", "LPBX%"};
  // Only untyped symbols are tested, so a typed variable that happens to have such a prefix is
  // kept.
  if (cs.c_type == 0)
    for (std::string_view prefix : local_label_prefixes)
      if (cs.c_name.starts_with(prefix)) return;
  read_external(cs, aux);
}

void coff_symtab_reader::read_external(const coff_symbol &cs_in, const internal_auxent &aux_in) {
  if (cs_in.c_secnum == COFF_N_UNDEF) return;
  // Copies, because `process_coff_symbol` takes both by reference and may change the symbol's
  // auxiliary count.
  coff_symbol cs = cs_in;
  internal_auxent aux = aux_in;
  const symbol_place place = place_of(cs);
  record_minimal_symbol(cs, place.address, place.kind, place.section);
  // A type of 0 means there is no debugging information, and the minimal symbol is enough.
  if (cs.c_type != 0) {
    symbol *sym = process_coff_symbol(cs, aux);
    // `process_coff_symbol` set an address relative to the text section's offset; this one takes
    // the offset of the symbol's own section into account.
    sym->ginfo.value.address = place.address;
    sym->ginfo.section = int16_t(place.section);
  }
}

void coff_symtab_reader::read_function_marker(const coff_symbol &cs, const internal_auxent &aux) {
  if (cs.c_name == ".bf") {
    // From here to ".ef" statics go into the local list and labels are ignored.
    builder_.within_function = true;
    if (cs.c_naux != 1) complaint(symfile_complaints(), "`.bf' symbol %d has no aux entry", cs.c_symnum);
    fcn_first_line_ = aux.x_lnno;
    fcn_first_line_addr_ = cs.c_value;
    symbol *function = process_coff_symbol(fcn_cs_saved_, fcn_aux_saved_);
    // Pushing sets aside the locals gathered so far, and the function's symbol marks this scope as
    // a function's.
    builder_.push_context(depth_, fcn_start_addr_).name = function;
    // Blocks are numbered afresh in each function, so its first ".bb" gets depth 1.
    depth_ = 0;
    return;
  }
  if (cs.c_name != ".ef") return;
  // Unlike the mismatches below, an ".ef" outside any function ends the whole read.
  if (!builder_.within_function) error("Bad coff function information.");
  if (builder_.context_stack_depth() <= 0) {
    complaint(symfile_complaints(), "`.ef' symbol without matching `.bf' symbol ignored starting at symnum %d",
              cs.c_symnum);
    builder_.within_function = false;
    return;
  }
  const context_stack outer = builder_.pop_context();
  // The function's scope is the outermost, so anything left after one pop means that a ".bb" or
  // ".bf" was never closed. No block is made, and `end_symtab` later turns such a function into a
  // label.
  if (builder_.context_stack_depth() > 0) {
    complaint(symfile_complaints(), "Unmatched .ef symbol(s) ignored starting at symnum %d", cs.c_symnum);
    builder_.within_function = false;
    return;
  }
  // Without an auxiliary entry there is no upper bound, and the line entries end only at a line
  // number of 0.
  int fcn_last_line = INT_MAX;
  if (cs.c_naux != 1)
    complaint(symfile_complaints(), "`.ef' symbol %d has no aux entry", cs.c_symnum);
  else
    fcn_last_line = aux.x_lnno;
  // The first line is the function's opening brace: only a function of one line keeps it, as it has no other.
  if (fcn_last_line == 1) {
    if (subfile *current = builder_.current_subfile())
      builder_.record_line(*current, fcn_first_line_,
                           veskarch_addr_bits_remove(arch(), fcn_first_line_addr_ + text_offset()));
  } else {
    enter_linenos(fcn_line_ptr_, fcn_first_line_, fcn_last_line);
  }
  // The end comes from the size in the function's auxiliary entry, not from ".ef": value 0x100,
  // size 0x40 and text offset 0x1000 give 0x1140.
  builder_.finish_block(outer.name, &builder_.local_symbols, outer.old_blocks, outer.start_addr,
                        fcn_cs_saved_.c_value + fcn_aux_saved_.x_fsize + text_offset(), record_);
  // Lets the symbol stay LOC_BLOCK when `end_symtab` goes through the functions.
  finished_functions_.insert(outer.name);
  builder_.local_symbols = outer.locals;
  builder_.within_function = false;
}

void coff_symtab_reader::read_block_marker(const coff_symbol &cs) {
  if (cs.c_name == ".bb") {
    // Raised before the push, so the depth stored with the scope equals `depth_` when the matching
    // ".eb" arrives.
    ++depth_;
    builder_.push_context(depth_, cs.c_value + text_offset());
    return;
  }
  if (cs.c_name != ".eb") return;
  if (builder_.context_stack_depth() <= 0) {
    complaint(symfile_complaints(), "`.eb' symbol without matching `.bb' symbol ignored starting at symnum %d",
              cs.c_symnum);
    return;
  }
  const context_stack inner = builder_.pop_context();
  // After one ".bb" both sides are 1: they match, and `depth_` drops back to 0. The decrement
  // happens on a mismatch too.
  if (depth_-- != inner.depth) {
    complaint(symfile_complaints(), "Mismatched .eb symbol ignored starting at symnum %d", cs.c_symnum);
    return;
  }
  // A block without symbols of its own adds nothing to lookups and is left out, as is one that
  // isn't inside another scope.
  if (builder_.local_symbols && builder_.context_stack_depth() > 0)
    builder_.finish_block(nullptr, &builder_.local_symbols, inner.old_blocks, inner.start_addr,
                          cs.c_value + text_offset(), record_);
  // The outer scope's locals come back whether or not a block was made.
  builder_.local_symbols = inner.locals;
}

// Adds one function's line entries to the current subfile. `file_offset` is the position of its
// first entry in the file, and `last_line` is counted from the function's first line, as the
// entries are.
void coff_symtab_reader::enter_linenos(uint32_t file_offset, int first_line, int last_line) {
  if (linetab_.empty()) return;
  uint64_t offset = file_offset;
  if (offset < linetab_offset_) {
    complaint(symfile_complaints(), "Line number pointer %ld lower than start of line numbers", long(file_offset));
    // The table's own size serves as the bound of a pointer that counts from it.
    if (offset > linetab_.size() - internal_lineno::file_size) return;
    // A pointer below the table's start is taken to count from that start: with a table at 0x500,
    // 0x20 becomes 0x520.
    offset += linetab_offset_;
  }
  if (offset - linetab_offset_ > linetab_.size()) return;
  subfile *current = builder_.current_subfile();
  if (!current) return;
  byte_reader in(linetab_.subspan(size_t(offset - linetab_offset_)), file_.order());
  // The function's own entry comes first; a line of 0 begins the next function, or is the terminator.
  in.skip(internal_lineno::file_size);
  while (in.remaining() >= internal_lineno::file_size) {
    const internal_lineno entry = internal_lineno::decode(in);
    if (entry.l_lnno == 0 || entry.l_lnno > last_line) break;
    builder_.record_line(*current, first_line - 1 + entry.l_lnno,
                         veskarch_addr_bits_remove(arch(), entry.l_addr + text_moved() + text_offset()));
  }
}

// Full symbols.

symbol *coff_symtab_reader::process_coff_symbol(coff_symbol &cs, internal_auxent &aux) {
  symbol *sym = allocate_symbol(record_);
  const subfile *current = builder_.current_subfile();
  // The language goes in before the name, since how a name is stored can depend on it.
  symbol_set_language(sym->ginfo, current ? current->language : language_unknown);
  symbol_set_names(sym->ginfo, external_name(cs.c_name), true, record_);
  // The value is a 32-bit word of the file: arguments and locals below the frame pointer have negative offsets.
  sym->ginfo.value.ivalue = LONGEST(int32_t(cs.c_value));
  sym->domain = VAR_DOMAIN;
  sym->ginfo.section = int16_t(cs_to_section(cs.c_secnum));

  if (is_function_type(cs.c_type)) {
    // Replaces the signed value stored above, as both share one union.
    sym->ginfo.value.address = cs.c_value + text_offset();
    // A tag index of 0 means that the auxiliary entry describes no structure for the return type,
    // so `decode_type` is told that there is none.
    if (aux.x_tagndx == 0) cs.c_naux = 0;
    // The inner type is what remains without the function derivation, which is the type returned.
    sym->type = lookup_function_type(decode_type(cs, coff_inner_type(cs.c_type), aux));
    // Provisional: `end_symtab` makes it LOC_LABEL unless a block was finished for it.
    sym->aclass_index = LOC_BLOCK;
    unit_functions_.push_back(sym);
    if (is_static_class(cs.c_sclass))
      builder_.add_symbol_to_list(sym, &builder_.file_symbols);
    else if (is_external_class(cs.c_sclass))
      builder_.add_symbol_to_list(sym, &builder_.global_symbols);
    return sym;
  }

  sym->type = decode_type(cs, cs.c_type, aux);
  switch (cs.c_sclass) {
  case C_AUTO:
    // The value stays the signed offset stored above: the word 0xfffffff8 is -8.
    sym->aclass_index = LOC_LOCAL;
    builder_.add_symbol_to_list(sym, &builder_.local_symbols);
    break;
  case C_EXT:
  case C_THUMBEXT:
  case C_THUMBEXTFUNC:
    sym->aclass_index = LOC_STATIC;
    // For symbols that come through `read_external`, this address is replaced by the one from
    // `place_of`.
    sym->ginfo.value.address = cs.c_value + text_offset();
    builder_.add_symbol_to_list(sym, &builder_.global_symbols);
    break;
  case C_STAT:
  case C_THUMBSTAT:
  case C_THUMBSTATFUNC:
    sym->aclass_index = LOC_STATIC;
    sym->ginfo.value.address = cs.c_value + text_offset();
    builder_.add_symbol_to_list(sym, builder_.within_function ? &builder_.local_symbols : &builder_.file_symbols);
    break;
  case C_REG:
  case C_REGPARM:
    // The value stays a register number, which `coff_register_funcs` translates when the symbol is
    // used.
    sym->aclass_index = uint8_t(coff_register_index());
    sym->is_argument = cs.c_sclass == C_REGPARM;
    builder_.add_symbol_to_list(sym, &builder_.local_symbols);
    break;
  case C_ARG:
    sym->aclass_index = LOC_ARG;
    sym->is_argument = true;
    builder_.add_symbol_to_list(sym, &builder_.local_symbols);
    break;
  case C_TPDEF: {
    sym->aclass_index = LOC_TYPEDEF;
    type *t = sym->type;
    // A type without a name takes the typedef's, as for an anonymous structure; pointer and
    // function types are left unnamed.
    if (t->main_type->name.empty() && t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_FUNC)
      t->main_type->name = saved(sym->ginfo.name);
    // A pointer to a record that is still empty here may be completed from another file's definition.
    if (t->code() == TYPE_CODE_PTR && t->main_type->target_type->length == 0 &&
        t->main_type->target_type->code() != TYPE_CODE_UNDEF)
      opaque_type_chain_[size_t(hashname(sym->ginfo.name))].push_back(sym);
    builder_.add_symbol_to_list(sym, &builder_.file_symbols);
    break;
  }
  case C_STRTAG:
  case C_UNTAG:
  case C_ENTAG:
    sym->aclass_index = LOC_TYPEDEF;
    // Tags have a domain of their own, so `struct x` and a variable `x` don't hide each other.
    sym->domain = STRUCT_DOMAIN;
    // Names that other compilers invent for anonymous records ("~0fake", ".0fake") are not tags.
    if (sym->type->main_type->tag_name.empty() && !sym->ginfo.name.empty() && sym->ginfo.name[0] != '~' &&
        sym->ginfo.name[0] != '.')
      sym->type->main_type->tag_name = saved(sym->ginfo.name);
    builder_.add_symbol_to_list(sym, &builder_.file_symbols);
    break;
  // Symbols of other classes are returned to the caller but go into no list, so lookups don't find
  // them.
  default: break;
  }
  return sym;
}

} // namespace vesk
