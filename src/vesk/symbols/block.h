// Blocks: the lexical scopes of a compilation unit, each with its symbols. A block vector holds a unit's global
// block, its static block and then the others by start address, each after the blocks that enclose it.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/dictionary.h"

#include <string_view>
#include <vector>

namespace vesk {

template <class T> class addrmap;
struct obj_section;
struct symbol;
struct symtab;
struct using_direct;

enum block_enum : int { GLOBAL_BLOCK = 0, STATIC_BLOCK = 1, FIRST_LOCAL_BLOCK = 2 };

/// The C++ scope of a block, made when first needed.
struct block_namespace_info {
  std::string_view scope;
  using_direct *using_directives = nullptr;
};

struct block {
  /// [startaddr, endaddr)
  CORE_ADDR startaddr = 0, endaddr = 0;
  /// The function whose body this is, or null.
  symbol *function = nullptr;
  /// The enclosing block: null only for the global block.
  const block *superblock = nullptr;
  dictionary *dict = nullptr;
  block_namespace_info *namespace_info = nullptr;
};

/// Only a block vector's global block has this larger form, which names the symtab that owns the vector.
struct global_block : block {
  struct symtab *symtab = nullptr;
};

struct blockvector {
  /// Maps an address to its innermost block where blocks are not contiguous; null otherwise.
  addrmap<block> *map = nullptr;
  std::vector<block *> blocks;
};

/// Zero-filled blocks in `arena`; only a block vector's first block is a global one.
block *allocate_block(objalloc &arena);
global_block *allocate_global_block(objalloc &arena);
/// Records, once, the symtab that owns the block vector of a global block; and reads it back.
void set_block_symtab(block &b, symtab *owner);
symtab *block_symtab(const block &b);

/// The C++ namespace of a block and its using directives, made in `arena` when first needed.
void block_set_scope(block &b, std::string_view scope, objalloc &arena);
void block_set_using(block &b, using_direct *using_directives, objalloc &arena);
/// The namespace of the nearest enclosing block that has one, else "" (the global namespace).
std::string_view block_scope(const block *b);
/// The block's own using directives.
using_direct *block_using(const block *b);

/// The innermost block of the vector that contains `pc`: never the global block; null when the unit does not.
const block *find_block_in_blockvector(const blockvector &bv, CORE_ADDR pc);
/// Whether some block of the vector contains `pc`.
bool blockvector_contains_pc(const blockvector &bv, CORE_ADDR pc);
/// The block vector whose innermost block contains `pc`, and that block; the symtab is found when not given.
const blockvector *blockvector_for_pc_sect(CORE_ADDR pc, const obj_section *section, const block **found,
                                           symtab *owner);
const blockvector *blockvector_for_pc(CORE_ADDR pc, const block **found);
/// The innermost block at `pc`, or null.
const block *block_for_pc_sect(CORE_ADDR pc, const obj_section *section);
const block *block_for_pc(CORE_ADDR pc);

/// Whether `a` lies in `b`; a nested function's body lies in no block of its caller.
bool contained_in(const block *a, const block *b);
/// The function of the nearest enclosing body that is not inlined; of the nearest with a function at all.
symbol *block_linkage_function(const block *b);
symbol *block_containing_function(const block *b);
/// The innermost block around `b`, `b` itself included, that is a function's body, its own or an inlined copy's; null
/// where there is none.
const block *function_block_of(const block *b);
bool block_inlined_p(const block *b);

/// The blocks from `b` outward inside the body of the function that is not inlined and holds `b`, that body left out:
/// the lexical blocks and the inlined copies whose code `b` is, innermost first, for a range-for. Where no such
/// function holds `b`, every block outward.
class blocks_inside_function {
public:
  explicit blocks_inside_function(const block *b) : first_(b) {}

  /// What a range-for needs: the block, the next one out, and the end.
  class iterator {
  public:
    iterator() = default;
    explicit iterator(const block *b) : at_(inside(b)) {}
    const block *operator*() const { return at_; }
    iterator &operator++();
    bool operator==(const iterator &) const = default;

  private:
    /// `b`, or null where it is the body of a function that is not inlined.
    static const block *inside(const block *b);
    const block *at_ = nullptr;
  };

  iterator begin() const { return iterator(first_); }
  iterator end() const { return {}; }

private:
  const block *first_;
};

/// The outermost inlined copy around `b`, `b` itself included, inside the function that holds it; null where `b` is
/// in none.
const block *outermost_inlined_copy(const block *b);
/// The same inside `within`, the block of a function (an inlined copy or a function's body), `within` itself left
/// out: the copy called in `within`'s own code that holds `b`; null where `b` lies in none, or outside `within`.
const block *outermost_inlined_copy(const block *b, const block *within);

/// Whether `b` is the block of a function inlined at `pc`: damaged information may nest an inlined block in one that
/// does not hold its code, and only the blocks that hold a frame's pc have frames there.
bool block_inlined_at(const block *b, CORE_ADDR pc);
/// Whether `b` is code that the compiler merged from several inlined copies of a function, or from the tails of
/// two (an inlined entry of call line 0): code of that function, which its other copies run on into.
bool block_merged_copy(const block *b);
/// The outermost inlined copy of the function that `copy` copies, holding `pc`, in the same function body as
/// `copy`: null when the code at `pc` is no copy of it.
const block *copy_of_same_function_at(CORE_ADDR pc, const block *copy);
/// Whether `b` is the block of a function inlined by a call on `file`:`line`; the file is the same one when its
/// name is, as a header's is in each unit that includes it.
bool block_called_on_line(const block *b, const symtab *file, int line);
/// The block in which `line` of `file` makes its calls, from `b`: out of the copies that the line calls, which
/// also hold the line's own code where their ranges cover it.
const block *block_making_calls(const block *b, const symtab *file, int line);
/// The body in which the code of `line` of `file` at `b` runs: out of the copies that the line calls, then up to the
/// nearest block of a function, its own body or an inlined copy. It never climbs to the file's blocks, whose
/// superblock is the global one: where no function holds `b`, it is the file-level block reached.
const block *line_body(const block *b, const symtab *file, int line);
/// The blocks of the inlined copies that `line` of the file of `s` calls, in the unit of `s`, by address.
std::vector<const block *> blocks_called_on_line(const symtab &s, int line);
/// The first line after `line`, and before `limit` when that is positive, of the file of `s` that calls inlined
/// copies in the unit of `s`; 0 when there is none.
int next_line_calling(const symtab &s, int line, int limit);
/// The file-static block around a block (itself for one; null for a global block); and the outermost block.
const block *block_static_block(const block *b);
const block *block_global_block(const block *b);

/// A walk over the symbols of a block. A file-level block of a unit that includes others is walked together with
/// the same block of each included unit, the includer's own first.
struct block_iterator {
  /// The unit being walked, or the single block.
  const symtab *unit = nullptr;
  const block *single = nullptr;
  /// -1 for the unit itself, else the index into its includes.
  int idx = -1;
  block_enum which = FIRST_LOCAL_BLOCK;
  dict_iterator dict_iter;
};

symbol *block_iterator_first(const block *b, block_iterator &iterator);
symbol *block_iterator_next(block_iterator &iterator);
/// The symbols whose search names equal `name`, ignoring white space.
symbol *block_iter_name_first(const block *b, std::string_view name, block_iterator &iterator);
symbol *block_iter_name_next(std::string_view name, block_iterator &iterator);
symbol *block_iter_match_first(const block *b, std::string_view name, symbol_compare_ftype compare,
                               block_iterator &iterator);
symbol *block_iter_match_next(std::string_view name, symbol_compare_ftype compare, block_iterator &iterator);

} // namespace vesk
