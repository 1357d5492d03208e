// Partial symbol tables: for each compilation unit, its file name, its code range and the names of its global and
// static symbols, without types or blocks. Lookups search these cheap tables and expand a unit into its full symbol
// table only when it holds what is sought. Readers fill them; `psym_functions` answers the symbol tables' quick
// lookups over them.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_reader.h"

#include <cstdint>
#include <functional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// A name of a unit, as the reader saw it. Equal ones are one object in the record's cache, so they never change.
struct partial_symbol {
  general_symbol_info ginfo;
  domain_enum domain = UNDEF_DOMAIN;
  address_class aclass = LOC_UNDEF;
};

/// The scratch state of one search over the tables.
enum psymtab_search_status : uint8_t { PST_NOT_SEARCHED, PST_SEARCHED_AND_FOUND, PST_SEARCHED_AND_NOT_FOUND };

struct partial_symtab {
  /// Kept once per handle in the file-name cache.
  std::string_view filename;
  /// The absolute file name, computed on first need.
  std::string fullname;
  std::string_view dirname;
  std::vector<CORE_ADDR> section_offsets;
  /// The code range, texthigh one past its end; equal when nothing was seen.
  CORE_ADDR textlow = 0, texthigh = 0;
  /// For a table of material that several units include: the table that uses it.
  partial_symtab *user = nullptr;
  /// The tables that must be read first.
  std::vector<partial_symtab *> dependencies;
  /// This table's slices of the record's global and static lists. The lists may move as they grow, so these are
  /// positions, not pointers.
  int globals_offset = 0, n_global_syms = 0;
  int statics_offset = 0, n_static_syms = 0;
  bool readin = false;
  /// A pc of this table was found in no block of its full table, and the user was told so; damaged information makes
  /// every lookup there find it again.
  bool warned_readin_pc = false;
  /// The record's address map covers this table precisely.
  bool psymtabs_addrmap_supported = false;
  /// The name is no source file name.
  bool anonymous = false;
  psymtab_search_status searched_flag = PST_NOT_SEARCHED;
  /// The full table made from this one, or null.
  symtab *symtab = nullptr;
  /// The reader's expansion of this table, and its own data for it.
  std::function<void(partial_symtab &, objfile &)> read_symtab;
  void *read_symtab_private = nullptr;

  int number_of_dependencies() const { return int(dependencies.size()); }
};

/// Frees both lists of the record and gives each room for a tenth of the expected symbols.
void init_psymbol_list(objfile &record, int total_symbols);
/// Which of the record's two lists a partial symbol goes to.
enum class psymbol_list { global, statics };
/// Adds a partial symbol to the list, through the record's cache: its value is `val` when nonzero, else `coreaddr`.
/// A global symbol that was already cached is not appended again.
void add_psymbol_to_list(std::string_view name, bool copy_name, domain_enum domain, address_class aclass,
                         psymbol_list list, LONGEST val, CORE_ADDR coreaddr, enum language language, objfile &record);
/// A cleared table at the head of the record's chain, reusing a discarded one when there is one.
partial_symtab *allocate_psymtab(std::string_view filename, objfile &record);
/// A new table whose slices start at the lists' current ends.
partial_symtab *start_psymtab_common(objfile &record, const std::vector<CORE_ADDR> &section_offsets,
                                     std::string_view filename, CORE_ADDR textlow);
/// Sorts the table's global slice by search name, for bisection.
void sort_pst_symbols(objfile &record, partial_symtab &pst);
/// Unlinks the table from the chain and keeps it for reuse.
void discard_psymtab(objfile &record, partial_symtab *pst);

/// Discards, unless released, every table made after it: a reader cancels a failed read this way.
class psymtab_discard_guard {
public:
  explicit psymtab_discard_guard(objfile &record);
  psymtab_discard_guard(const psymtab_discard_guard &) = delete;
  psymtab_discard_guard &operator=(const psymtab_discard_guard &) = delete;
  ~psymtab_discard_guard();
  void release() { record_ = nullptr; }

private:
  objfile *record_;
  size_t saved_;
};

/// Makes the record's cache of partial symbols, with their own hash and equality.
void psymbol_bcache_init(objfile &record);

/// The tables of the record in chain order, newest first.
inline auto psymtabs_of(const objfile &record) { return std::views::reverse(record.psymtabs); }
/// The table's slices of the record's lists.
std::span<partial_symbol *const> psymtab_globals(const objfile &record, const partial_symtab &pst);
std::span<partial_symbol *const> psymtab_statics(const objfile &record, const partial_symtab &pst);

/// Reads the record's partial symbols, once; with `verbose`, says so.
objfile &require_partial_symbols(objfile &record, bool verbose);
/// Expands the table (through the one that uses it, for a shared one) and returns its full table.
symtab *psymtab_to_symtab(objfile &record, partial_symtab *pst);
/// The absolute name of the table's file, computed once.
std::string_view psymtab_to_fullname(partial_symtab &pst);

/// The quick lookups over partial tables, for the readers that build them.
const quick_symbol_functions &psym_functions();

/// Over every record of the current program space that has a reader: expands the units that hold a name the matcher
/// accepts; calls `fun` with the names of the tables not yet read.
void expand_partial_symbol_names(const std::function<bool(std::string_view)> &name_matcher);
void map_partial_symbol_filenames(const std::function<void(std::string_view, std::string_view)> &fun,
                                  bool need_fullname);

/// Registers maintenance print psymbols, maintenance info psymtabs and maintenance check-psymtabs.
void _initialize_psymtab();

} // namespace vesk
