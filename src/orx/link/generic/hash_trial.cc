/*
 * Records the state of the symbol table when a trial starts and restores it on request. Lookups
 * log copies of entries and insertions log either the new entry or, at the first growth, the whole
 * order; rolling back restores contents first, then the buckets and the undefined list.
 */
#include "orx/link/generic/hash_trial.h"

orx_link_hash_trial::orx_link_hash_trial(orx_link_hash_table &table)
    : table_(table), bucket_count_(table.buckets_.size()), undefs_size_(table.undefs_.size()),
      undefs_added_(table.undefs_added_) {
  table.trial_ = this;
}

void orx_link_hash_trial::remember(orx_link_hash_entry &first) {
  for (orx_link_hash_entry *entry = &first; entry; entry = entry->is_link() ? entry->link : nullptr) {
    orx_link_hash_entry *&copy = copies_[entry];
    // The first copy is the one to restore, but the walk goes on, since the entry may have become
    // a link after it was logged.
    if (copy) continue;
    copy = &table_.new_entry();
    table_.assign_entry(*copy, *entry);
  }
}

void orx_link_hash_trial::before_insertion(orx_link_hash_entry &entry) {
  // Growth reshuffles the chains, and only a list of them can bring their order back.
  if (table_.buckets_.is_full() && table_.buckets_.size() == bucket_count_) {
    table_.buckets_.traverse([&](orx_hash_entry &old) {
      order_before_growth_.push_back(&old);
      return true;
    });
  } else if (table_.buckets_.size() == bucket_count_) {
    inserted_.push_back(&entry);
  }
}

void orx_link_hash_trial::remove_inserted() {
  if (table_.buckets_.size() != bucket_count_) {
    table_.buckets_ = orx_hash_buckets(bucket_count_);
    // Runs backwards, so the entry that was traversed first is inserted last.
    for (auto entry = order_before_growth_.rbegin(); entry != order_before_growth_.rend(); ++entry)
      table_.buckets_.insert(**entry);
  }
  // Entries made before the growth are in the saved order too, so they are removed after the
  // rebuild.
  for (const orx_link_hash_entry *entry : inserted_) table_.buckets_.remove(*entry);
}

void orx_link_hash_trial::roll_back(
    const std::function<void(orx_link_hash_entry &now, orx_link_hash_entry &before)> &before_undo) {
  for (const auto [entry, copy] : copies_) {
    before_undo(*entry, *copy);
    // Insertions may have changed the chain since the copy was made, so the current `next` must
    // survive the assignment.
    copy->next = entry->next;
    table_.assign_entry(*entry, *copy);
  }
  remove_inserted();
  table_.undefs_.resize(undefs_size_);
  table_.undefs_added_ = undefs_added_;
  table_.trial_ = nullptr;
}
