#include "vesk/readers/coff/coff_reader.h"

#include "libquarn/bytes.h"
#include "libquarn/file_name.h"
#include "orx/coff/file_data.h"
#include "orx/coff/headers.h"
#include "orx/coff/symbol_entries.h"
#include "orx/core/handle.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/dwarf/call_frame_info.h"
#include "vesk/readers/dwarf/partial_symtabs.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/pe/pe_exports.h"
#include "vesk/readers/separate_debug_files.h"
#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <array>
#include <climits>
#include <set>
#include <string>

namespace vesk {

int &coff_register_index();

namespace {

// The classes that only other COFF producers use; their published values.
constexpr int C_THUMBEXT = 130, C_THUMBSTAT = 131, C_THUMBLABEL = 134, C_THUMBEXTFUNC = 150, C_THUMBSTATFUNC = 151;
constexpr int C_SECTION = C_LINE, C_NT_WEAK = C_ALIAS;

// The base types of a type word.
enum coff_base_type : unsigned {
  T_NULL,
  T_VOID,
  T_CHAR,
  T_SHORT,
  T_INT,
  T_LONG,
  T_FLOAT,
  T_DOUBLE,
  T_STRUCT,
  T_UNION,
  T_ENUM,
  T_MOE,
  T_UCHAR,
  T_USHORT,
  T_UINT,
  T_ULONG,
  T_LNGDBL
};

constexpr size_t type_vector_start = 160;
constexpr size_t opaque_chains = 127;
/// How deeply structure members may nest structures of their own before the rest is taken as empty.
constexpr int record_depth_limit = 64;

/// One symbol as the reader sees it, with its first auxiliary entry.
struct coff_symbol {
  std::string_view c_name;
  int c_symnum = 0;
  int c_naux = 0;
  CORE_ADDR c_value = 0;
  int c_sclass = 0;
  int c_secnum = 0;
  unsigned c_type = 0;
};

bool is_function_type(unsigned type) { return coff_outer_derivation(type) == coff_derivation::function; }
bool is_static_class(int sclass) { return sclass == C_STAT || sclass == C_THUMBSTAT || sclass == C_THUMBSTATFUNC; }
bool is_external_class(int sclass) { return sclass == C_EXT || sclass == C_THUMBEXT || sclass == C_THUMBEXTFUNC; }
bool is_tag_class(int sclass) { return sclass == C_STRTAG || sclass == C_UNTAG || sclass == C_ENTAG; }

/// "__fu" digits "__": the import fix-up labels of another producer's linker.
bool is_import_fixup_symbol(const coff_symbol &cs, minimal_symbol_type type) {
  if (type != mst_text || is_function_type(cs.c_type)) return false;
  std::string_view name = cs.c_name;
  if (!name.starts_with("__fu")) return false;
  name.remove_prefix(4);
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits > 0 && name.substr(digits) == "__";
}

class coff_symtab_reader {
public:
  coff_symtab_reader(objfile &record, minimal_symbol_reader &msyms, byte_view table, std::optional<byte_view> strings,
                     byte_view linetab, ufile_ptr linetab_offset, bool pe_file)
      : record_(record), file_(*record.oorx), msyms_(msyms), table_(table), strings_(strings), linetab_(linetab),
        linetab_offset_(linetab_offset), nsyms_(int(table.size() / coff_entry_size)), pe_file_(pe_file),
        builder_({.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename}) {
  }

  void read();

private:
  CORE_ADDR text_offset() const {
    if (record_.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    return record_.section_offset(record_.sect_index_text);
  }
  veskarch *arch() const { return get_objfile_arch(record_); }
  const objfile_type &types() const { return get_objfile_type(&record_); }

  void read_one_sym(coff_symbol &cs, internal_auxent &aux);
  std::string_view string_table_text(uint32_t offset, int symnum);
  std::string_view file_name_of(const internal_auxent &aux, int symnum);

  void start_symtab(std::string_view name);
  void end_symtab();
  void complete_symtab(std::string_view name, CORE_ADDR start, CORE_ADDR size);

  void read_source_file(const coff_symbol &cs, const internal_auxent &aux);
  void read_static(const coff_symbol &cs, const internal_auxent &aux);
  void read_external(const coff_symbol &cs, const internal_auxent &aux);
  void read_function_marker(const coff_symbol &cs, const internal_auxent &aux);
  void read_block_marker(const coff_symbol &cs);
  void enter_linenos(uint32_t file_offset, int first_line, int last_line);

  const asection *section_numbered(int secnum) const;
  int cs_to_section(int secnum) const;
  CORE_ADDR cs_section_address(int secnum) const;
  void record_minimal_symbol(const coff_symbol &cs, CORE_ADDR address, minimal_symbol_type type, int section);

  symbol *process_coff_symbol(coff_symbol &cs, internal_auxent &aux);
  type *decode_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux);
  type *decode_base_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux);
  type *coff_alloc_type(size_t index);
  type *coff_read_struct_type(int index, int length, int lastsym);
  type *coff_read_enum_type(int index, int length, int lastsym);
  std::string_view external_name(std::string_view name) const {
    const char leading = file_.xvec->symbol_leading_char;
    return leading != 0 && !name.empty() && name[0] == leading ? name.substr(1) : name;
  }
  std::string_view saved(std::string_view text) { return record_.objfile_obstack.copy(text); }
  void patch_opaque_types(symtab &s);

  objfile &record_;
  orx &file_;
  minimal_symbol_reader &msyms_;
  byte_view table_;
  std::optional<byte_view> strings_;
  byte_view linetab_;
  ufile_ptr linetab_offset_;
  int nsyms_;
  bool pe_file_;
  symtab_builder builder_;

  int symnum_ = 0;
  std::vector<type *> type_vector_;
  std::array<std::vector<symbol *>, opaque_chains> opaque_type_chain_;
  CORE_ADDR current_source_start_addr_ = 0, current_source_end_addr_ = 0;
  int record_depth_ = 0;
  // The functions of the current file, and those whose block was made: a function whose ".bf" was never closed by
  // its ".ef" gets no block, and must not claim one.
  std::vector<symbol *> unit_functions_;
  std::set<const symbol *> finished_functions_;

  // What a function's symbol leaves for its ".bf" and ".ef".
  coff_symbol fcn_cs_saved_;
  internal_auxent fcn_aux_saved_;
  uint32_t fcn_line_ptr_ = 0;
  CORE_ADDR fcn_start_addr_ = 0;
  int fcn_first_line_ = 0;
  CORE_ADDR fcn_first_line_addr_ = 0;
  int depth_ = 0;
  bool in_source_file_ = false;
  std::string filestring_;
};

// Symbols and names.

std::string_view coff_symtab_reader::string_table_text(uint32_t offset, int symnum) {
  // The offsets count the length word in front of the texts.
  if (strings_ && offset >= 4 && offset < strings_->size())
    if (const std::optional<std::string_view> text = string_at(*strings_, offset)) return *text;
  complaint(symfile_complaints(), "bad string table offset in symbol %d", symnum);
  return "<bad string table offset>";
}

void coff_symtab_reader::read_one_sym(coff_symbol &cs, internal_auxent &aux) {
  byte_reader in(table_.subspan(size_t(symnum_) * coff_entry_size));
  const internal_syment entry = internal_syment::decode(in);
  if (!in.ok()) error("%s: error reading symbols", objfile_name(record_));
  cs.c_symnum = symnum_;
  cs.c_naux = entry.n_numaux;
  aux = {};
  if (entry.n_numaux > 0) {
    // The first auxiliary entry is the one that counts; the others are passed over.
    if (in.remaining() / coff_entry_size < entry.n_numaux) error("%s: error reading symbols", objfile_name(record_));
    aux = internal_auxent::decode(in, entry);
  }
  cs.c_name = entry.n_name.offset != 0 ? string_table_text(entry.n_name.offset, symnum_) : entry.n_name.text;
  cs.c_value = entry.n_value;
  cs.c_sclass = entry.n_sclass;
  cs.c_secnum = entry.n_scnum;
  cs.c_type = entry.n_type;
  symnum_ += 1 + entry.n_numaux;

  if (pe_file_ && cs.c_secnum != 0) switch (cs.c_sclass) {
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
    case C_EFCN: cs.c_value += cs_section_address(cs.c_secnum); break;
    default: break;
    }
}

std::string_view coff_symtab_reader::file_name_of(const internal_auxent &aux, int symnum) {
  std::string_view name = aux.x_fname.offset != 0 ? string_table_text(aux.x_fname.offset, symnum) : aux.x_fname.text;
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

void coff_symtab_reader::end_symtab() {
  // The builder closes the innermost scope still open; the functions of any other are labels of their code.
  if (const context_stack *open = builder_.innermost_context(); open && open->name)
    finished_functions_.insert(open->name);
  for (symbol *function : unit_functions_)
    if (!finished_functions_.contains(function)) function->aclass_index = LOC_LABEL;
  unit_functions_.clear();
  finished_functions_.clear();
  builder_.last_source_start_addr = current_source_start_addr_;
  builder_.end_symtab(current_source_end_addr_, record_, record_.sect_index_text);
  builder_.buildsym_init();
}

void coff_symtab_reader::complete_symtab(std::string_view name, CORE_ADDR start, CORE_ADDR size) {
  builder_.set_last_source_file(name);
  current_source_start_addr_ = start;
  current_source_end_addr_ = start + size;
}

const asection *coff_symtab_reader::section_numbered(int secnum) const {
  for (const asection &section : file_.sections)
    if (section.target_index == secnum) return &section;
  return nullptr;
}

int coff_symtab_reader::cs_to_section(int secnum) const {
  const asection *section = section_numbered(secnum);
  return section ? vesk_orx_section_index(file_, section) : record_.sect_index_text;
}

CORE_ADDR coff_symtab_reader::cs_section_address(int secnum) const {
  const asection *section = section_numbered(secnum);
  return section ? section->vma : 0;
}

void coff_symtab_reader::record_minimal_symbol(const coff_symbol &cs, CORE_ADDR address, minimal_symbol_type type,
                                               int section) {
  if (cs.c_name.starts_with('@')) return;
  if (is_import_fixup_symbol(cs, type)) return;
  if (minimal_symbol *made = msyms_.record_full(cs.c_name, false, address, type, section))
    veskarch_coff_make_msymbol_special(arch(), cs.c_sclass, made);
}

void coff_symtab_reader::read() {
  type_vector_.assign(type_vector_start, nullptr);
  builder_.buildsym_init();
  struct cleanup {
    symtab_builder &builder;
    ~cleanup() { builder.really_free_pendings(); }
  } cleanup{builder_};
  start_symtab("");
  int next_file_symnum = -1;

  coff_symbol cs;
  internal_auxent main_aux;
  while (symnum_ < nsyms_) {
    quit_if_interrupted();
    read_one_sym(cs, main_aux);

    if (cs.c_symnum == next_file_symnum && cs.c_sclass != C_FILE) {
      // Every source file has been seen: what follows are globals.
      if (builder_.has_last_source_file()) end_symtab();
      start_symtab("_globals_");
      if (subfile *current = builder_.current_subfile()) current->language = language_minimal;
      complete_symtab("_globals_", 0, 0);
    }

    if (!builder_.has_last_source_file() && cs.c_type != 0 && cs.c_secnum == COFF_N_DEBUG)
      complete_symtab(filestring_, 0, 0);

    if (is_function_type(cs.c_type) && cs.c_sclass != C_TPDEF) {
      // A function's minimal symbol is text even when it is static: its address is code.
      const CORE_ADDR address = cs.c_value + text_offset();
      record_minimal_symbol(cs, address, mst_text, cs_to_section(cs.c_secnum));
      fcn_line_ptr_ = main_aux.x_lnnoptr;
      fcn_start_addr_ = address;
      fcn_cs_saved_ = cs;
      fcn_aux_saved_ = main_aux;
      continue;
    }

    switch (cs.c_sclass) {
    case C_EFCN:
    case C_EXTDEF:
    case C_ULABEL:
    case C_USTATIC:
    case C_LINE:
    case C_ALIAS:
    case C_HIDDEN: complaint(symfile_complaints(), "Bad n_sclass for symbol %s", std::string(cs.c_name)); break;
    case C_FILE:
      next_file_symnum = int(cs.c_value);
      read_source_file(cs, main_aux);
      break;
    case C_LABEL:
      if (builder_.within_function) break;
      [[fallthrough]];
    case C_STAT:
    case C_THUMBLABEL:
    case C_THUMBSTAT:
    case C_THUMBSTATFUNC: read_static(cs, main_aux); break;
    case C_EXT:
    case C_THUMBEXT:
    case C_THUMBEXTFUNC: read_external(cs, main_aux); break;
    case C_FCN: read_function_marker(cs, main_aux); break;
    case C_BLOCK: read_block_marker(cs); break;
    default: process_coff_symbol(cs, main_aux); break;
    }
  }

  if (pe_file_ && msyms_.count() == 0) read_pe_exported_syms(msyms_, record_);
  if (builder_.has_last_source_file()) end_symtab();
  for (symtab *s : record_.symtabs)
    if (s->blockvector) patch_opaque_types(*s);
}

void coff_symtab_reader::read_source_file(const coff_symbol &cs, const internal_auxent &aux) {
  filestring_ = cs.c_naux > 0 ? file_name_of(aux, cs.c_symnum) : "";
  if (builder_.has_last_source_file()) end_symtab();
  start_symtab(filestring_);
  in_source_file_ = true;
}

void coff_symtab_reader::read_static(const coff_symbol &cs, const internal_auxent &aux) {
  if (cs.c_name.starts_with('.')) {
    if (cs.c_name == ".text" && in_source_file_) {
      complete_symtab(filestring_, cs.c_value + text_offset(), aux.x_scnlen);
      in_source_file_ = false;
    }
    return;
  }
  // The compiler's own labels.
  static constexpr std::string_view local_label_prefixes[] = {"LI%",  "LF%",  "LC%",  "LP%",
                                                              "LPB%", "LBB%", "LBE%", "LPBX%"};
  if (cs.c_type == 0)
    for (std::string_view prefix : local_label_prefixes)
      if (cs.c_name.starts_with(prefix)) return;
  read_external(cs, aux);
}

void coff_symtab_reader::read_external(const coff_symbol &cs_in, const internal_auxent &aux_in) {
  coff_symbol cs = cs_in;
  internal_auxent aux = aux_in;
  CORE_ADDR address;
  minimal_symbol_type kind;
  int section;
  if (cs.c_secnum == COFF_N_UNDEF) return;
  if (cs.c_secnum == COFF_N_ABS) {
    address = cs.c_value;
    kind = mst_abs;
    section = -1;
  } else {
    section = cs_to_section(cs.c_secnum);
    address = cs.c_value;
    if (section >= 0 && section < record_.num_sections() &&
        (is_external_class(cs.c_sclass) || (pe_file_ && cs.c_sclass == C_STAT)))
      address += record_.section_offset(section);
    const asection *sec = section_numbered(cs.c_secnum);
    const bool code = sec && sec->flags.any(SEC_CODE);
    if (code) {
      kind = is_external_class(cs.c_sclass) ? mst_text : mst_file_text;
      address = veskarch_addr_bits_remove(arch(), address);
    } else if (sec && sec->flags.any(SEC_ALLOC) && sec->flags.any(SEC_LOAD)) {
      kind = cs.c_sclass == C_EXT || cs.c_sclass == C_THUMBEXT ? mst_data : mst_file_data;
    } else if (sec && sec->flags.any(SEC_ALLOC)) {
      kind = cs.c_sclass == C_EXT || cs.c_sclass == C_THUMBEXT ? mst_bss : mst_file_bss;
    } else {
      kind = mst_unknown;
    }
  }
  record_minimal_symbol(cs, address, kind, section);
  if (cs.c_type != 0) {
    symbol *sym = process_coff_symbol(cs, aux);
    sym->ginfo.value.address = address;
    sym->ginfo.section = int16_t(section);
  }
}

void coff_symtab_reader::read_function_marker(const coff_symbol &cs, const internal_auxent &aux) {
  if (cs.c_name == ".bf") {
    builder_.within_function = true;
    if (cs.c_naux != 1) complaint(symfile_complaints(), "`.bf' symbol %d has no aux entry", cs.c_symnum);
    fcn_first_line_ = aux.x_lnno;
    fcn_first_line_addr_ = cs.c_value;
    symbol *function = process_coff_symbol(fcn_cs_saved_, fcn_aux_saved_);
    builder_.push_context(depth_, fcn_start_addr_).name = function;
    depth_ = 0;
    return;
  }
  if (cs.c_name != ".ef") return;
  if (!builder_.within_function) error("Bad coff function information.");
  if (builder_.context_stack_depth() <= 0) {
    complaint(symfile_complaints(), "`.ef' symbol without matching `.bf' symbol ignored starting at symnum %d",
              cs.c_symnum);
    builder_.within_function = false;
    return;
  }
  const context_stack outer = builder_.pop_context();
  if (builder_.context_stack_depth() > 0) {
    complaint(symfile_complaints(), "Unmatched .ef symbol(s) ignored starting at symnum %d", cs.c_symnum);
    builder_.within_function = false;
    return;
  }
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
  builder_.finish_block(outer.name, &builder_.local_symbols, outer.old_blocks, outer.start_addr,
                        fcn_cs_saved_.c_value + fcn_aux_saved_.x_fsize + text_offset(), record_);
  finished_functions_.insert(outer.name);
  builder_.local_symbols = outer.locals;
  builder_.within_function = false;
}

void coff_symtab_reader::read_block_marker(const coff_symbol &cs) {
  if (cs.c_name == ".bb") {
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
  if (depth_-- != inner.depth) {
    complaint(symfile_complaints(), "Mismatched .eb symbol ignored starting at symnum %d", cs.c_symnum);
    return;
  }
  if (builder_.local_symbols && builder_.context_stack_depth() > 0)
    builder_.finish_block(nullptr, &builder_.local_symbols, inner.old_blocks, inner.start_addr,
                          cs.c_value + text_offset(), record_);
  builder_.local_symbols = inner.locals;
}

void coff_symtab_reader::enter_linenos(uint32_t file_offset, int first_line, int last_line) {
  if (linetab_.empty()) return;
  uint64_t offset = file_offset;
  if (offset < linetab_offset_) {
    complaint(symfile_complaints(), "Line number pointer %ld lower than start of line numbers", long(file_offset));
    // The table's own size serves as the bound of a pointer that counts from it.
    if (offset > linetab_.size() - internal_lineno::file_size) return;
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
                         veskarch_addr_bits_remove(arch(), entry.l_addr + text_offset()));
  }
}

// Full symbols and types.

symbol *coff_symtab_reader::process_coff_symbol(coff_symbol &cs, internal_auxent &aux) {
  symbol *sym = allocate_symbol(record_);
  const subfile *current = builder_.current_subfile();
  symbol_set_language(sym->ginfo, current ? current->language : language_unknown);
  symbol_set_names(sym->ginfo, external_name(cs.c_name), true, record_);
  sym->ginfo.value.ivalue = LONGEST(cs.c_value);
  sym->domain = VAR_DOMAIN;
  sym->ginfo.section = int16_t(cs_to_section(cs.c_secnum));

  if (is_function_type(cs.c_type)) {
    sym->ginfo.value.address = cs.c_value + text_offset();
    if (aux.x_tagndx == 0) cs.c_naux = 0;
    sym->type = lookup_function_type(decode_type(cs, coff_inner_type(cs.c_type), aux));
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
    sym->aclass_index = LOC_LOCAL;
    builder_.add_symbol_to_list(sym, &builder_.local_symbols);
    break;
  case C_EXT:
  case C_THUMBEXT:
  case C_THUMBEXTFUNC:
    sym->aclass_index = LOC_STATIC;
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
    sym->domain = STRUCT_DOMAIN;
    // Names that other compilers invent for anonymous records ("~0fake", ".0fake") are not tags.
    if (sym->type->main_type->tag_name.empty() && !sym->ginfo.name.empty() && sym->ginfo.name[0] != '~' &&
        sym->ginfo.name[0] != '.')
      sym->type->main_type->tag_name = saved(sym->ginfo.name);
    builder_.add_symbol_to_list(sym, &builder_.file_symbols);
    break;
  default: break;
  }
  return sym;
}

type *coff_symtab_reader::decode_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux) {
  switch (coff_outer_derivation(c_type)) {
  case coff_derivation::pointer: return lookup_pointer_type(decode_type(cs, coff_inner_type(c_type), aux));
  case coff_derivation::function: return lookup_function_type(decode_type(cs, coff_inner_type(c_type), aux));
  case coff_derivation::array: {
    if (aux.x_tagndx == 0) cs.c_naux = 0;
    const int n = aux.x_dimen[0];
    for (size_t i = 0; i + 1 < aux.x_dimen.size(); ++i) aux.x_dimen[i] = aux.x_dimen[i + 1];
    aux.x_dimen.back() = 0;
    type *element = decode_type(cs, coff_inner_type(c_type), aux);
    type *range = create_range_type(nullptr, types().builtin_int, 0, int64_t(n) - 1);
    return create_array_type(nullptr, element, range);
  }
  case coff_derivation::none: break;
  }
  // A reference to a tag defined elsewhere in the table.
  if (cs.c_naux > 0 && aux.x_tagndx != 0) {
    const int32_t index = int32_t(aux.x_tagndx);
    if (!is_tag_class(cs.c_sclass) && index >= 0 && index < nsyms_) return coff_alloc_type(size_t(index));
    complaint(symfile_complaints(), "Symbol table entry for %s has bad tagndx value", std::string(cs.c_name));
  }
  return decode_base_type(cs, c_type & N_BTMASK, aux);
}

type *coff_symtab_reader::decode_base_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux) {
  const objfile_type &t = types();
  const auto empty_record = [&](type_code code) {
    type *made = coff_alloc_type(size_t(cs.c_symnum));
    made->main_type->code = code;
    made->main_type->name = {};
    made->length = 0;
    made->main_type->fields = {};
    return made;
  };
  switch (c_type) {
  case T_NULL:
  case T_VOID: return t.builtin_void;
  case T_CHAR: return t.builtin_char;
  case T_SHORT: return t.builtin_short;
  case T_INT: return t.builtin_int;
  case T_LONG:
    if (cs.c_sclass == C_FIELD && aux.x_size > unsigned(veskarch_long_bit(arch()))) return t.builtin_long_long;
    return t.builtin_long;
  case T_FLOAT: return t.builtin_float;
  case T_DOUBLE: return t.builtin_double;
  case T_LNGDBL: return t.builtin_long_double;
  case T_STRUCT:
  case T_UNION: {
    const type_code code = c_type == T_STRUCT ? TYPE_CODE_STRUCT : TYPE_CODE_UNION;
    if (cs.c_naux != 1) return empty_record(code);
    type *made = coff_read_struct_type(cs.c_symnum, aux.x_size, int(aux.x_endndx));
    made->main_type->code = code;
    return made;
  }
  case T_ENUM:
    if (cs.c_naux != 1) return empty_record(TYPE_CODE_ENUM);
    return coff_read_enum_type(cs.c_symnum, aux.x_size, int(aux.x_endndx));
  case T_UCHAR: return t.builtin_unsigned_char;
  case T_USHORT: return t.builtin_unsigned_short;
  case T_UINT: return t.builtin_unsigned_int;
  case T_ULONG:
    if (cs.c_sclass == C_FIELD && aux.x_size > unsigned(veskarch_long_bit(arch()))) return t.builtin_unsigned_long_long;
    return t.builtin_unsigned_long;
  default: break;
  }
  complaint(symfile_complaints(), "Unexpected type for symbol %s", std::string(cs.c_name));
  return t.builtin_void;
}

type *coff_symtab_reader::coff_alloc_type(size_t index) {
  if (index >= type_vector_.size()) type_vector_.resize(std::max(type_vector_.size() * 2, index * 2), nullptr);
  type *&slot = type_vector_[index];
  if (!slot) slot = alloc_type(&record_);
  return slot;
}

type *coff_symtab_reader::coff_read_struct_type(int index, int length, int lastsym) {
  type *made = coff_alloc_type(size_t(index));
  allocate_cplus_struct_type(made);
  made->main_type->code = TYPE_CODE_STRUCT;
  made->length = uint32_t(length);
  if (record_depth_ >= record_depth_limit) return made;
  ++record_depth_;
  std::vector<field> fields;
  coff_symbol member;
  internal_auxent member_aux;
  for (bool done = false; !done && symnum_ < lastsym && symnum_ < nsyms_;) {
    read_one_sym(member, member_aux);
    switch (member.c_sclass) {
    case C_MOS:
    case C_MOU:
    case C_FIELD: {
      field f;
      f.name = saved(external_name(member.c_name));
      f.type = decode_type(member, member.c_type, member_aux);
      f.loc.bitpos = member.c_sclass == C_FIELD ? int32_t(member.c_value) : int32_t(member.c_value * 8);
      f.bitsize = member.c_sclass == C_FIELD ? member_aux.x_size : 0;
      fields.push_back(f);
      break;
    }
    case C_EOS: done = true; break;
    default: break;
    }
  }
  --record_depth_;
  set_fields(*made->main_type, fields);
  return made;
}

type *coff_symtab_reader::coff_read_enum_type(int index, int length, int lastsym) {
  type *made = coff_alloc_type(size_t(index));
  pending **symlist = builder_.within_function ? &builder_.local_symbols : &builder_.file_symbols;
  pending *const osyms = *symlist;
  const int o_nsyms = osyms ? osyms->nsyms : 0;
  coff_symbol member;
  internal_auxent member_aux;
  for (bool done = false; !done && symnum_ < lastsym && symnum_ < nsyms_;) {
    read_one_sym(member, member_aux);
    if (member.c_sclass == C_EOS) done = true;
    if (member.c_sclass != C_MOE) continue;
    symbol *constant = allocate_symbol(record_);
    symbol_set_names(constant->ginfo, external_name(member.c_name), true, record_);
    constant->aclass_index = LOC_CONST;
    constant->domain = VAR_DOMAIN;
    constant->ginfo.value.ivalue = LONGEST(int32_t(member.c_value));
    builder_.add_symbol_to_list(constant, symlist);
  }
  made->length = length > 0 ? uint32_t(length) : uint32_t(veskarch_int_bit(arch()) / 8);
  made->main_type->code = TYPE_CODE_ENUM;
  // The constants are those added since the note, taken from the newest block of the list back to the noted one.
  std::vector<field> fields;
  bool unsigned_enum = true;
  for (pending *block = *symlist; block; block = block->next) {
    for (int j = block == osyms ? o_nsyms : 0; j < block->nsyms; ++j) {
      symbol *constant = block->symbol[j];
      constant->type = made;
      field f;
      f.name = constant->ginfo.name;
      f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
      f.loc.enumval = constant->ginfo.value.ivalue;
      if (f.loc.enumval < 0) unsigned_enum = false;
      fields.push_back(f);
    }
    if (block == osyms) break;
  }
  set_fields(*made->main_type, fields);
  if (unsigned_enum) made->main_type->flag_unsigned = true;
  return made;
}

void coff_symtab_reader::patch_opaque_types(symtab &s) {
  const block *static_block = s.blockvector->blocks[STATIC_BLOCK];
  if (!static_block || !static_block->dict) return;
  dict_iterator iter;
  for (symbol *real = dict_iterator_first(*static_block->dict, iter); real; real = dict_iterator_next(iter)) {
    if (real->aclass() != LOC_TYPEDEF || real->domain != VAR_DOMAIN || !real->type) continue;
    if (real->type->code() != TYPE_CODE_PTR || real->type->main_type->target_type->length == 0) continue;
    std::vector<symbol *> &chain = opaque_type_chain_[size_t(hashname(real->ginfo.name))];
    std::erase_if(chain, [&](symbol *opaque) {
      if (opaque->ginfo.name != real->ginfo.name) return false;
      type *target = opaque->type->main_type->target_type;
      const type *real_target = real->type->main_type->target_type;
      target->length = real_target->length;
      set_fields(*target->main_type, real_target->main_type->fields);
      if (!real_target->main_type->name.empty()) target->main_type->name = saved(real_target->main_type->name);
      return true;
    });
  }
}

// The whole read.

class coff_reader final : public sym_fns {
public:
  void sym_init(objfile &record) const override {
    (void)dbx_symfile_info_make(record);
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
  table.resize(table.size() + internal_lineno::file_size, 0);
  return {std::move(table), low};
}

/// The string table after the symbols, with its length word; none when the file has none.
std::optional<byte_view> read_string_table(orx &file, ufile_ptr position) {
  if (position == 0) return std::nullopt;
  const std::optional<byte_view> word = slice(file.image, position, 4);
  if (!word) return std::nullopt;
  const uint64_t length = load_unsigned(*word, file.order());
  if (length < 4) return std::nullopt;
  if (length == 4) return *word;
  const std::optional<byte_view> table = slice(file.image, position, length);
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
      textaddr = section.vma;
      textsize += unsigned(section.size);
    } else if (name.starts_with(".text")) {
      textsize += unsigned(section.size);
    } else if (name == ".stabstr") {
      stabstr = &section;
    } else if (name.starts_with(".stab") && name.substr(5).find_first_not_of("0123456789") == std::string_view::npos) {
      stabsects.push_back(&section);
    }
  }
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

  minimal_symbol_reader msyms(record);
  coff_symtab_reader(record, msyms, table, strings, linetab, linetab_offset, pe_file).read();
  msyms.install();
  if (pe_file) mark_import_trampolines(record);

  read_stabs(record);
  if (dwarf2_has_info(record, nullptr)) {
    dwarf2_build_psymtabs(record);
    (void)dwarf2_frame_table(record);
  }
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
  int register_number(const symbol *sym, veskarch *arch) const override {
    return veskarch_sdb_reg_to_regnum(arch, int(sym->ginfo.value.ivalue));
  }
};

} // namespace

int &coff_register_index() {
  static int index = -1;
  return index;
}

void _initialize_coffread() {
  static const coff_reader reader;
  static const coff_register_funcs register_funcs;
  add_symtab_fns(orx_target_coff_flavour, reader);
  coff_register_index() = register_symbol_register_impl(LOC_REGISTER, &register_funcs);
}

} // namespace vesk
