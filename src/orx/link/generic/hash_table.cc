/*
 * Finds, makes and replaces the entries of the global symbol table. A lookup inserts a missing
 * entry on request and, during a trial, logs what it found before the caller can change it.
 * Undefined symbols also go on a list of their own.
 */
#include "orx/link/generic/hash_table.h"

#include <utility>

#include "orx/core/handle.h"
#include "orx/core/library.h"
#include "orx/link/generic/hash_trial.h"

orx_link_hash_table::orx_link_hash_table(const orx &output, orx_link_hash_table_type kind)
    : type(kind), buckets_(output.library.settings.hash_table_size) {}

orx_link_hash_entry *orx_link_hash_table::lookup(std::string_view name, uint64_t hash, link_lookup how) {
  auto *entry = static_cast<orx_link_hash_entry *>(buckets_.find(name, hash));
  if (!entry) {
    if (!how.create) return nullptr;
    entry = &insert(name, hash, how.copy);
  }
  if (trial_) trial_->remember(*entry);
  return how.follow ? &entry->real() : entry;
}

orx_link_hash_entry &orx_link_hash_table::insert(std::string_view name, uint64_t hash, bool copy) {
  orx_link_hash_entry &entry = new_entry();
  entry.string = copy ? save(name) : name;
  entry.hash = hash;
  initialize(entry);
  // Comes before the insertion, as the trial must see the buckets at their old size and in their
  // old order.
  if (trial_) trial_->before_insertion(entry);
  buckets_.insert(entry);
  return entry;
}

orx_link_hash_entry &orx_link_hash_table::attach_warning(orx_link_hash_entry &entry, std::string_view text) {
  orx_link_hash_entry &warning = new_entry();
  assign_entry(warning, entry);
  warning.type = orx_link_hash_warning;
  warning.link = &entry;
  warnings_[&warning] = save(text);
  // The warning has copied the name and hash of `entry`, so lookups now find it first and reach
  // `entry` through `link`.
  buckets_.replace(entry, warning);
  return warning;
}

void orx_link_hash_table::add_undef(orx_link_hash_entry &entry) {
  entry.referenced = true;
  undefs_.push_back(&entry);
  // Does not go down when an entry is taken off the list, so an addition followed by a removal
  // still shows.
  ++undefs_added_;
}

void orx_link_hash_table::repair_undef_list(orx_link_hash_entry &entry) {
  if (std::exchange(entry.referenced, false)) std::erase(undefs_, &entry);
}
