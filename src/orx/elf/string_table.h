// The builder of string sections in which a string that ends another shares its bytes.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/objalloc.h"

#include <vector>

/// Collects the strings of a section such as `.shstrtab` or `.dynstr`, counting the references to each.
///
/// `add` gives a string a lasting index. After `finalize`, which leaves out the strings that have lost all their
/// references, `offset` turns an index into the position that goes into the file. Index 0 is the empty string.
class elf_strtab_hash {
public:
  /// An index that names no string; `addref` and `delref` ignore it.
  static constexpr uint32_t no_index = UINT32_MAX;

  /// Counts one reference to `text`. Unless it is copied, it must outlive the table.
  uint32_t add(std::string_view text, bool copy = false);
  /// Makes room for `count` more strings.
  void reserve(size_t count);
  void addref(uint32_t index);
  void delref(uint32_t index);
  uint32_t refcount(uint32_t index) const { return entries_[index].references; }
  void clear_all_refs();
  /// Forgets every string that was added since `size()` gave `count`.
  void restore_size(uint32_t count);

  /// The number of indices in use; once finalised, the size of the section in bytes.
  uint64_t size() const { return is_finalized() ? contents_.size() : entries_.size(); }

  /// Lays the strings out, in the order in which they were first added.
  void finalize();
  bool is_finalized() const { return !contents_.empty(); }
  uint32_t offset(uint32_t index) const;
  /// The finalised section.
  byte_view contents() const { return contents_; }

private:
  struct entry {
    std::string_view text;
    uint32_t references = 0;
    uint32_t offset = 0;
  };

  /// Where the index of `text` is, or the free slot where it would go. The index is 0 in a free slot.
  struct slot {
    uint32_t hash = 0;
    uint32_t index = 0;
  };

  bool is_counted(uint32_t index) const;
  std::vector<uint32_t> find_holders() const;
  slot &slot_of(std::string_view text, uint32_t hash);
  void grow(size_t least_size);
  void forget(const entry &string);

  std::vector<entry> entries_{entry{}};
  /// Searched from the slot that a string hashes to, and never more than half full.
  std::vector<slot> slots_;
  objalloc copies_;
  byte_vector contents_;
};
