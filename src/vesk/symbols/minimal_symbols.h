// Minimal symbols: the linker-level symbols of an object file, without debugging information. Each reader collects
// them while it reads a file and installs them in the record as one table sorted by address, with two hash tables for
// lookups by name. They name the function that holds an address when nothing better does, and give the addresses of
// named functions and variables.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string_view>

namespace vesk {

class objfile;
struct obj_section;

enum minimal_symbol_type : uint8_t {
  mst_unknown,
  mst_text,
  /// An indirect function: a resolver computes the address of the real one.
  mst_text_gnu_ifunc,
  /// The global offset table slot of a procedure linkage entry.
  mst_slot_got_plt,
  mst_data,
  mst_bss,
  mst_abs,
  /// A stub that jumps into a shared library.
  mst_solib_trampoline,
  /// The file-local (static) kinds.
  mst_file_text,
  mst_file_data,
  mst_file_bss,
};

struct minimal_symbol {
  /// The fields below take the room that it leaves unused at its end.
  [[no_unique_address]] general_symbol_info ginfo;
  /// The next symbol of the same hash chain over linkage names, as a distance within the record's table (0 for
  /// none), which takes half the room of a pointer. The chain over search names is held by the record, since only
  /// the few symbols with a demangled name are on it.
  int32_t hash_step = 0;
  /// In bytes, as a 32-bit target's sizes are; 0 when the reader gave none.
  uint32_t size = 0;
  /// The source file that the reader gave a file-local symbol, as an index into the record's list of them; 0 for
  /// none. `msymbol_filename` gives the name.
  uint32_t filename_index : 24 = 0;
  minimal_symbol_type type : 4 = mst_unknown;
  /// The debugger made the symbol itself.
  bool created_by_vesk : 1 = false;
  /// Free for the architecture.
  bool target_flag_1 : 1 = false;
  bool target_flag_2 : 1 = false;
  bool has_size : 1 = false;

  CORE_ADDR address() const { return ginfo.value.address; }
  minimal_symbol *hash_next() { return hash_step != 0 ? this + hash_step : nullptr; }
  std::string_view linkage_name() const { return ginfo.name; }
  /// The demangled name when there is one: what name lookups ignoring white space compare.
  std::string_view search_name() const { return ginfo.demangled_name.empty() ? ginfo.name : ginfo.demangled_name; }
  /// What the user is shown: the demangled name when demangling is on and there is one.
  std::string_view print_name() const;
  /// The demangled name when there is one, else the linkage name.
  std::string_view natural_name() const { return search_name(); }
  void set_size(unsigned long value) {
    size = uint32_t(value);
    has_size = true;
  }
};

/// A minimal symbol with the record that holds it; both null for none.
struct bound_minimal_symbol {
  minimal_symbol *minsym = nullptr;
  objfile *objfile = nullptr;

  explicit operator bool() const { return minsym != nullptr; }
  CORE_ADDR address() const { return minsym->address(); }
};

/// The hash of linkage names: letter case is ignored.
unsigned msymbol_hash(std::string_view name);
/// The hash of search names: white space is skipped and hashing stops at "(", so that a name with its parameter list
/// hashes as the bare name.
unsigned msymbol_hash_iw(std::string_view name);

/// One symbol as a reader records it, before it is installed: what the reader knows, in less room than the installed
/// form, since every symbol of a file is held once in each form while the table is made.
/// What a reader records is the minimal symbol itself, so that a file's symbols are held once while they are read.
using recorded_minimal_symbol = minimal_symbol;

class minimal_symbol_reader {
public:
  explicit minimal_symbol_reader(objfile &record);
  minimal_symbol_reader(const minimal_symbol_reader &) = delete;
  minimal_symbol_reader &operator=(const minimal_symbol_reader &) = delete;

  /// Records one symbol in section `section` of the record (-1 for none), and gives it for the reader to complete;
  /// null for the compiler's marker labels, which are not recorded. Names that are not copied must live as long as
  /// the record's handle. The symbol is the reader's to complete until the next one is recorded.
  recorded_minimal_symbol *record_full(std::string_view name, bool copy_name, CORE_ADDR address,
                                       minimal_symbol_type type, int section);
  /// Chooses the section from the kind: the text, data or bss section of the record.
  void record(std::string_view name, CORE_ADDR address, minimal_symbol_type type);
  /// Merges the collected symbols into the record's table; nothing when none were collected.
  void install();

  /// Gives a recorded symbol the source file that holds it; the name must live as long as the record's handle.
  void set_filename(recorded_minimal_symbol *symbol, const char *filename);

  int count() const { return int(collected_.size()); }
  /// How many symbols the reader expects to record; the table is then made without growing.
  void reserve(size_t expected) { collected_.reserve(expected + 1); }

private:
  objfile &record_;
  /// Becomes the table itself, so that a file's symbols are not held twice while they are read.
  std::vector<minimal_symbol> collected_;
  char leading_char_ = 0;
};

/// Gives the record a terminated table of minimal symbols, empty when it has none.
void terminate_minimal_symbol_table(objfile &record);
/// Sorts the table by address again and rebuilds both hash tables, after the symbols moved.
void msymbols_sort(objfile &record);
/// The source file that the reader gave the symbol of the record, or null.
const char *msymbol_filename(const objfile &record, const minimal_symbol &symbol);
/// The record's symbols, without the terminator.
std::span<minimal_symbol> objfile_msymbols(const objfile &record);

/// The preferred symbol of that name: an external one, else a file-local one (of `sfile`, when given), else a
/// trampoline. Only `record` and its separate debug files are searched when it is given.
bound_minimal_symbol lookup_minimal_symbol(std::string_view name, const char *sfile = nullptr,
                                           objfile *record = nullptr);
bound_minimal_symbol lookup_bound_minimal_symbol(std::string_view name);
/// A function by its exact linkage name: a global one, else the last file-local one.
minimal_symbol *lookup_minimal_symbol_text(std::string_view name, objfile *record = nullptr);
minimal_symbol *lookup_minimal_symbol_by_pc_name(CORE_ADDR pc, std::string_view name, objfile *record = nullptr);
minimal_symbol *lookup_minimal_symbol_solib_trampoline(std::string_view name, objfile *record = nullptr);
bound_minimal_symbol lookup_minimal_symbol_and_objfile(std::string_view name);
/// Calls `callback` with every symbol of the record whose linkage name is `name`, then with every one whose search
/// name matches it ignoring white space.
void iterate_over_minimal_symbols(objfile &record, std::string_view name,
                                  const std::function<void(minimal_symbol *)> &callback);
/// Addresses from `low` up to but not including `high`.
struct address_span {
  CORE_ADDR low = 0, high = 0;
};
/// The symbol that best covers the address in `section` (found from the address when null); a trampoline is
/// preferred over a function of the same place when `want_trampoline`. With `same`, also the addresses around pc for
/// which the same tables would give the same answer in the same section (at least pc itself).
bound_minimal_symbol lookup_minimal_symbol_by_pc_section(CORE_ADDR pc, obj_section *section,
                                                         bool want_trampoline = false, address_span *same = nullptr);
bound_minimal_symbol lookup_minimal_symbol_by_pc(CORE_ADDR pc);
bool in_gnu_ifunc_stub(CORE_ADDR pc);
/// The function that the shared-library stub at `pc` jumps to, or 0.
CORE_ADDR find_solib_trampoline_target(CORE_ADDR pc);

/// The letter of each kind in the symbol dumps.
char msymbol_type_letter(minimal_symbol_type type);

} // namespace vesk
