// The one pass over a COFF symbol table: each source file's entries become a full symbol table, with its blocks,
// lines and types, and the linker symbols become minimal symbols. The walk and the symbols are in coff_symbols.cc,
// the type words and the records they name in coff_types.cc.
#pragma once

#include "libquarn/bytes.h"
#include "orx/coff/symbol_entries.h"
#include "orx/core/types.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symtab_builder.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class objfile;
class veskarch;
struct objfile_type;
struct symbol;
struct symtab;
struct type;

/// The symbol class that COFF register symbols take, once registered.
int &coff_register_index();

/// One symbol as the reader sees it.
struct coff_symbol {
  std::string_view c_name;
  int c_symnum = 0;
  int c_naux = 0;
  CORE_ADDR c_value = 0;
  int c_sclass = 0;
  int c_secnum = 0;
  unsigned c_type = 0;
};

/// A symbol with its first auxiliary entry: the one that counts, the others are passed over.
struct coff_entry {
  coff_symbol sym;
  internal_auxent aux;
};

class coff_symtab_reader {
public:
  coff_symtab_reader(objfile &record, minimal_symbol_reader &msyms, byte_view table, std::optional<byte_view> strings,
                     byte_view linetab, ufile_ptr linetab_offset, bool pe_file);

  void read();

private:
  /// The chains of typedefs that point to records still empty, by the hash of their names.
  static constexpr size_t opaque_chains = 127;

  CORE_ADDR text_offset() const;
  static std::vector<CORE_ADDR> section_moves(const orx &file);
  CORE_ADDR moved(int secnum) const;
  /// The move of the text section, which the line numbers are in.
  CORE_ADDR text_moved() const;
  veskarch *arch() const;
  const objfile_type &types() const;
  std::string_view external_name(std::string_view name) const;
  std::string_view saved(std::string_view text);

  // The entries and their names.
  coff_entry read_one_sym();
  std::string_view string_table_text(uint32_t offset, int symnum);
  std::string_view file_name_of(const internal_auxent &aux, int symnum);

  // The symbol tables of source files.
  void start_symtab(std::string_view name);
  void start_globals();
  void end_symtab();
  void complete_symtab(std::string_view name, CORE_ADDR start, CORE_ADDR size);

  // What each class of entry adds.
  void read_symbol(coff_entry &entry);
  void read_function(const coff_entry &entry);
  void read_source_file(const coff_symbol &cs, const internal_auxent &aux);
  void read_static(const coff_symbol &cs, const internal_auxent &aux);
  void read_external(const coff_symbol &cs, const internal_auxent &aux);
  void read_function_marker(const coff_symbol &cs, const internal_auxent &aux);
  void read_block_marker(const coff_symbol &cs);
  void enter_linenos(uint32_t file_offset, int first_line, int last_line);

  // Minimal symbols.
  struct symbol_place {
    CORE_ADDR address;
    minimal_symbol_type kind;
    int section;
  };
  symbol_place place_of(const coff_symbol &cs) const;
  const asection *section_numbered(int secnum) const;
  int cs_to_section(int secnum) const;
  CORE_ADDR cs_section_address(int secnum) const;
  void record_minimal_symbol(const coff_symbol &cs, CORE_ADDR address, minimal_symbol_type type, int section);

  // Full symbols and types.
  symbol *process_coff_symbol(coff_symbol &cs, internal_auxent &aux);
  type *decode_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux);
  type *decode_base_type(coff_symbol &cs, unsigned c_type, internal_auxent &aux);
  type *coff_alloc_type(size_t index);
  type *coff_read_struct_type(int index, int length, int lastsym);
  type *coff_read_enum_type(int index, int length, int lastsym);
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
  /// The entry after the last source file's entries, where the globals begin.
  int next_file_symnum_ = -1;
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
  /// By section number less one.
  std::vector<CORE_ADDR> moves_;
  std::string filestring_;
};

} // namespace vesk
