// Object-file records: one for each object file whose symbols the debugger has loaded. A record owns an arena that
// holds its symbols, symbol tables, blocks and types; all of them die with it.
#pragma once

#include "libquarn/objalloc.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/file_stamp.h"
#include "vesk/support/registry.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class orx;
struct asection;

namespace vesk {

template <class T> class addrmap;
class bcache;
class program_space;
class veskarch;
struct minimal_symbol;
struct partial_symbol;
struct partial_symtab;
struct symbol;
struct symtab;
class sym_fns;

/// A list walked newest first, to which adding is cheap however long it grows: the items are kept oldest first and
/// read from the back.
template <class T> class newest_first_list {
public:
  using const_iterator = typename std::vector<T>::const_reverse_iterator;

  const_iterator begin() const { return items_.crbegin(); }
  const_iterator end() const { return items_.crend(); }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  /// The item at a place counted from the newest.
  const T &operator[](size_t place) const { return items_[items_.size() - 1 - place]; }
  const T &front() const { return items_.back(); }
  const T &back() const { return items_.front(); }
  /// Makes `item` the newest.
  void push_front(T item) { items_.push_back(std::move(item)); }
  /// Takes out every item equal to `item`.
  void remove(const T &item) { std::erase(items_, item); }
  void clear() { items_.clear(); }

private:
  std::vector<T> items_;
};

/// The record flags.
enum objfile_flag : uint16_t {
  /// Functions may lie out of address order: line tables are sorted, and address lookups double-check.
  OBJF_UNSORTED_CODE = 0x01,
  OBJF_SOLIB = 0x02,
  OBJF_EXPAND_NOW = 0x04,
  OBJF_USER_ADDED = 0x08,
  OBJF_PSYMS_DONE = 0x10,
  OBJF_MAIN_PROGRAM = 0x20,
  /// The name is no file name: kept as given, and no scripts are sought for it.
  OBJF_NOT_FILENAME = 0x40,
};

class objfile;

/// One section of a loaded object file.
struct obj_section {
  asection *the_orx_section = nullptr;
  objfile *owner = nullptr;
  /// The overlay code's mapping state.
  int ovly_mapped = 0;

  /// The section's address with the record's offset for it; [addr, endaddr).
  CORE_ADDR addr() const;
  CORE_ADDR endaddr() const;
  /// The index of the section in its record's table.
  int index() const;
};

/// What all the records opened on one object-file handle share: names, file names and macro text are stored once.
struct objfile_per_orx_storage {
  objfile_per_orx_storage();
  ~objfile_per_orx_storage();
  objfile_per_orx_storage(const objfile_per_orx_storage &) = delete;
  objfile_per_orx_storage &operator=(const objfile_per_orx_storage &) = delete;

  objalloc storage;
  bcache *filename_cache = nullptr;
  bcache *macro_cache = nullptr;
  /// The architecture that fits the handle, or null without one.
  veskarch *arch = nullptr;
  /// The demangled form of each linkage name, made once, and the language whose demangler understood it (an empty
  /// text for a name that has none); the texts live in `storage`.
  demangled_name_table demangled_names_hash;

  /// The same text, stored once in `storage`.
  std::string_view intern(std::string_view text);

private:
  std::unique_ptr<bcache> filenames_, macros_;
};

struct objstats {
  int n_minsyms = 0, n_psyms = 0, n_syms = 0, n_stabs = 0, n_types = 0, sz_strtab = 0;
};

class objfile {
public:
  objfile();
  ~objfile();
  objfile(const objfile &) = delete;
  objfile &operator=(const objfile &) = delete;

  /// The name given at creation, made absolute unless `OBJF_NOT_FILENAME`.
  std::string original_name;
  /// The low address of the shared library the record was loaded for.
  CORE_ADDR addr_low = 0;
  uint16_t flags = 0;
  program_space *pspace = nullptr;
  /// The full symbol tables, newest first, and the partial ones (which also keeps those discarded for reuse).
  newest_first_list<symtab *> symtabs;
  /// The source records of those symtabs whose files were looked for (`source_of`); a deque, so that none moves.
  std::deque<symtab_source> symtab_sources;
  /// The partial tables in the order made, so that the chain, newest first, is the reverse walk; and those discarded,
  /// kept for reuse.
  std::vector<partial_symtab *> psymtabs;
  std::vector<partial_symtab *> free_psymtabs;
  addrmap<partial_symtab> *psymtabs_addrmap = nullptr;
  /// A counted reference to the shared handle, or null.
  orx *oorx = nullptr;
  objfile_per_orx_storage *per_orx = nullptr;
  /// The state of the file when the record was made, or its symbols last read.
  file_stamp mtime;
  /// Owns everything of the record that is made from it.
  objalloc objfile_obstack;
  bcache *psymbol_cache = nullptr;
  std::vector<partial_symbol *> global_psymbols, static_psymbols;
  /// The minimal symbols, sorted by address and followed by an all-zero entry, and their two hash tables of 2039
  /// chains (over linkage names, and over the search names that differ from them).
  minimal_symbol *msymbols = nullptr;
  int minimal_symbol_count = 0;
  /// What `msymbols` points into, unless it lies in the arena; and the tables it replaced, which earlier lookups may
  /// still point into.
  std::vector<minimal_symbol> msymbol_storage;
  std::vector<std::vector<minimal_symbol>> retired_msymbol_tables;
  static constexpr int minimal_symbol_hash_size = 2039;
  std::vector<minimal_symbol *> msymbol_hash, msymbol_demangled_hash;
  /// The chains of the second hash table, by index into the table: each symbol's distance to the next one (0 for
  /// none). Empty when no symbol has a demangled name.
  std::vector<int32_t> msymbol_demangled_hash_steps;
  /// The source files of the file-local minimal symbols; the first entry is null, for none.
  std::vector<const char *> msymbol_filenames{nullptr};
  /// The reader that filled the record; its quick functions answer lookups before full tables exist.
  const sym_fns *sf = nullptr;
  struct {
    CORE_ADDR entry_point = 0;
    bool entry_point_p = false;
  } ei;
  registry_fields<objfile> registry_data;
  /// The relocation offset of each section, by section index.
  std::vector<CORE_ADDR> section_offsets;
  int sect_index_text = -1, sect_index_data = -1, sect_index_bss = -1, sect_index_rodata = -1;
  /// One entry for each section index; an entry without a section is an empty slot.
  std::vector<obj_section> sections;
  /// Separate debug files: this record's, the record a debug file serves, and the next of the same record.
  objfile *separate_debug_objfile = nullptr;
  objfile *separate_debug_objfile_backlink = nullptr;
  objfile *separate_debug_objfile_link = nullptr;
  objstats stats;
  /// Symbols of template instances that belong to no block.
  std::vector<symbol *> template_symbols;
  /// The hashes of the names that the record's hashed blocks file.
  dict_hash_memo block_name_hashes;

  int num_sections() const { return int(section_offsets.size()); }
  CORE_ADDR section_offset(int index) const { return section_offsets.at(size_t(index)); }

  /// The storage made for this record alone, when its handle's cannot be shared.
  std::unique_ptr<objfile_per_orx_storage> own_storage;
};

/// Makes a record for `handle` (which may be null) at the end of the current program space's records, which own it.
objfile *allocate_objfile(orx *handle, std::string_view name, uint16_t flags);
/// Announces the record to the free-object-file observers, then frees it with its separate debug files.
void free_objfile(objfile *record);
/// Frees the record when it goes out of scope, unless it was released: a record under construction is freed this way
/// when reading it fails.
class objfile_guard {
public:
  explicit objfile_guard(objfile *record) : record_(record) {}
  objfile_guard(const objfile_guard &) = delete;
  objfile_guard &operator=(const objfile_guard &) = delete;
  ~objfile_guard() {
    if (record_) free_objfile(record_);
  }
  void release() { record_ = nullptr; }

private:
  objfile *record_;
};
/// Every record of every program space, as `objfile *`: the spaces newest first, the records of each in the order they
/// were added. Nothing may add or free a record while the range is walked.
inline auto all_objfiles() {
  return program_spaces() |
         std::views::transform([](const std::unique_ptr<program_space> &space) -> auto & { return space->objfiles; }) |
         std::views::join | std::views::transform([](const std::unique_ptr<objfile> &record) { return record.get(); });
}
/// Frees every record of the current program space, then resets the users of symbols. The space's shared libraries
/// must have let go of their records before (an internal error otherwise).
void free_all_objfiles();
/// Frees the records of shared libraries that the user did not add himself.
void objfile_purge_solibs();

/// The handle's file name, else the name given at creation.
std::string_view objfile_name(const objfile &record);
veskarch *get_objfile_arch(const objfile &record);
/// Lets the architectures, which lie above the symbol tables, say which one fits a file; records made before it is
/// set, or without a handle, have none.
void set_objfile_arch_finder(veskarch *(*finder)(orx *handle));
/// Finds or makes the storage shared by the records of the record's handle.
void set_objfile_per_orx(objfile &record);
/// Fills the section table from the handle: its allocated sections and the four standard ones.
void build_objfile_section_table(objfile &record);

void add_separate_debug_objfile(objfile *debug, objfile *parent);
/// The pre-order walk over the separate debug files below `parent`, starting after `current`.
objfile *objfile_separate_debug_iterate(const objfile *parent, const objfile *current);
void unlink_objfile(objfile *record);
void put_objfile_before(objfile *record, objfile *before);

std::optional<CORE_ADDR> entry_point_address_query();
/// The main symbol file's entry point, or the error "Entry point address is not known.".
CORE_ADDR entry_point_address();

bool objfile_has_partial_symbols(const objfile &record);
bool objfile_has_full_symbols(const objfile &record);
/// Whether the record or one of its separate debug files has partial or full symbols.
bool objfile_has_symbols(const objfile &record);
bool have_partial_symbols();
bool have_full_symbols();
bool have_minimal_symbols();

/// Marks the symbols as changed: a unit was completed, minimal symbols installed, or an object file added, dropped,
/// re-read or moved. What is kept from them, by address or by name, holds only while `symbols_generation` stays the
/// same.
void symbols_changed();
/// A count that moves on each time the symbols change.
unsigned long symbols_generation();
void _initialize_objfiles();

} // namespace vesk
