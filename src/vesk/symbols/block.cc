/*
 * Finds the scope that holds an address, answers questions about how scopes nest, and walks their
 * symbols. Address lookups go from a symtab to its block vector and search that for the innermost
 * block; the nesting queries then follow superblock links outward, telling real function bodies
 * from inlined copies by the function's is_inlined. Symbol walks keep their whole position in a
 * block_iterator, which a "first" call sets up and the "next" calls advance. Walking a file-level
 * block needs the owner that set_block_symtab recorded in its global block.
 */
#include "vesk/symbols/block.h"

#include "libquarn/file_name.h"
#include "libquarn/objalloc.h"
#include "vesk/support/address_map.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/symbol.h"

namespace vesk {

block *allocate_block(objalloc &arena) { return arena.make<block>(); }

global_block *allocate_global_block(objalloc &arena) { return arena.make<global_block>(); }

void set_block_symtab(block &b, symtab *owner) {
  // A null superblock is the mark of a global block, and only that kind has the larger form that
  // the cast relies on.
  vesk_assert(b.superblock == nullptr);
  global_block &gb = static_cast<global_block &>(b);
  vesk_assert(gb.symtab == nullptr);
  gb.symtab = owner;
}

symtab *block_symtab(const block &b) {
  vesk_assert(b.superblock == nullptr);
  const global_block &gb = static_cast<const global_block &>(b);
  vesk_assert(gb.symtab != nullptr);
  return gb.symtab;
}

namespace {

// Both setters share this one record, so they may run in either order and neither loses what the
// other stored.
block_namespace_info &namespace_info(block &b, objalloc &arena) {
  if (b.namespace_info == nullptr) b.namespace_info = arena.make<block_namespace_info>();
  return *b.namespace_info;
}

} // namespace

// Only the view is stored, so the characters of the scope must outlive the block.
void block_set_scope(block &b, std::string_view scope, objalloc &arena) { namespace_info(b, arena).scope = scope; }

void block_set_using(block &b, using_direct *using_directives, objalloc &arena) {
  namespace_info(b, arena).using_directives = using_directives;
}

// A record made for using directives alone has a scope with null data, and the search goes on
// outward past it. A scope explicitly set to a non-null empty text ends the search.
std::string_view block_scope(const block *b) {
  for (; b != nullptr; b = b->superblock)
    if (b->namespace_info != nullptr && b->namespace_info->scope.data() != nullptr) return b->namespace_info->scope;
  return "";
}

using_direct *block_using(const block *b) {
  return b != nullptr && b->namespace_info != nullptr ? b->namespace_info->using_directives : nullptr;
}

// A map, when there is one, gives the answer by itself. Otherwise a binary search finds the last
// candidate by start address, and a walk backward skips blocks that end too early. With blocks 1
// to 4 starting at 0x100, 0x100, 0x120 and 0x200 and pc 0x130, the search tries block 3, then
// block 4, and settles on 3; if block 3 ends at 0x128, the walk goes on to block 2.
const block *find_block_in_blockvector(const blockvector &bv, CORE_ADDR pc) {
  if (bv.map != nullptr) return bv.map->find(pc);
  const int nblocks = int(bv.blocks.size());
  vesk_assert(nblocks >= 2);
  // The last block that starts at or below pc; blocks are sorted by start, each after those enclosing it.
  int bottom = STATIC_BLOCK, top = nblocks;
  // The range always keeps bottom as a candidate and top as excluded. Rounding half up still
  // leaves it below top - bottom when that is over 1, so each pass shrinks the range.
  while (top - bottom > 1) {
    const int half = (top - bottom + 1) / 2;
    if (bv.blocks[size_t(bottom + half)]->startaddr <= pc)
      bottom += half;
    else
      top = bottom + half;
  }
  // The innermost of those that still reach pc.
  for (; bottom >= STATIC_BLOCK; --bottom) {
    const block *b = bv.blocks[size_t(bottom)];
    // Only the static block may start above pc, when pc lies below the whole unit.
    if (b->endaddr > pc && b->startaddr <= pc) return b;
  }
  return nullptr;
}

bool blockvector_contains_pc(const blockvector &bv, CORE_ADDR pc) {
  return find_block_in_blockvector(bv, pc) != nullptr;
}

const blockvector *blockvector_for_pc_sect(CORE_ADDR pc, const obj_section *section, const block **found,
                                           symtab *owner) {
  if (owner == nullptr) owner = find_pc_sect_symtab(pc, section);
  if (owner == nullptr || owner->blockvector == nullptr) return nullptr;
  const block *b = find_block_in_blockvector(*owner->blockvector, pc);
  if (b == nullptr) return nullptr;
  // Written only on success; on failure the caller's variable keeps its value, which is why
  // block_for_pc_sect starts with null.
  if (found != nullptr) *found = b;
  return owner->blockvector;
}

const blockvector *blockvector_for_pc(CORE_ADDR pc, const block **found) {
  return blockvector_for_pc_sect(pc, find_pc_mapped_section(pc), found, nullptr);
}

const block *block_for_pc_sect(CORE_ADDR pc, const obj_section *section) {
  const block *b = nullptr;
  return blockvector_for_pc_sect(pc, section, &b, nullptr) != nullptr ? b : nullptr;
}

const block *block_for_pc(CORE_ADDR pc) { return block_for_pc_sect(pc, find_pc_mapped_section(pc)); }

bool contained_in(const block *a, const block *b) {
  if (a == nullptr || b == nullptr) return false;
  // The comparison comes before the function test, so a function's body lies in itself. The walk
  // ends at the first body that is not inlined, so the file-level blocks around that function give
  // false too.
  for (; a != nullptr; a = a->superblock) {
    if (a == b) return true;
    // A nested function's body is not in its caller's scope.
    if (a->function != nullptr && !a->function->is_inlined) return false;
  }
  return false;
}

// For a lexical block in a copy of g inlined into f, this skips the copy and gives f, while
// block_containing_function gives g.
symbol *block_linkage_function(const block *b) {
  for (; b != nullptr; b = b->superblock)
    if (b->function != nullptr && !b->function->is_inlined) return b->function;
  return nullptr;
}

symbol *block_containing_function(const block *b) {
  for (; b != nullptr; b = b->superblock)
    if (b->function != nullptr) return b->function;
  return nullptr;
}

const block *function_block_of(const block *b) {
  while (b != nullptr && b->function == nullptr) b = b->superblock;
  return b;
}

bool block_inlined_p(const block *b) { return b != nullptr && b->function != nullptr && b->function->is_inlined; }

// Null doubles as the end iterator, so reaching a real function's body ends the range-for. Blocks
// without a function pass through, which lets a walk that starts outside functions reach the
// global block.
const block *blocks_inside_function::iterator::inside(const block *b) {
  return b != nullptr && b->function != nullptr && !b->function->is_inlined ? nullptr : b;
}

blocks_inside_function::iterator &blocks_inside_function::iterator::operator++() {
  at_ = inside(at_->superblock);
  return *this;
}

const block *outermost_inlined_copy(const block *b) {
  const block *copy = nullptr;
  // Each copy met farther out replaces the one before, so the last one kept is the outermost.
  for (const block *in : blocks_inside_function(b))
    if (block_inlined_p(in)) copy = in;
  return copy;
}

const block *outermost_inlined_copy(const block *b, const block *within) {
  const block *copy = nullptr;
  for (; b != nullptr && b != within; b = b->superblock)
    if (block_inlined_p(b)) copy = b;
  // The walk also ends when it runs out of blocks; a copy found on such a path is not inside the
  // given block and is dropped.
  return b == within ? copy : nullptr;
}

bool block_inlined_at(const block *b, CORE_ADDR pc) {
  return block_inlined_p(b) && b->startaddr <= pc && pc < b->endaddr;
}

bool block_merged_copy(const block *b) { return block_inlined_p(b) && b->function->line == 0; }

const block *copy_of_same_function_at(CORE_ADDR pc, const block *copy) {
  if (!block_inlined_p(copy)) return nullptr;
  const symbol *host = block_linkage_function(copy);
  // Copies are matched by search name rather than by symbol, since a copy's symbol carries its own
  // call line and two copies may have different symbols.
  const std::string_view name = symbol_search_name(*copy->function);
  const block *found = nullptr;
  const block *b = block_for_pc(pc);
  for (; b != nullptr && b->function != host; b = b->superblock)
    if (block_inlined_p(b) && symbol_search_name(*b->function) == name) found = b;
  // Running out of blocks before meeting the host means that pc lies in another function, so a
  // match found on the way does not count.
  return b != nullptr ? found : nullptr;
}

namespace {

/// Whether `b`'s inlined function is called from `file`.
bool called_from_file(const block *b, const symtab *file) {
  if (!block_inlined_p(b)) return false;
  const symbol *function = b->function;
  // For an inlined copy, the function's symtab and line give the place of the call, not of the
  // definition.
  if (file == function->symtab) return true;
  return file != nullptr && function->symtab != nullptr &&
         filename_cmp(file->filename, function->symtab->filename) == 0;
}

} // namespace

bool block_called_on_line(const block *b, const symtab *file, int line) {
  return block_inlined_p(b) && b->function->line == line && called_from_file(b, file);
}

const block *block_making_calls(const block *b, const symtab *file, int line) {
  while (b != nullptr && block_called_on_line(b, file, line)) b = b->superblock;
  return b;
}

const block *line_body(const block *b, const symtab *file, int line) {
  b = block_making_calls(b, file, line);
  // The two superblock tests stop the climb at the static block, whose superblock is the global
  // block, and keep a global block from being dereferenced past its end.
  while (b != nullptr && b->function == nullptr && b->superblock != nullptr && b->superblock->superblock != nullptr)
    b = b->superblock;
  return b;
}

int next_line_calling(const symtab &s, int line, int limit) {
  int next = 0;
  if (s.blockvector == nullptr) return next;
  for (const block *b : s.blockvector->blocks)
    if (called_from_file(b, &s)) {
      const int called = b->function->line;
      if (called > line && (limit <= 0 || called < limit) && (next == 0 || called < next)) next = called;
    }
  return next;
}

std::vector<const block *> blocks_called_on_line(const symtab &s, int line) {
  std::vector<const block *> found;
  if (s.blockvector == nullptr) return found;
  for (const block *b : s.blockvector->blocks)
    if (block_called_on_line(b, &s, line)) found.push_back(b);
  return found;
}

const block *block_static_block(const block *b) {
  // A global block is turned away here, so the loop below may read two levels up; a static block
  // fails its test at once and is returned itself.
  if (b == nullptr || b->superblock == nullptr) return nullptr;
  while (b->superblock->superblock != nullptr) b = b->superblock;
  return b;
}

const block *block_global_block(const block *b) {
  if (b == nullptr) return nullptr;
  while (b->superblock != nullptr) b = b->superblock;
  return b;
}

namespace {

// Chooses between two kinds of walk: over one dictionary, with single set, or over a unit and its
// includes, with unit set. A local block, or a file-level block of a unit without includes, takes
// the first.
void initialize_block_iterator(const block *b, block_iterator &iterator) {
  // A reused iterator must lose its old position, above all idx, which has to start at -1.
  iterator = {};
  const symtab *unit = nullptr;
  if (b->superblock == nullptr) {
    iterator.which = GLOBAL_BLOCK;
    unit = block_symtab(*b);
  } else if (b->superblock->superblock == nullptr) {
    iterator.which = STATIC_BLOCK;
    unit = block_symtab(*b->superblock);
  } else {
    iterator.single = b;
    return;
  }
  // A unit that was included is walked from its outermost includer.
  while (unit->user != nullptr) unit = unit->user;
  if (unit->includes.empty()) {
    iterator.which = FIRST_LOCAL_BLOCK;
    iterator.single = b;
    return;
  }
  iterator.unit = unit;
}

/// The unit whose block the walk reads now, or null past the last of the includes.
const symtab *current_unit(const block_iterator &iterator) {
  // Tested before the conversion to size_t, which would turn -1 into a huge index and end the walk
  // at once.
  if (iterator.idx < 0) return iterator.unit;
  if (size_t(iterator.idx) >= iterator.unit->includes.size()) return nullptr;
  return iterator.unit->includes[size_t(iterator.idx)];
}

const dictionary &unit_dictionary(const symtab &unit, block_enum which) {
  return *unit.blockvector->blocks[size_t(which)]->dict;
}

/// Starts the dictionaries of the units from the current one on, until one gives a symbol.
template <class Start> symbol *unit_step(block_iterator &iterator, Start start) {
  vesk_assert(iterator.which != FIRST_LOCAL_BLOCK);
  // The index moves on only when a dictionary gives nothing, so after a hit it still names the
  // unit that unit_next must resume. With two includes it runs through -1, 0 and 1, and at 2 the
  // walk ends.
  for (const symtab *unit; (unit = current_unit(iterator)) != nullptr; ++iterator.idx) {
    if (symbol *sym = start(unit_dictionary(*unit, iterator.which))) return sym;
  }
  return nullptr;
}

template <class Next, class Start> symbol *unit_next(block_iterator &iterator, Next next, Start start) {
  vesk_assert(iterator.which != FIRST_LOCAL_BLOCK);
  // The current dictionary is drained before the next unit is started.
  if (symbol *sym = next()) return sym;
  ++iterator.idx;
  return unit_step(iterator, start);
}

} // namespace

symbol *block_iterator_first(const block *b, block_iterator &iterator) {
  initialize_block_iterator(b, iterator);
  if (iterator.single != nullptr) return dict_iterator_first(*b->dict, iterator.dict_iter);
  return unit_step(iterator, [&](const dictionary &d) { return dict_iterator_first(d, iterator.dict_iter); });
}

symbol *block_iterator_next(block_iterator &iterator) {
  if (iterator.single != nullptr) return dict_iterator_next(iterator.dict_iter);
  return unit_next(
      iterator, [&] { return dict_iterator_next(iterator.dict_iter); },
      [&](const dictionary &d) { return dict_iterator_first(d, iterator.dict_iter); });
}

symbol *block_iter_match_first(const block *b, std::string_view name, symbol_compare_ftype compare,
                               block_iterator &iterator) {
  initialize_block_iterator(b, iterator);
  if (iterator.single != nullptr) return dict_iter_match_first(*b->dict, name, compare, iterator.dict_iter);
  return unit_step(iterator,
                   [&](const dictionary &d) { return dict_iter_match_first(d, name, compare, iterator.dict_iter); });
}

// The name and comparison must be those of the first call, as they also start the dictionaries of
// the units still to come.
symbol *block_iter_match_next(std::string_view name, symbol_compare_ftype compare, block_iterator &iterator) {
  if (iterator.single != nullptr) return dict_iter_match_next(name, compare, iterator.dict_iter);
  return unit_next(
      iterator, [&] { return dict_iter_match_next(name, compare, iterator.dict_iter); },
      [&](const dictionary &d) { return dict_iter_match_first(d, name, compare, iterator.dict_iter); });
}

namespace {
int compare_iw(std::string_view symbol_name, std::string_view searched) { return strcmp_iw(symbol_name, searched); }
} // namespace

symbol *block_iter_name_first(const block *b, std::string_view name, block_iterator &iterator) {
  return block_iter_match_first(b, name, compare_iw, iterator);
}

symbol *block_iter_name_next(std::string_view name, block_iterator &iterator) {
  return block_iter_match_next(name, compare_iw, iterator);
}

} // namespace vesk
