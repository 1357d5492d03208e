// The identifier table: open addressing with a double-hash probe, doubled when three quarters full.
#include "preproc/identifier_table.h"

#include "libquarn/output_stream.h"
#include "preproc/directives.h"
#include "preproc/pragmas.h"
#include "preproc/reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Stores each distinct name once and hands out one stable node pointer for it. The lookups go
// through `ht_lookup_with_hash`, which probes the slot array and, when asked to insert, takes a
// node from `alloc_node`, copies the text and may then double the array. Text goes to
// `string_stack` unless the client supplies `alloc_subobject`; a chunk with too little room is
// left behind, so earlier strings keep their addresses. `_cpp_init_hashtable` must attach a table
// to the reader before the `cpp_` wrappers are used.
unsigned char *string_stack::allocate(size_t size) {
  if (static_cast<size_t>(limit_ - next_) < size) {
    constexpr size_t chunk_size = 4096;
    const size_t n = std::max(size, chunk_size);
    chunks_.push_back(std::make_unique<unsigned char[]>(n));
    allocated_ += n;
    next_ = chunks_.back().get();
    limit_ = next_ + n;
  }
  return std::exchange(next_, next_ + size);
}

// Must agree with the hash built up step by step while lexing, or one name would get two nodes.
// Arithmetic wraps at 32 bits: "a" gives 97 - 113 + 1 = -15, kept as 4294967281.
uint32_t ht_calc_hash(std::string_view text) {
  uint32_t r = 0;
  for (const char c : text) r = ht_hash_step(r, static_cast<unsigned char>(c));
  return ht_hash_finish(r, text.size());
}

std::unique_ptr<ht> ht_create(unsigned order) {
  auto table = std::make_unique<ht>();
  // The slot count must be a power of two, because a hash is reduced with the mask `nslots - 1`.
  table->nslots = 1U << order;
  table->entries.assign(table->nslots, ht_slot{});
  return table;
}

void ht_destroy(std::unique_ptr<ht> table) { table.reset(); }

cpp_hashnode *ht_lookup(ht &table, std::string_view text, ht_lookup_option option) {
  return ht_lookup_with_hash(table, text, ht_calc_hash(text), option);
}

namespace {

// Callers rule out empty and deleted slots first. Empty text hashes to 0 with length 0, just what
// a deleted slot holds, and its marker pointer must not be dereferenced.
bool slot_matches(const ht_slot &slot, std::string_view text, uint32_t hash) {
  if (slot.hash != hash || slot.len != text.size()) return false;
  // Names are short: compared in place, the bytes need no call.
  const unsigned char *name = slot.node->ident.str;
  for (size_t at = 0; at < text.size(); ++at)
    if (name[at] != static_cast<unsigned char>(text[at])) return false;
  return true;
}

ht_slot slot_of(cpp_hashnode *node) {
  if (!node || node == ht::deleted_slot()) return {.node = node};
  return {.node = node, .hash = node->ident.hash_value, .len = node->ident.len};
}

/// Re-inserts every live node under a mask twice as wide; deleted slots are dropped.
void expand_table(ht &table) {
  const uint32_t size = table.nslots * 2, mask = size - 1;
  std::vector<ht_slot> entries(size);
  for (const ht_slot &slot : table.entries) {
    if (!slot.node || slot.node == ht::deleted_slot()) continue;
    // The hash kept in the slot spares reading the node. Hash 13 moves from index 5 of 8 slots to
    // index 13 of 16.
    const uint32_t hash = slot.hash;
    uint32_t index = hash & mask;
    if (entries[index].node) {
      // The step formula must stay the same as in `ht_lookup_with_hash`, or moved names would no
      // longer be found.
      const uint32_t step = ((hash * 17) & mask) | 1;
      do index = (index + step) & mask;
      while (entries[index].node);
    }
    entries[index] = slot;
  }
  table.entries = std::move(entries);
  table.nslots = size;
}

} // namespace

cpp_hashnode *ht_lookup_with_hash(ht &table, std::string_view text, uint32_t hash, ht_lookup_option option) {
  ++table.searches;
  const uint32_t mask = table.nslots - 1;
  uint32_t index = hash & mask;
  std::optional<uint32_t> deleted;
  const ht_slot *slot = &table.entries[index];
  if (slot->node == ht::deleted_slot()) {
    deleted = index;
  } else if (slot->node && slot_matches(*slot, text, hash)) {
    return slot->node;
  }
  if (slot->node) {
    // An odd step visits every slot of a power-of-two table. With 8 slots and hash 13, the index
    // starts at 5, the step is 5, and the probe goes on to 2, 7, 4, 1, 6, 3, 0.
    const uint32_t step = ((hash * 17) & mask) | 1;
    for (;;) {
      ++table.collisions;
      index = (index + step) & mask;
      slot = &table.entries[index];
      if (!slot->node) break;
      if (slot->node == ht::deleted_slot()) {
        // The name may still lie further on, so the first deleted slot is only remembered until an
        // empty one proves the name absent.
        if (!deleted) deleted = index;
      } else if (slot_matches(*slot, text, hash)) {
        return slot->node;
      }
    }
  }
  if (option == HT_NO_INSERT) return nullptr;

  const uint32_t free_slot = deleted.value_or(index);
  cpp_hashnode *node = table.alloc_node(table);
  node->ident.len = static_cast<uint32_t>(text.size());
  node->ident.hash_value = hash;
  auto *str = static_cast<unsigned char *>(table.alloc_subobject ? table.alloc_subobject(text.size() + 1)
                                                                 : table.stack.allocate(text.size() + 1));
  std::memcpy(str, text.data(), text.size());
  str[text.size()] = '\0';
  node->ident.str = str;
  table.entries[free_slot] = slot_of(node);

  // Deleted slots stay counted, so empty ones remain to end a probe. With 8192 slots the 6144th
  // insertion doubles the table; nodes do not move, only slots do.
  if (++table.nelements * 4 >= table.nslots * 3) expand_table(table);
  return node;
}

// The callback must not insert names: growth replaces the array that this loop walks.
void ht_forall(ht &table, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback) {
  for (const ht_slot &slot : table.entries)
    if (slot.node && slot.node != ht::deleted_slot() && callback(table.pfile, slot.node) == 0) break;
}

void ht_purge(ht &table, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback) {
  for (ht_slot &slot : table.entries)
    if (slot.node && slot.node != ht::deleted_slot() && callback(table.pfile, slot.node) != 0)
      slot = slot_of(ht::deleted_slot());
}

// Positions are taken as given, so the array must have a power-of-two size and hold each node
// where a probe for its hash would find it.
void ht_load(ht &table, std::vector<cpp_hashnode *> entries, uint32_t nelements) {
  table.nslots = static_cast<uint32_t>(entries.size());
  table.entries.clear();
  table.entries.reserve(entries.size());
  for (cpp_hashnode *node : entries) table.entries.push_back(slot_of(node));
  table.nelements = nelements;
}

namespace {

/// Newton's iteration from the value itself, until a step is no larger than 0.0001 either way: below 1 the first step
/// goes up, past the root.
double approx_sqrt(double x) {
  if (x < 0) std::abort();
  // Zero would make the first step divide by zero.
  if (x == 0) return 0;
  double s = x, d = 0;
  do {
    d = (s * s - x) / (2 * s);
    s -= d;
  } while (std::fabs(d) > .0001);
  return s;
}

struct scaled {
  unsigned long value;
  char label;
};
scaled scale(size_t x) {
  // Division drops the remainder: 10239 stays as it is, 10240 becomes 10k and 20000 becomes 19k.
  if (x < 10 * 1024) return {x, ' '};
  if (x < 10 * 1024 * 1024) return {x / 1024, 'k'};
  return {x / (1024 * 1024), 'M'};
}

} // namespace

void ht_dump_statistics(ht &table) {
  size_t nids = 0, deleted = 0, total_bytes = 0, longest = 0;
  double sum_of_squares = 0;
  for (const ht_slot &slot : table.entries) {
    const cpp_hashnode *node = slot.node;
    if (node == ht::deleted_slot()) {
      ++deleted;
    } else if (node) {
      const size_t n = node->ident.len;
      total_bytes += n;
      sum_of_squares += double(n) * n;
      longest = std::max(longest, n);
      ++nids;
    }
  }
  output_stream &err = standard_error();
  const double elements = table.nelements;
  err.print("\nString pool\nentries\t\t%lu\n", table.nelements);
  err.print("identifiers\t%lu (%.2f%%)\n", nids, nids * 100.0 / elements);
  err.print("slots\t\t%lu\n", table.nslots);
  err.print("deleted\t\t%lu\n", deleted);
  const scaled bytes = scale(total_bytes);
  const size_t used = table.stack.memory_used();
  // With strings stored through `alloc_subobject`, the stack may hold fewer bytes than the names,
  // and the unsigned difference would wrap.
  const scaled overhead = scale(used > total_bytes ? used - total_bytes : 0);
  err.print("bytes\t\t%lu%c (%lu%c overhead)\n", bytes.value, bytes.label, overhead.value, overhead.label);
  const scaled size = scale(table.nslots * sizeof(void *));
  err.print("table size\t%lu%c\n", size.value, size.label);
  err.print("coll/search\t%.4f\n", double(table.collisions) / table.searches);
  err.print("ins/search\t%.4f\n", elements / table.searches);
  const double mean = total_bytes / elements;
  // The spread is the root of the mean square less the squared mean: lengths 2 and 4 give 20 / 2 -
  // 9 = 1.
  err.print("avg. entry\t%.2f bytes (+/- %.2f)\n", mean, approx_sqrt(sum_of_squares / elements - mean * mean));
  err.print("longest entry\t%lu\n", longest);
}

void _cpp_init_hashtable(cpp_reader *pfile, ht *table) {
  // A client's table must arrive with `alloc_node` set, since the lookups below insert names.
  if (!table) {
    pfile->our_hashtable = ht_create(13);
    table = pfile->our_hashtable.get();
    table->alloc_node = [pfile](ht &) { return pfile->hash_ob.make<cpp_hashnode>(); };
  }
  table->pfile = pfile;
  pfile->hash_table = table;

  _cpp_init_directives(pfile);
  _cpp_init_internal_pragmas(pfile);

  pfile->spec_nodes.n_defined = cpp_lookup(pfile, "defined");
  pfile->spec_nodes.n_true = cpp_lookup(pfile, "true");
  pfile->spec_nodes.n_false = cpp_lookup(pfile, "false");
  pfile->spec_nodes.n__VA_ARGS__ = cpp_lookup(pfile, "__VA_ARGS__");
  pfile->spec_nodes.n__VA_ARGS__->flags |= HN_DIAGNOSTIC;
}

void _cpp_destroy_hashtable(cpp_reader *pfile) {
  // A client's table is left alone, and `hash_table` keeps pointing to it.
  if (pfile->our_hashtable) {
    pfile->our_hashtable.reset();
    pfile->hash_table = nullptr;
  }
}

cpp_hashnode *cpp_lookup(cpp_reader *pfile, std::string_view text) {
  return ht_lookup(*pfile->hash_table, text, HT_ALLOC);
}

bool cpp_defined(cpp_reader *pfile, std::string_view text) {
  const cpp_hashnode *node = ht_lookup(*pfile->hash_table, text, HT_NO_INSERT);
  return node && node->type == NT_MACRO;
}

void cpp_forall_identifiers(cpp_reader *pfile, const std::function<int(cpp_reader *, cpp_hashnode *)> &callback) {
  ht_forall(*pfile->hash_table, callback);
}
