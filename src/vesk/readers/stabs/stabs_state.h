// What the parts of the stabs reader share while one file is read: the type tables of the source file and of its
// header files, the forward references to fix at the end of each symbol table, the global symbols that wait for
// their addresses, and the position in the table of entries.
#pragma once

#include "vesk/readers/stabs/stabs_reader.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vesk {

class objfile;
class minimal_symbol_reader;
template <class Owner, class Data> class registry_key;
class symtab_builder;
struct symtab;
struct pending;
struct type;

/// A type number: the file (0 for the source file, from 1 the object's header files, -1 anonymous) and the index.
struct type_number {
  int file = 0, index = 0;
  bool operator==(const type_number &) const = default;
};

/// Whether a type reference starts at C: a type number is "N", "(F,N)" or a negative predefined "-N".
constexpr bool starts_type_number(char c) { return (c >= '0' && c <= '9') || c == '(' || c == '-'; }

/// A type referred to before it was defined, by number only.
struct nat {
  type_number typenums;
  type *t = nullptr;
};

/// A symbol reference: "#N=" defines one, "#N" uses it.
struct ref_map {
  const char *stabs = nullptr;
  CORE_ADDR value = 0;
  symbol *sym = nullptr;
};

/// Type references nested deeper than this are damaged or hostile, and give the error type.
inline constexpr int max_type_depth = 200;
/// The most types one parameter list holds.
inline constexpr size_t max_method_args = 1024;

struct stabs_state {
  /// The types of the source file being read (file number 0).
  std::vector<type *> type_vector;
  /// Indexes into the record's header files; entry 0 stands for the source file itself.
  std::vector<int> this_object_header_files;
  std::vector<type *> undef_types;
  std::vector<nat> noname_undefs;
  std::array<std::vector<symbol *>, 127> global_sym_chain;
  std::vector<ref_map> refs;
  int ref_count = 0;
  /// The open common block: its name, and the pending local symbols at its start.
  const char *common_block_name = nullptr;
  pending *common_block = nullptr;
  int common_block_i = 0;
  symbol *current_symbol = nullptr;
  /// 1 or 2 after the marker symbols of the system's compiler, else 0.
  int processing_pelk_compilation = 0;
  /// Every section builder sets this: objects' strings follow one another in one table.
  bool processing_acc_compilation = false;
  /// The index of the entry being processed, for complaints.
  int symnum = 0;
  /// The text of the next entry, for a text continued there; null when no reader is active.
  std::function<const char *()> next_symbol_text_func;
  /// The record and builder of the table being expanded; null between expansions.
  objfile *record = nullptr;
  symtab_builder *builder = nullptr;
  /// The section offsets of the table being expanded.
  const std::vector<CORE_ADDR> *section_offsets = nullptr;
  /// The depth of `read_type` calls now open.
  int type_depth = 0;

  // The position in the table of entries, shared by the first pass and the expansion.
  const char *stringtab = nullptr;
  size_t stringtab_size = 0;
  size_t file_string_table_offset = 0, next_file_string_table_offset = 0;
  int symbol_size = 12;
  bool block_address_function_relative = false;
  bool symfile_relocatable = false;
  /// The first pass saw a line entry in the open table.
  bool has_line_numbers = false;
};

stabs_state &stabs();
/// Type and reference numbers index tables; each number of a real table needs text of its own, so a number beyond
/// the strings' size (or a floor for small tables) is damaged, and would only make a huge table.
inline size_t largest_table_index() { return std::max<size_t>(stabs().stringtab_size, size_t{1} << 16); }
/// Registers the record key of the predefined types, before any record is made.
void register_predefined_type_key();

/// One entry as the reader uses it.
struct internal_nlist {
  uint32_t n_strx = 0;
  uint8_t n_type = 0;
  uint16_t n_desc = 0;
  CORE_ADDR n_value = 0;
};

// Types (the type descriptors, and structures and classes).
type *read_type(const char *&pp, objfile &record);
type **dbx_lookup_type(type_number typenums, objfile &record);
type *dbx_alloc_type(type_number typenums, objfile &record);
/// A number of a stab text, in the radix its first digits choose.
struct huge_number {
  int64_t value = 0;
  /// 0 when the number was read; -1 when it is malformed; else the bits that a number too large for 64 bits needs,
  /// whose value is unusable.
  int bits = 0;
  bool read() const { return bits == 0; }
};
/// The number at PP, which ends at END (or at the end of the text when END is 0) and is moved past; an octal number
/// of TWOS_COMPLEMENT_BITS digits' worth is read in two's complement.
[[nodiscard]] huge_number read_huge_number(const char *&pp, int end, int twos_complement_bits);
type *error_type(const char *&pp, objfile &record);
void add_undefined_type(type *t, type_number typenums);
void set_length_in_type_chain(type *t);
void complain_about_struct_wipeout(type *t);
/// Whether following `from`'s targets (what a typedef names, a pointer points to, a function returns, an array
/// holds) comes to `to`. Such a ring, with no structure in it to stop at, would never end when it is followed.
bool target_chain_reaches(type *from, type *to);
type *read_struct_type(const char *&pp, type *t, int code, objfile &record);
/// When the text continues in the next entry (a backslash, or a '?' that ends it), moves there.
void stabs_continue(const char *&pp);
/// The entry's text continues in the next one.
inline bool is_continuation(const char *p) { return *p == '\\' || (*p == '?' && p[1] == '\0'); }

// Symbols.
/// The ':' that ends the name of a stab text, past the '::' of qualified names; null when there is none.
const char *stab_name_end(const char *string);
symbol *define_symbol(CORE_ADDR valu, const char *string, int desc, int type, objfile &record);
void common_block_start(const char *name, objfile &record);
void common_block_end(objfile &record);
void scan_file_globals(objfile &record);
void cleanup_undefined_stabs_types(objfile &record);
void finish_global_stabs(objfile &record);
void start_stabs();
void end_stabs();
int symbol_reference_defined(const char *&pp);
void ref_add(int refnum, symbol *sym, const char *stabs, CORE_ADDR value);
symbol *ref_search(int refnum);
/// The file-scope symbols pending in the builder, newest block first.
pending *stabs_file_symbols();
enum language stabs_current_language();

// The table of entries.
/// The key of the reader data of each record.
registry_key<objfile, dbx_symfile_info> &dbx_objfile_data_key();
/// A copy of a string table's BYTES on the record's arena, with a zero after them, so that every text in it ends.
const char *terminated_strings(objfile &record, byte_view bytes);
/// The file's name and why the library could not read the bytes that it was asked for.
[[noreturn]] void unreadable_stabs(objfile &record);
/// Entry `index` of the record's table; the caller keeps `index` below the count.
internal_nlist decode_nlist(const dbx_symfile_info &info, size_t index);
/// Ends a partial symtab at a capping byte offset (-1 for none) and text address; null when it was discarded.
partial_symtab *end_psymtab(objfile &record, partial_symtab &pst, std::span<const char *const> include_list,
                            long capping_symbol_offset, CORE_ADDR capping_text,
                            std::span<partial_symtab *const> dependency_list, bool textlow_not_set);
/// Gives the partial symtab the section addresses that the ELF markers recorded for its source file.
void elfstab_offset_sections(objfile &record, partial_symtab &pst);
/// The entry's text: a view into the string table, or "<bad string table offset>".
const char *set_namestring(objfile &record, const internal_nlist &nlist);
/// Adds the partial symbol that one debugging entry of another reader's table defines, to its partial symtab
/// PST; entries of other types add nothing.
void stabs_partial_symbol(objfile &record, minimal_symbol_reader &reader, partial_symtab &pst, int type,
                          CORE_ADDR value, const char *text, enum language language);
CORE_ADDR find_stab_function_addr(const char *namestring, const char *filename, objfile &record);
/// The offset of the record's text section, and of its data, bss and read-only data.
CORE_ADDR stabs_text_offset(const objfile &record);

// Expansion.
void dbx_read_symtab(partial_symtab &pst, objfile &record);
void process_one_symbol(int type, int desc, CORE_ADDR valu, const char *name, objfile &record);
/// Ends the symbol table of the open source file at `end`.
symtab *end_stabs_symtab(CORE_ADDR end, objfile &record);
void add_new_header_file(const char *name, unsigned long instance);
void add_old_header_file(const char *name, unsigned long instance);
void add_this_object_header_file(int i);

/// What a partial symtab of stabs remembers of its entries.
struct symloc {
  size_t ldsymoff = 0;
  size_t ldsymlen = 0;
  int symbol_size = 12;
  size_t file_string_offset = 0;
  /// The entries of the whole table, which the record keeps while it lives.
  const uint8_t *entries = nullptr;
  size_t entries_size = 0;
};

} // namespace vesk
