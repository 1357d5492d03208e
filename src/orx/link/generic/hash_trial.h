// Changes to the link hash table that can be taken back.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "orx/link/generic/hash_table.h"

/// While a trial lives, the table logs each entry that a lookup hands out, before anybody can change it. The changes
/// stand unless they are rolled back. No warning may be attached during a trial.
class orx_link_hash_trial {
public:
  explicit orx_link_hash_trial(orx_link_hash_table &table);
  ~orx_link_hash_trial() { table_.trial_ = nullptr; }
  orx_link_hash_trial(const orx_link_hash_trial &) = delete;
  orx_link_hash_trial &operator=(const orx_link_hash_trial &) = delete;

  /// Logs `entry` and those it links to. Only for entries that are reached other than by a lookup.
  void remember(orx_link_hash_entry &entry);

  /// Puts the table back as it was, order of traversal included. `before_undo` sees each logged entry as it is now and
  /// as it was, and may amend the latter.
  void roll_back(const std::function<void(orx_link_hash_entry &now, orx_link_hash_entry &before)> &before_undo);

private:
  friend class orx_link_hash_table;

  void before_insertion(orx_link_hash_entry &entry);
  void remove_inserted();

  orx_link_hash_table &table_;
  std::unordered_map<orx_link_hash_entry *, orx_link_hash_entry *> copies_;
  std::vector<orx_link_hash_entry *> inserted_; ///< Up to the first growth.
  std::vector<orx_hash_entry *> order_before_growth_;
  unsigned bucket_count_;
  size_t undefs_size_;
  size_t undefs_added_;
};
