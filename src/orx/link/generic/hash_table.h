// The global symbol table of a link.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "libquarn/objalloc.h"
#include "orx/link/generic/hash_entry.h"

class orx_link_hash_trial;

/// How a name is looked up.
struct link_lookup {
  bool create = false; ///< Make a new entry when there is none.
  bool copy = false;   ///< The new entry takes a copy of the name, which otherwise must outlive the link.
  bool follow = false; ///< Answer with the entry at the end of the indirect and warning links.
};

enum orx_link_hash_table_type { orx_link_generic_hash_table, orx_link_elf_hash_table };

/// The order of traversal decides the order of output symbols, of GOT and PLT slots and of common addresses.
class orx_link_hash_table {
public:
  virtual ~orx_link_hash_table() = default;
  orx_link_hash_table(const orx_link_hash_table &) = delete;
  orx_link_hash_table &operator=(const orx_link_hash_table &) = delete;

  /// The entry for `name`; null when there is none and none is to be made.
  orx_link_hash_entry *lookup(std::string_view name, link_lookup how = {}) {
    return lookup(name, orx_hash_hash(name), how);
  }

  /// The same for a name whose hash is known.
  orx_link_hash_entry *lookup(std::string_view name, uint64_t hash, link_lookup how);

  /// Makes the coming lookups of names with these hashes quicker.
  void prepare_lookups(std::span<const uint64_t> hashes) const { buckets_.prepare_lookups(hashes); }

  /// Calls `visit` for every entry, with the real entry in place of a warning. A visitor that returns bool stops the
  /// walk with false, which is then the result.
  template <class Visit> bool traverse(Visit &&visit) {
    return buckets_.traverse([&](orx_hash_entry &found) {
      auto &entry = static_cast<orx_link_hash_entry &>(found);
      orx_link_hash_entry &visited = entry.type == orx_link_hash_warning ? *entry.link : entry;
      if constexpr (std::is_void_v<decltype(visit(visited))>) {
        visit(visited);
        return true;
      } else {
        return visit(visited);
      }
    });
  }

  /// Puts a warning entry in front of `entry`, and returns it.
  orx_link_hash_entry &attach_warning(orx_link_hash_entry &entry, std::string_view text);

  /// The text of a warning entry.
  std::string_view warning_text(const orx_link_hash_entry &warning) const { return warnings_.at(&warning); }

  /// Appends to the list of undefined symbols.
  void add_undef(orx_link_hash_entry &entry);

  /// Takes an entry that is no longer wanted off the list of undefined symbols.
  void repair_undef_list(orx_link_hash_entry &entry);

  /// The entries that have become undefined or common, oldest first. They stay listed once they are defined.
  const std::vector<orx_link_hash_entry *> &undefs() const { return undefs_; }

  /// Lists a weak reference or definition that has become common, which is no new undefined symbol.
  void add_late_common(orx_link_hash_entry &entry) { undefs_.push_back(&entry); }

  /// Changes whenever a new undefined symbol turns up: searches of archives go on until it stands still.
  size_t undefs_tail() const { return undefs_added_; }

  /// A copy of `text` that lives as long as the table.
  std::string_view save(std::string_view text) { return memory.copy(text); }

  const orx_link_hash_table_type type;
  objalloc memory; ///< Holds the entries and whatever else dies with them.

protected:
  explicit orx_link_hash_table(const orx &output, orx_link_hash_table_type kind = orx_link_generic_hash_table);

  /// Makes an entry of the table's own type.
  virtual orx_link_hash_entry &new_entry() = 0;

  /// Sets what a new entry takes from the state of the table.
  virtual void initialize(orx_link_hash_entry &) {}

  /// Copies the whole of an entry of the table's own type.
  virtual void assign_entry(orx_link_hash_entry &to, const orx_link_hash_entry &from) const = 0;

private:
  friend class orx_link_hash_trial;

  orx_link_hash_entry &insert(std::string_view name, uint64_t hash, bool copy);

  orx_hash_buckets buckets_;
  std::vector<orx_link_hash_entry *> undefs_;
  size_t undefs_added_ = 0;
  std::unordered_map<const orx_link_hash_entry *, std::string_view> warnings_;
  orx_link_hash_trial *trial_ = nullptr;
};

/// Completes `Table` as a table whose entries are of type `Entry`.
template <class Entry, class Table = orx_link_hash_table> class link_hash_table_of : public Table {
  static_assert(std::is_trivially_destructible_v<Entry>, "entries die with the arena");

public:
  explicit link_hash_table_of(const orx &output) : Table(output) {}

protected:
  orx_link_hash_entry &new_entry() override { return *this->memory.template make<Entry>(); }

  void assign_entry(orx_link_hash_entry &to, const orx_link_hash_entry &from) const override {
    static_cast<Entry &>(to) = static_cast<const Entry &>(from);
  }
};
