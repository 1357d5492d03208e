/*
 * Turns the scopes, symbols, line rows and address ranges that a reader reports into blocks, a
 * block vector and symtabs. Scopes close from the inside out: finishing a block empties its
 * pending list into a dictionary and claims the blocks finished since that scope opened. At the
 * end of a unit the static block is made first, then the global block around it, then one symtab
 * for each subfile. Results go into the record's arena, while links, subfiles and pending blocks
 * are working storage that is recycled or dropped. A unit must be ended before the next one
 * starts, because starting asserts that no ranges are pending.
 */
#include "vesk/symbols/symtab_builder.h"

#include "libquarn/file_name.h"
#include "vesk/support/address_map.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace vesk {
namespace {

// The copy has a terminating NUL after it, but the returned view leaves it out, so the text can be
// read either way. An empty text still takes one byte.
std::string_view store(objalloc &arena, std::string_view text) {
  auto copy = arena.make_array<char>(text.size() + 1);
  std::memcpy(copy.data(), text.data(), text.size());
  copy[text.size()] = '\0';
  return {copy.data(), text.size()};
}

std::string hex_address(CORE_ADDR address) { return hex_string(LONGEST(address)); }

[[noreturn]] void consistency_failure() { internal_error(__FILE__, __LINE__, "failed internal consistency check"); }

} // namespace

// The result lies in 0 to 126, so a reader's table needs 127 slots.
int hashname(std::string_view name) { return int(hash(std::as_bytes(std::span(name))) % 127); }

symtab_builder::~symtab_builder() { really_free_pendings(); }

// Takes a recycled link if there is one and clears its count and chain; its old symbol pointers
// stay but lie beyond `nsyms`. A fresh link is owned by `links_` for the builder's whole pending
// lifetime, so the raw pointers in the lists own nothing.
pending *symtab_builder::new_link() {
  if (free_pendings_ != nullptr) {
    pending *link = free_pendings_;
    free_pendings_ = link->next;
    link->next = nullptr;
    link->nsyms = 0;
    return link;
  }
  return links_.emplace_back(std::make_unique<pending>()).get();
}

// Moves the links to the free list and leaves `*list` null. The head is advanced before
// `link->next` is overwritten, or the rest of the list would be lost. The symbols themselves are
// not touched.
void symtab_builder::free_list(pending **list) {
  while (*list != nullptr) {
    pending *link = *list;
    *list = link->next;
    link->next = free_pendings_;
    free_pendings_ = link;
  }
}

void symtab_builder::buildsym_init() {
  // What was pending goes to the free list, so that nothing is lost; `really_free_pendings` frees it.
  free_list(&file_symbols);
  free_list(&global_symbols);
  free_pending_blocks();
  using_directives = nullptr;
  subfile_stack_.clear();
  const bool pending_addrmap = !pending_ranges_.empty();
  if (pending_addrmap) assertion_failed(__FILE__, __LINE__, __func__, "! pending_addrmap");
  pending_addrmap_interesting_ = false;
  pending_macros = nullptr;
}

// The list heads are emptied first so that none of them points into `links_` once that is cleared.
// A list head that a reader keeps for itself dangles after this call and must not be used again.
void symtab_builder::really_free_pendings() {
  free_list(&local_symbols);
  free_list(&file_symbols);
  free_list(&global_symbols);
  // Every link the builder made goes, also those of lists a reader kept to itself.
  free_pendings_ = nullptr;
  links_.clear();
  free_pending_blocks();
  pending_ranges_.clear();
}

// Only the list nodes go; the blocks they point to lie in the record's arena and live on.
void symtab_builder::free_pending_blocks() {
  pending_blocks = nullptr;
  pending_block_obstack_.reset();
}

// The order matters: the restart wipes the source file name and the subfiles, so both are set
// after it. The first subfile started becomes the unit's main file.
void symtab_builder::start_symtab(std::string_view name, std::string_view dirname, CORE_ADDR start_addr) {
  restart_symtab(start_addr);
  set_last_source_file(name);
  start_subfile(name, dirname);
}

void symtab_builder::restart_symtab(CORE_ADDR start_addr) {
  last_source_file_.clear();
  have_last_source_file_ = false;
  last_source_start_addr = start_addr;
  free_list(&file_symbols);
  free_list(&global_symbols);
  within_function = false;
  have_line_numbers = false;
  if (context_stack_.capacity() == 0) context_stack_.reserve(10);
  context_stack_.clear();
  const bool pending_addrmap = !pending_ranges_.empty();
  if (pending_addrmap) assertion_failed(__FILE__, __LINE__, __func__, "! pending_addrmap");
  // The subfiles must be destroyed before their storage goes: the list nodes lie in
  // `subfile_nodes_`, and each holds a line vector on the heap that only its destructor frees. The
  // names they view are released last.
  subfiles_.clear();
  subfile_nodes_.release();
  subfile_names_.objalloc_free();
  current_subfile_ = nullptr;
}

// A file already known only becomes current: its first directory and language stay, whatever
// `dirname` says this time. Names are compared as given, except when an absolute name meets a
// relative one stored with a directory.
void symtab_builder::start_subfile(std::string_view name, std::string_view dirname) {
  // The name of a subfile with a directory is compared as the two joined, without joining them.
  const auto is_joined_name = [&](const subfile &sub) {
    const size_t directory = sub.dirname.size();
    // With the directory "/src/lib" and the name "a.c", "/src/lib/a.c" fits: 12 characters are 8 +
    // 1 + 3, and the one at index 8 is the slash. The length test comes first and also keeps the
    // index within the name.
    return name.size() == directory + 1 + sub.name.size() && name[directory] == '/' &&
           filename_cmp(name.substr(0, directory), sub.dirname) == 0 &&
           filename_cmp(name.substr(directory + 1), sub.name) == 0;
  };
  // Most of a unit's files share a long directory prefix: names of other lengths are passed over unread.
  const bool absolute = is_absolute_path(name);
  for (subfile &sub : subfiles_) {
    const bool joined = absolute && !sub.dirname.empty() && !is_absolute_path(sub.name);
    if (joined ? is_joined_name(sub) : filename_eq(sub.name, name)) {
      current_subfile_ = &sub;
      return;
    }
  }
  // New files go to the front, so the main file stays at the back, where the end of the unit looks
  // for it, and the next element is the file added just before this one.
  subfile &sub = subfiles_.emplace_front();
  sub.name = subfile_names_.copy(name);
  if (!dirname.empty()) sub.dirname = subfile_names_.copy(dirname);
  current_subfile_ = &sub;
  const subfile *next = subfiles_.size() > 1 ? &*std::next(subfiles_.begin()) : nullptr;
  // `named_language` keeps what the extension says and is what a new symtab is allocated with; the
  // steps below change only `language`. A file of unknown language takes that of the file added
  // before it.
  sub.language = sub.named_language = services_.deduce_language_from_filename(name);
  if (sub.language == language_unknown && next != nullptr) sub.language = next->language;
  // C headers included in a C++ or Fortran unit are of the unit's language.
  if (sub.language == language_cplus || sub.language == language_fortran) {
    for (subfile &other : subfiles_)
      if (other.language == language_c) other.language = sub.language;
  }
  if (sub.language == language_c && next != nullptr &&
      (next->language == language_cplus || next->language == language_fortran))
    sub.language = next->language;
}

// Acts only on a subfile without a directory whose name ends in a slash. For example, "/src/"
// followed by "a.c" gives the directory "/src/" and the name "a.c"; the language is then worked
// out again, since the directory told nothing of it.
void symtab_builder::patch_subfile_names(subfile &sub, std::string_view name) {
  if (!sub.dirname.empty() || sub.name.empty() || !sub.name.ends_with('/')) return;
  sub.dirname = sub.name;
  sub.name = subfile_names_.copy(name);
  set_last_source_file(name);
  sub.language = sub.named_language = services_.deduce_language_from_filename(name);
  if (sub.language == language_unknown) {
    // The list is searched by identity to reach the file added before this one, from which an
    // unknown language is taken as in `start_subfile`.
    auto it = std::ranges::find_if(subfiles_, [&](const subfile &s) { return &s == &sub; });
    if (it != subfiles_.end() && std::next(it) != subfiles_.end()) sub.language = std::next(it)->language;
  }
}

void symtab_builder::push_subfile() {
  if (current_subfile_ == nullptr || current_subfile_->name.empty()) consistency_failure();
  // The name is copied into a string of its own, so the stack does not depend on the subfile's
  // storage. Calling this with no current file, or with an unnamed one, is an internal error, as
  // is popping an empty stack.
  subfile_stack_.emplace_back(current_subfile_->name);
}

std::string symtab_builder::pop_subfile() {
  if (subfile_stack_.empty()) consistency_failure();
  std::string name = std::move(subfile_stack_.back());
  subfile_stack_.pop_back();
  return name;
}

void symtab_builder::record_line(subfile &sub, int line, CORE_ADDR pc, bool is_stmt, bool prologue_end) {
  // The marker with which some compilers fill the line of code that has none.
  if (line == 0xffff) return;
  // The flag is set by the first row and stays set even if rows are removed later.
  // `have_line_numbers` makes a unit with line rows but no symbols or blocks worth keeping.
  if (!sub.has_line_vector) {
    sub.has_line_vector = true;
    sub.line_vector.reserve(1000);
    have_line_numbers = true;
  }
  // An end of sequence: the lines that started at its address have no code.
  if (line == 0)
    while (!sub.line_vector.empty() && sub.line_vector.back().pc == pc) sub.line_vector.pop_back();
  sub.line_vector.push_back({.line = line, .is_stmt = is_stmt, .prologue_end = prologue_end, .pc = pc});
}

void symtab_builder::record_debugformat(std::string_view format) {
  // Only the view is kept until the end of the unit copies the text into the arena, so the
  // caller's text must last that long. The same holds for the producer.
  if (current_subfile_ != nullptr) current_subfile_->debugformat = format;
}

void symtab_builder::record_producer(std::string_view producer) {
  if (current_subfile_ != nullptr) current_subfile_->producer = producer;
}

void symtab_builder::add_symbol_to_list(symbol *sym, pending **list) {
  if (sym == nullptr) return;
  // Names that begin with "#" are the reader's own bookkeeping.
  if (sym->ginfo.name.starts_with('#')) return;
  // A full link is left as it is and a new one put in front, so links run newest first while the
  // symbols within a link run oldest first. `find_symbol_in_list` therefore walks links forwards
  // and slots backwards to meet the newest symbol first.
  if (*list == nullptr || (*list)->nsyms == pending::PENDINGSIZE) {
    pending *link = new_link();
    link->next = *list;
    *list = link;
  }
  (*list)->symbol[(*list)->nsyms++] = sym;
}

symbol *symtab_builder::find_symbol_in_list(const pending *list, std::string_view name) {
  for (; list != nullptr; list = list->next)
    for (int j = list->nsyms - 1; j >= 0; --j)
      if (list->symbol[j]->ginfo.name == name) return list->symbol[j];
  return nullptr;
}

void symtab_builder::merge_symbol_lists(pending **source, pending **target) {
  // Links are taken newest first, so the source's order is kept only within each link. The source
  // ends up empty.
  for (pending *link = *source; link != nullptr; link = link->next)
    for (int i = 0; i < link->nsyms; ++i) add_symbol_to_list(link->symbol[i], target);
  free_list(source);
}

// Saves the state of the enclosing scope and starts the new one with empty lists. `old_blocks`
// marks where the finished blocks stood, which later tells this scope's sub-blocks from earlier
// ones. The returned reference holds only until the next push, which may move the stack.
context_stack &symtab_builder::push_context(int desc, CORE_ADDR valu) {
  context_stack &entry = context_stack_.emplace_back();
  entry.depth = desc;
  entry.locals = local_symbols;
  entry.old_blocks = pending_blocks;
  entry.start_addr = valu;
  entry.using_directives = using_directives;
  local_symbols = nullptr;
  using_directives = nullptr;
  return entry;
}

context_stack symtab_builder::pop_context() {
  const int context_stack_depth = int(context_stack_.size());
  vesk_assert(context_stack_depth > 0);
  // Copied out because the pop destroys the entry. `local_symbols` and `using_directives` still
  // belong to the closed scope: finish its block first, and only then restore the saved values, or
  // the block would get the enclosing scope's.
  context_stack entry = context_stack_.back();
  context_stack_.pop_back();
  return entry;
}

block *symtab_builder::finish_block(symbol *function, pending **list, pending_block *old_blocks, CORE_ADDR start,
                                    CORE_ADDR end, objfile &record) {
  return finish_block_internal(function, list, old_blocks, start, end, record, false, false);
}

// Makes the dictionary from the list, empties the list, then links in the blocks finished since
// `old_blocks`. A null `old_blocks` takes in the whole pending list, as the static and global
// blocks need.
block *symtab_builder::finish_block_internal(symbol *function, pending **list, pending_block *old_blocks,
                                             CORE_ADDR start, CORE_ADDR end, objfile &record, bool is_global,
                                             bool expandable) {
  objalloc &arena = record.objfile_obstack;
  block *b = is_global ? allocate_global_block(arena) : allocate_block(arena);
  if (function != nullptr) {
    // A function's symbols go into a linear dictionary, which the parameter scan below walks to
    // read the arguments in order; the other blocks use hashed ones.
    b->dict = dict_create_linear(arena, *list);
  } else if (expandable) {
    // The record owns the heap dictionary: it goes with the arena.
    auto *owner = arena.make<std::unique_ptr<dictionary>>(dict_create_hashed_expandable());
    dict_add_pending(**owner, *list);
    b->dict = owner->get();
  } else {
    b->dict = dict_create_hashed(arena, *list, &record.block_name_hashes);
  }
  b->startaddr = start;
  b->endaddr = end;

  if (function != nullptr) {
    function->ginfo.value.block = b;
    b->function = function;
    type *ftype = function->type;
    // A type that already has fields is left alone, so parameters the reader recorded are not
    // replaced. A function without argument symbols leaves the type unchanged.
    if (ftype != nullptr && ftype->main_type != nullptr && ftype->main_type->fields.empty()) {
      // The parameters that the function's type does not record are its argument symbols, in order.
      dict_iterator iter;
      std::vector<field> params;
      for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter)) {
        if (!sym->is_argument) continue;
        params.push_back(field{.type = sym->type});
      }
      if (!params.empty()) set_fields(*ftype->main_type, params);
    }
  }
  // The links can be recycled here because the dictionary has been built and nothing below reads
  // the list.
  free_list(list);

  if (b->endaddr < b->startaddr) {
    if (function != nullptr)
      complaint(symfile_complaints(), "block end address less than block start address in %s (patched it)",
                std::string(symbol_print_name(*function)));
    else
      complaint(symfile_complaints(), "block end address %s less than block start address %s (patched it)",
                hex_address(b->endaddr), hex_address(b->startaddr));
    b->endaddr = b->startaddr;
  }

  // The blocks finished since this scope opened are its sub-blocks.
  pending_block *opblock = nullptr;
  // Stops at the block that was newest when the scope opened. Blocks deeper down are passed over
  // too, but they already have a superblock and keep it; only direct children are claimed.
  for (pending_block *pblock = pending_blocks; pblock != nullptr && pblock != old_blocks; pblock = pblock->next) {
    block *inner = pblock->block;
    if (inner->superblock == nullptr) {
      // A nested function may lie anywhere; a lexical block must lie within its scope.
      if (inner->function == nullptr && (inner->startaddr < b->startaddr || inner->endaddr > b->endaddr)) {
        if (function != nullptr)
          complaint(symfile_complaints(), "inner block not inside outer block in %s",
                    std::string(symbol_print_name(*function)));
        else
          complaint(symfile_complaints(), "inner block (%s-%s) not inside outer block (%s-%s)",
                    hex_address(inner->startaddr), hex_address(inner->endaddr), hex_address(b->startaddr),
                    hex_address(b->endaddr));
        // Cuts the inner block to its scope: 0x90-0x140 inside 0x100-0x200 becomes 0x100-0x140.
        inner->startaddr = std::max(inner->startaddr, b->startaddr);
        inner->endaddr = std::min(inner->endaddr, b->endaddr);
      }
      inner->superblock = b;
    }
    // Ends as the oldest block of this scope, or null if the scope has none.
    opblock = pblock;
  }

  if (using_directives != nullptr) block_set_using(*b, using_directives, arena);
  using_directives = nullptr;
  record_pending_block(record, b, opblock);
  return b;
}

void symtab_builder::record_pending_block(objfile &, block *b, pending_block *opblock) {
  if (!pending_block_obstack_) pending_block_obstack_ = std::make_unique<objalloc>();
  pending_block *pblock = pending_block_obstack_->make<pending_block>();
  pblock->block = b;
  // Puts the parent behind its oldest child in the newest-first list. With children i2, i1 and an
  // earlier block p, the list i2, i1, p becomes i2, i1, b, p; read backwards for the block vector
  // it gives p, b, i1, i2, so a parent comes before its children.
  if (opblock != nullptr) {
    pblock->next = opblock->next;
    opblock->next = pblock;
  } else {
    pblock->next = pending_blocks;
    pending_blocks = pblock;
  }
}

void symtab_builder::record_block_range(block *b, CORE_ADDR start, CORE_ADDR end_inclusive) {
  // Block ends are exclusive and range ends inclusive: a block 0x100-0x200 with the range 0x100 to
  // 0x1ff says nothing new. Such a range is stored all the same, because once one range differs
  // the map needs them all.
  if (start != b->startaddr || end_inclusive + 1 != b->endaddr) pending_addrmap_interesting_ = true;
  pending_ranges_.push_back({b, start, end_inclusive});
}

addrmap<block> *symtab_builder::make_block_map(objalloc &arena) const {
  constexpr CORE_ADDR last = std::numeric_limits<CORE_ADDR>::max();
  // The sweep below needs start <= end. A range from 0x200 to 0x100 would close at 0x101, before
  // it opens, and then stay open to the end of memory; such a unit has its ranges put into a
  // mutable map one by one instead.
  if (std::ranges::any_of(pending_ranges_, [](const block_range &r) { return r.end_inclusive < r.start; })) {
    objalloc scratch;
    addrmap<block> *pending = addrmap_create_mutable<block>(scratch);
    for (const block_range &range : pending_ranges_) pending->set_empty(range.start, range.end_inclusive, range.b);
    return pending->create_fixed(arena);
  }
  // Each address belongs to the first range recorded over it. The ranges' edges are swept in address order with the
  // ranges open there kept by the order they came in, so that the earliest open one is at hand; a closed one leaves
  // the heap when it comes to the top.
  struct edge {
    CORE_ADDR at;
    uint32_t range;
    bool opens;
  };
  std::vector<edge> edges;
  edges.reserve(pending_ranges_.size() * 2);
  for (uint32_t i = 0; i < pending_ranges_.size(); ++i) {
    edges.push_back({pending_ranges_[i].start, i, true});
    // A range that reaches the last address gets no closing edge, since adding one would wrap to
    // zero.
    if (pending_ranges_[i].end_inclusive != last) edges.push_back({pending_ranges_[i].end_inclusive + 1, i, false});
  }
  // Edges at one address may come in any order, because all of them are applied before the owner
  // is read. With F over 0x100 to 0x1ff recorded before G over 0x180 to 0x27f, the transitions are
  // none at 0, F at 0x100, G at 0x200 and none at 0x280; nothing changes at 0x180, where F still
  // wins.
  std::ranges::sort(edges, {}, &edge::at);
  std::vector<bool> open(pending_ranges_.size());
  std::vector<uint32_t> earliest;
  // Turns the standard max-heap into a min-heap, so that the lowest index, the range recorded
  // first, is at the front.
  const auto later = std::greater<uint32_t>();
  using transition = addrmap_fixed<block>::transition;
  std::vector<transition> transitions{{0, nullptr}};
  block *current = nullptr;
  for (size_t k = 0; k < edges.size();) {
    const CORE_ADDR at = edges[k].at;
    for (; k < edges.size() && edges[k].at == at; ++k) {
      open[edges[k].range] = edges[k].opens;
      if (edges[k].opens) {
        earliest.push_back(edges[k].range);
        std::ranges::push_heap(earliest, later);
      }
    }
    while (!earliest.empty() && !open[earliest.front()]) {
      std::ranges::pop_heap(earliest, later);
      earliest.pop_back();
    }
    block *value = earliest.empty() ? nullptr : pending_ranges_[earliest.front()].b;
    // A transition is written only where the owner changes, so touching ranges of one block run
    // together.
    if (value != current) transitions.push_back({at, current = value});
  }
  // The map outlives this call, so its transitions move from the local vector to the arena.
  const std::span<transition> kept = arena.make_array<transition>(transitions.size());
  std::ranges::copy(transitions, kept.begin());
  return arena.make<addrmap_fixed<block>>(kept);
}

block *symtab_builder::end_symtab_get_static_block(CORE_ADDR end_addr, objfile &record, bool expandable,
                                                   bool required) {
  // One scope may still be open, typically the unit's last function; it is closed at `end_addr`.
  // Any scopes beyond that are dropped with a complaint.
  if (!context_stack_.empty()) {
    const context_stack cstk = pop_context();
    finish_block(cstk.name, &local_symbols, cstk.old_blocks, cstk.start_addr, end_addr, record);
    if (!context_stack_.empty()) {
      complaint(symfile_complaints(), "Context stack not empty in end_symtab");
      context_stack_.clear();
    }
  }

  if ((record.flags & OBJF_UNSORTED_CODE) != 0 && pending_blocks != nullptr) {
    // Highest start first, since the list is read backwards.
    std::vector<pending_block *> blocks;
    for (pending_block *p = pending_blocks; p != nullptr; p = p->next) blocks.push_back(p);
    // The sort must be stable: when a block and its child start at the same address, the child
    // stands first in this list and has to stay there, so that the parent still comes first in the
    // block vector.
    std::ranges::stable_sort(blocks, std::greater<>{}, [](const pending_block *p) { return p->block->startaddr; });
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i]->next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
    pending_blocks = blocks.front();
  }

  // A unit with only line rows or only macros is still kept; `required` forces a static block even
  // for an empty one.
  if (!required && pending_blocks == nullptr && file_symbols == nullptr && global_symbols == nullptr &&
      !have_line_numbers && pending_macros == nullptr)
    return nullptr;
  return finish_block_internal(nullptr, &file_symbols, nullptr, last_source_start_addr, end_addr, record, false,
                               expandable);
}

symtab *symtab_builder::end_symtab_from_static_block(block *static_block, objfile &record, int section,
                                                     bool expandable) {
  objalloc &arena = record.objfile_obstack;
  blockvector *bv = nullptr;
  if (static_block != nullptr) {
    // The global block takes the static block's bounds and, as the static block has no superblock
    // yet, becomes its parent. Both went in behind all older blocks, so they are the last two in
    // the list.
    finish_block_internal(nullptr, &global_symbols, nullptr, static_block->startaddr, static_block->endaddr, record,
                          true, expandable);
    bv = arena.make<blockvector>();
    size_t count = 0;
    for (pending_block *p = pending_blocks; p != nullptr; p = p->next) ++count;
    bv->blocks.resize(count);
    // The list holds the newest block first; the vector wants the global and static blocks first.
    size_t i = count;
    // Filled from the back: the list f, static, global gives f index 2, static index 1 and global
    // index 0.
    for (pending_block *p = pending_blocks; p != nullptr; p = p->next) bv->blocks[--i] = p->block;
    free_pending_blocks();
    // Has to come before `reset_unit`, which clears the ranges.
    if (pending_addrmap_interesting_) bv->map = make_block_map(arena);
    for (size_t j = 1; j < bv->blocks.size(); ++j)
      if (bv->blocks[j - 1]->startaddr > bv->blocks[j]->startaddr)
        complaint(symfile_complaints(), "block at %s out of order", hex_address(bv->blocks[j]->startaddr));
  }

  // Called while the subfiles still exist, so that rows recorded by it reach the symtabs made
  // below.
  if (record.sf != nullptr && record.sf->has_read_linetable()) record.sf->sym_read_linetable(record);

  // A main file that the line records name only by another directory form takes the records of that form.
  if (!subfiles_.empty()) {
    subfile &mainsub = subfiles_.back();
    if (!mainsub.has_line_vector && mainsub.symtab == nullptr) {
      const std::string_view base = lbasename(mainsub.name);
      subfile *mainsub_alias = nullptr;
      int aliases = 0;
      for (subfile &sub : subfiles_) {
        if (&sub == &mainsub || filename_cmp(lbasename(sub.name), base) != 0) continue;
        ++aliases;
        mainsub_alias = &sub;
      }
      // Only a single file with the same base name is taken as the alias, such as "src/a.c" for a
      // main file "a.c"; with two candidates neither is chosen. The alias is then removed, or the
      // file would get a second symtab.
      if (aliases == 1) {
        if (mainsub_alias == nullptr || mainsub_alias == &mainsub)
          assertion_failed(__FILE__, __LINE__, __func__, "mainsub_alias != NULL && mainsub_alias != mainsub");
        mainsub.line_vector = std::move(mainsub_alias->line_vector);
        mainsub.has_line_vector = mainsub_alias->has_line_vector;
        mainsub.symtab = mainsub_alias->symtab;
        subfiles_.remove_if([&](const subfile &s) { return &s == mainsub_alias; });
      }
    }
  }

  symtab *last = nullptr;
  // The files of a unit are mostly named from its one directory: the symtabs share a copy while it stays the same.
  std::string_view stored_dirname;
  for (subfile &sub : subfiles_) {
    if (bv == nullptr) {
      // Nothing to keep: a symtab the reader made for the file is taken back.
      if (sub.symtab != nullptr) record.symtabs.remove(sub.symtab);
      continue;
    }
    if (sub.has_line_vector && (record.flags & OBJF_UNSORTED_CODE) != 0) {
      // At one address the end of a sequence comes first. Most files' rows come in order already, and a stable sort
      // leaves rows in order as they are, without the buffer it would take.
      const auto before = [](const linetable_entry &a, const linetable_entry &b) {
        return a.pc != b.pc ? a.pc < b.pc : a.line < b.line;
      };
      if (!std::ranges::is_sorted(sub.line_vector, before)) std::ranges::stable_sort(sub.line_vector, before);
    }
    // The name lies in `subfile_names_`, which `reset_unit` frees, so a service that keeps it
    // needs its own copy.
    symtab *st = sub.symtab != nullptr ? sub.symtab : services_.allocate_symtab(sub.name, record, sub.named_language);
    st->blockvector = bv;
    // The addresses that the unit covers are known from now on.
    symbols_changed();
    st->linetable =
        sub.has_line_vector ? arena.make<linetable>(linetable{arena.copy_array(std::span(sub.line_vector))}) : nullptr;
    st->block_line_section = section;
    st->macro_table = pending_macros;
    // Compared with the last stored copy only: directories that run A, A, B, A are stored three
    // times.
    if (!sub.dirname.empty() && sub.dirname != stored_dirname) stored_dirname = store(arena, sub.dirname);
    st->dirname = sub.dirname.empty() ? std::string_view{} : stored_dirname;
    st->language = sub.language;
    if (!sub.debugformat.empty()) details_of(*st).debugformat = store(arena, sub.debugformat);
    if (!sub.producer.empty()) details_of(*st).producer = store(arena, sub.producer);
    st->primary = false;
    last = st;
  }

  if (last != nullptr) {
    // The loop ends with the main file, the oldest in the list, so its symtab becomes the primary
    // one. Symbols and functions that the reader gave no symtab are assigned to it below.
    set_symtab_primary(*last, true);
    set_block_symtab(*bv->blocks[GLOBAL_BLOCK], last);
    for (block *b : bv->blocks) {
      if (b->function != nullptr && b->function->symtab == nullptr) b->function->symtab = last;
      dict_iterator iter;
      for (symbol *sym = dict_iterator_first(*b->dict, iter); sym != nullptr; sym = dict_iterator_next(iter))
        if (sym->symtab == nullptr) sym->symtab = last;
    }
  }
  // Runs for an empty unit as well, so the next unit starts without old subfiles, ranges or
  // macros.
  reset_unit();
  return static_block != nullptr ? last : nullptr;
}

symtab *symtab_builder::end_symtab(CORE_ADDR end_addr, objfile &record, int section) {
  return end_symtab_from_static_block(end_symtab_get_static_block(end_addr, record, false, false), record, section,
                                      false);
}

// The static and global blocks get dictionaries that can still grow, which `augment_type_symtab`
// needs to add symbols later.
symtab *symtab_builder::end_expandable_symtab(CORE_ADDR end_addr, objfile &record, int section) {
  return end_symtab_from_static_block(end_symtab_get_static_block(end_addr, record, true, false), record, section,
                                      true);
}

// Expects a `primary` made by `end_expandable_symtab` and adds only file and global symbols to its
// two file-level blocks. Blocks, macros and line rows draw a complaint and are not added.
void symtab_builder::augment_type_symtab(objfile &, symtab *primary) {
  if (!context_stack_.empty()) {
    complaint(symfile_complaints(), "Context stack not empty in augment_type_symtab");
    context_stack_.clear();
  }
  if (pending_blocks != nullptr) complaint(symfile_complaints(), "Blocks in a type symtab");
  if (pending_macros != nullptr) complaint(symfile_complaints(), "Macro in a type symtab");
  if (have_line_numbers) complaint(symfile_complaints(), "Line numbers recorded in a type symtab");

  const auto add = [&](pending **list, block_enum which) {
    if (*list == nullptr) return;
    block *b = primary->blockvector->blocks[size_t(which)];
    for (pending *link = *list; link != nullptr; link = link->next)
      for (int i = 0; i < link->nsyms; ++i)
        if (link->symbol[i]->symtab == nullptr) link->symbol[i]->symtab = primary;
    // The dictionary takes the symbols before the links are recycled. Symbols that already have a
    // symtab keep it.
    dict_add_pending(*b->dict, *list);
    free_list(list);
  };
  add(&file_symbols, STATIC_BLOCK);
  add(&global_symbols, GLOBAL_BLOCK);
  reset_unit();
}

void symtab_builder::set_last_source_file(std::string_view name) {
  last_source_file_ = name;
  // Kept apart from the name, so that a unit whose name is empty still counts as having one.
  have_last_source_file_ = true;
}

// Clearing the ranges here is what lets the assertions in `buildsym_init` and `restart_symtab`
// hold for the next unit. The subfiles go before their nodes and names, as in `restart_symtab`.
void symtab_builder::reset_unit() {
  last_source_file_.clear();
  have_last_source_file_ = false;
  current_subfile_ = nullptr;
  subfiles_.clear();
  subfile_nodes_.release();
  subfile_names_.objalloc_free();
  pending_ranges_.clear();
  pending_addrmap_interesting_ = false;
  pending_macros = nullptr;
}

} // namespace vesk
