// The symbol-table builder: the common back end of the debugging-information readers. A reader feeds one compilation
// unit at a time (the symbols of each scope, the ranges of blocks and functions, the line records of each source
// file) and the builder turns them into one block vector shared by a symtab for each source file, attached to the
// object-file record. What it produces lives in the record's arena; its own work is freed when the unit ends or the
// builder goes.
#pragma once

#include "libquarn/objalloc.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/symbol.h"

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

namespace vesk {

template <class T> class addrmap;
class objfile;

/// One open function or lexical scope.
struct context_stack {
  /// The enclosing scope's symbols and using directives, saved while this one is open.
  pending *locals = nullptr;
  using_direct *using_directives = nullptr;
  /// The head of the finished blocks when the scope opened.
  struct pending_block *old_blocks = nullptr;
  /// The function's symbol, set by the reader; null for a plain lexical block.
  symbol *name = nullptr;
  CORE_ADDR start_addr = 0, end_addr = 0;
  /// A value of the reader's choosing, such as its nesting level.
  int depth = 0;
};

struct pending_block {
  pending_block *next = nullptr;
  block *block = nullptr;
};

/// One source file seen in the unit.
struct subfile {
  /// Both in the builder's storage, which keeps them as long as its subfiles.
  std::string_view name;
  /// Empty when none was given.
  std::string_view dirname;
  std::vector<linetable_entry> line_vector;
  bool has_line_vector = false;
  enum language language = language_unknown;
  /// The language that the name's extension tells, before the unit's other files change `language`.
  enum language named_language = language_unknown;
  std::string_view producer, debugformat;
  /// A symtab the reader already made for the file, or null.
  symtab *symtab = nullptr;
};

/// What the builder needs of the symbol-file loader above it: a new symtab for a file in a language already known,
/// first in the record's chain, and the language that a file name's extension tells (`language_unknown` for none).
struct symtab_builder_services {
  symtab *(*allocate_symtab)(std::string_view filename, objfile &record, enum language language);
  enum language (*deduce_language_from_filename)(std::string_view filename);
};

class symtab_builder {
public:
  explicit symtab_builder(const symtab_builder_services &services) : services_(services) {}
  ~symtab_builder();
  symtab_builder(const symtab_builder &) = delete;
  symtab_builder &operator=(const symtab_builder &) = delete;

  /// Forgets the lists, blocks and include stack of a unit (without freeing them); an address map left from the
  /// previous unit is an internal error.
  void buildsym_init();
  /// Frees everything pending: the free links, the pending blocks and lists, and the address map.
  void really_free_pendings();

  /// Starts a unit whose main file is `name`.
  void start_symtab(std::string_view name, std::string_view dirname, CORE_ADDR start_addr);
  void restart_symtab(CORE_ADDR start_addr);
  /// Makes the file current, adding it when it is new.
  void start_subfile(std::string_view name, std::string_view dirname);
  /// A file name that ends in "/" is the directory of the real name.
  void patch_subfile_names(subfile &sub, std::string_view name);
  void push_subfile();
  std::string pop_subfile();
  subfile *current_subfile() const { return current_subfile_; }
  /// The unit's files, newest first; the main file is the last.
  const std::pmr::list<subfile> &subfiles() const { return subfiles_; }

  void record_line(subfile &sub, int line, CORE_ADDR pc, bool is_stmt = true, bool prologue_end = false);
  void record_debugformat(std::string_view format);
  void record_producer(std::string_view producer);

  /// Appends a symbol to a list; a symbol whose name begins with "#" is left out.
  void add_symbol_to_list(symbol *sym, pending **list);
  /// The newest symbol of the list whose linkage name is `name`.
  static symbol *find_symbol_in_list(const pending *list, std::string_view name);
  void merge_symbol_lists(pending **source, pending **target);

  context_stack &push_context(int desc, CORE_ADDR valu);
  /// Closes the innermost scope; the caller restores the saved lists.
  context_stack pop_context();
  int context_stack_depth() const { return int(context_stack_.size()); }
  /// The innermost open scope, or null.
  const context_stack *innermost_context() const { return context_stack_.empty() ? nullptr : &context_stack_.back(); }

  /// Finishes the block of a function (with `function`) or a lexical scope, holding the list's symbols.
  block *finish_block(symbol *function, pending **list, pending_block *old_blocks, CORE_ADDR start, CORE_ADDR end,
                      objfile &record);
  /// Records that the block covers [start, end_inclusive], for units whose blocks are not contiguous.
  void record_block_range(block *b, CORE_ADDR start, CORE_ADDR end_inclusive);

  /// Closes the file scope: the static block, or null when the unit has nothing to keep and none is required.
  block *end_symtab_get_static_block(CORE_ADDR end_addr, objfile &record, bool expandable, bool required);
  /// Makes the block vector and the symtabs; the primary symtab, or null without a static block.
  symtab *end_symtab_from_static_block(block *static_block, objfile &record, int section, bool expandable);
  symtab *end_symtab(CORE_ADDR end_addr, objfile &record, int section);
  symtab *end_expandable_symtab(CORE_ADDR end_addr, objfile &record, int section);
  /// Adds the pending symbols to the unit of `primary` (for type units).
  void augment_type_symtab(objfile &record, symtab *primary);

  void set_last_source_file(std::string_view name);
  /// The unit's main file name; empty when no unit is open.
  const std::string &get_last_source_file() const { return last_source_file_; }
  bool has_last_source_file() const { return have_last_source_file_; }

  /// The pending lists that readers fill, and the state of the unit.
  pending *file_symbols = nullptr, *global_symbols = nullptr, *local_symbols = nullptr;
  using_direct *using_directives = nullptr;
  pending_block *pending_blocks = nullptr;
  /// The unit's macro table, which every symtab of the unit gets; null when the unit has no macros.
  macro_table *pending_macros = nullptr;
  bool within_function = false;
  bool have_line_numbers = false;
  CORE_ADDR last_source_start_addr = 0;

private:
  pending *new_link();
  void free_list(pending **list);
  block *finish_block_internal(symbol *function, pending **list, pending_block *old_blocks, CORE_ADDR start,
                               CORE_ADDR end, objfile &record, bool is_global, bool expandable);
  void record_pending_block(objfile &record, block *b, pending_block *opblock);
  void free_pending_blocks();
  void reset_unit();

  symtab_builder_services services_;
  pending *free_pendings_ = nullptr;
  std::vector<std::unique_ptr<pending>> links_;
  std::vector<context_stack> context_stack_;
  /// Room for the nodes of `subfiles_`: a unit names a few dozen files at most, and its nodes go all at once.
  std::array<std::byte, 4096> subfile_room_;
  std::pmr::monotonic_buffer_resource subfile_nodes_{subfile_room_.data(), subfile_room_.size()};
  std::pmr::list<subfile> subfiles_{&subfile_nodes_};
  /// The names of `subfiles_`, copied in one block each rather than a heap block for each string.
  objalloc subfile_names_;
  subfile *current_subfile_ = nullptr;
  std::vector<std::string> subfile_stack_;
  std::unique_ptr<objalloc> pending_block_obstack_;
  /// A block's range as recorded, where it differs from the block's own bounds or not.
  struct block_range {
    block *b;
    CORE_ADDR start, end_inclusive;
  };
  /// The ranges in the order they came, the first one over an address taking it. Most units' ranges are only their
  /// blocks' own bounds, which need no map: the map is made at the end, and only for a unit whose ranges say more.
  std::vector<block_range> pending_ranges_;
  bool pending_addrmap_interesting_ = false;
  /// The map of the unit's blocks by address that claiming each pending range in turn gives, in `arena`.
  addrmap<block> *make_block_map(objalloc &arena) const;
  std::string last_source_file_;
  bool have_last_source_file_ = false;
};

/// The byte-cache hash of a name, modulo 127, for readers' own name tables.
int hashname(std::string_view name);

} // namespace vesk
