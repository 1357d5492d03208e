// The two interfaces through which the symbol tables reach the readers of debugging formats: `sym_fns`, the operations
// of one reader on the records it fills, and `quick_symbol_functions`, the lookups that a reader's index answers before
// any full symbol table exists. Readers derive from them and register what they made; the symbol tables call them.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class orx;
struct asection;

namespace vesk {

class objfile;
struct block;
struct minimal_symbol;
struct obj_section;
struct section_addr_info;
struct symfile_segment_data;
struct symtab;
struct probe;

/// The add flags of a symbol file.
enum symfile_add_flag : int {
  /// The request comes from a terminal: progress is printed, questions are asked.
  SYMFILE_VERBOSE = 2,
  SYMFILE_MAINLINE = 4,
  /// The caller re-sets the breakpoints himself.
  SYMFILE_DEFER_BP_RESET = 8,
  /// The partial symbols are not read now.
  SYMFILE_NO_READ = 16,
};

/// The lookups that a reader's index answers for one record, before its units are expanded. Each takes the record
/// first.
class quick_symbol_functions {
public:
  virtual ~quick_symbol_functions() = default;

  virtual bool has_symbols(objfile &record) const = 0;
  virtual symtab *find_last_source_symtab(objfile &record) const = 0;
  virtual void forget_cached_source_info(objfile &record) const = 0;
  /// Calls `callback` with the symbol tables of the files matching `name` (or `real_path`) until it gives true.
  virtual bool map_symtabs_matching_filename(objfile &record, std::string_view name, const char *real_path,
                                             const std::function<bool(symtab *)> &callback) const = 0;
  virtual symtab *lookup_symbol(objfile &record, int block_index, std::string_view name, domain_enum domain) const = 0;
  virtual void print_stats(objfile &record) const = 0;
  virtual void dump(objfile &record) const = 0;
  virtual void relocate(objfile &record, const std::vector<CORE_ADDR> &new_offsets,
                        const std::vector<CORE_ADDR> &delta) const = 0;
  virtual void expand_symtabs_for_function(objfile &record, std::string_view name) const = 0;
  virtual void expand_all_symtabs(objfile &record) const = 0;
  virtual void expand_symtabs_with_fullname(objfile &record, std::string_view fullname) const = 0;
  virtual void
  map_matching_symbols(objfile &record, std::string_view name, domain_enum domain, bool global,
                       const std::function<bool(block *, symbol *)> &callback,
                       const std::function<int(std::string_view, std::string_view)> &match,
                       const std::function<int(std::string_view, std::string_view)> &ordered_compare) const = 0;
  /// Expands the units that hold a name `name_matcher` accepts, of files `file_matcher` (when given) accepts; the
  /// file matcher's flag says that only the base name is offered.
  virtual void expand_symtabs_matching(objfile &record,
                                       const std::function<bool(std::string_view file, bool basenames)> &file_matcher,
                                       const std::function<bool(std::string_view name)> &name_matcher,
                                       search_domain kind) const = 0;
  virtual symtab *find_pc_sect_symtab(objfile &record, const minimal_symbol *msymbol, CORE_ADDR pc,
                                      obj_section *section, bool warn_if_readin) const = 0;
  /// The symtab that `find_pc_sect_symtab` without a section gives for `pc` when it would read nothing to find it:
  /// its unit is expanded. Null when the answer needs more than that; the default knows no such answer.
  virtual symtab *expanded_symtab_at(objfile &, CORE_ADDR) const { return nullptr; }
  virtual void
  map_symbol_filenames(objfile &record,
                       const std::function<void(std::string_view filename, std::string_view fullname)> &fun,
                       bool need_fullname) const = 0;
};

/// The static probes a reader keeps for each record: read on first request, moved with the record.
class sym_probe_fns {
public:
  virtual ~sym_probe_fns() = default;
  virtual const std::vector<std::unique_ptr<probe>> &sym_get_probes(objfile &record) const = 0;
  virtual void sym_relocate_probe(objfile &record, const std::vector<CORE_ADDR> &new_offsets,
                                  const std::vector<CORE_ADDR> &delta) const = 0;
};

/// The operations of one symbol reader. The defaults are those of a reader that has none of the operation.
class sym_fns {
public:
  virtual ~sym_fns() = default;

  /// Resets the reader's state; only when a new main symbol file replaces the old one.
  virtual void sym_new_init(objfile & /*record*/) const {}
  virtual void sym_init(objfile & /*record*/) const {}
  /// Reads the minimal symbols, and builds partial symbol tables or sets up an index.
  virtual void sym_read(objfile &record, int add_flags) const = 0;
  /// Whether partial symbols are read later, on first need, by `sym_read_psymbols`.
  virtual bool can_read_psymbols() const { return false; }
  virtual void sym_read_psymbols(objfile & /*record*/) const {}
  /// Frees the reader's own data of a record that goes.
  virtual void sym_finish(objfile & /*record*/) const {}
  /// Fills the record's section offsets from the load addresses.
  virtual void sym_offsets(objfile &record, section_addr_info &addrs) const;
  /// The file's load segments, or none.
  virtual std::unique_ptr<symfile_segment_data> sym_segments(orx &file) const;
  /// Whether the reader reads line tables apart from the symbols, by `sym_read_linetable` as each unit's tables are
  /// made; no reader of this system does.
  virtual bool has_read_linetable() const { return false; }
  virtual void sym_read_linetable(objfile & /*record*/) const {}
  /// A debug section's contents with its relocations applied; empty when it has none, so that the plain contents
  /// serve.
  virtual std::vector<uint8_t> sym_relocate(objfile &record, asection &section) const;
  virtual const sym_probe_fns *probe_fns() const { return nullptr; }
  /// The lookups before expansion, or null.
  virtual const quick_symbol_functions *qf() const { return nullptr; }
};

/// The count of symbol tables being expanded now; raised for the life of the guard. While it is raised no symbol
/// lookup may start, since one could reach the table being made.
int &currently_reading_symtab();
class reading_symtab_guard {
public:
  reading_symtab_guard();
  ~reading_symtab_guard();
  reading_symtab_guard(const reading_symtab_guard &) = delete;
  reading_symtab_guard &operator=(const reading_symtab_guard &) = delete;
};

} // namespace vesk
