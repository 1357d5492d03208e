#include "orx/core/section_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "libquarn/hash_functions.h"

/// Most sections are never asked for by name, so names are only hashed when a lookup needs them. The first section of
/// each name is kept in one flat array, searched from the slot that the name hashes to; the others follow it through
/// `next_same_name`.
class section_list::name_index {
public:
  void add(asection &section) { pending_.push_back(&section); }

  asection *find(std::string_view name) {
    // Many files are asked for one name only, often one that they lack: the first time, a look at each section is
    // cheaper than hashing them all. Where the name is taken twice, the index links the namesakes for
    // `next_same_name`.
    if (slots_.empty() && !looked_through_) {
      looked_through_ = true;
      asection *first = nullptr;
      bool is_shared = false;
      for (asection *section : pending_) {
        if (section->name != name) continue;
        is_shared = first != nullptr;
        if (is_shared) break;
        first = section;
      }
      if (!is_shared) return first;
    }
    catch_up();
    return slots_.empty() ? nullptr : slot_of(name, hash_name(name)).first;
  }

  void rename(asection &section, std::string_view name) {
    catch_up();
    if (slot &old = slot_of(section.name, hash_name(section.name)); old.first) {
      asection **link = &old.first;
      while (*link && *link != &section) link = &(*link)->next_same_name;
      if (*link) *link = section.next_same_name;
      if (!old.first) forget(old);
    }
    section.name = name;
    enter(section, true);
  }

private:
  /// Free where `first` is null.
  struct slot {
    uint64_t hash = 0;
    asection *first = nullptr;
  };

  slot &slot_of(std::string_view name, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].first && (slots_[at].hash != hash || slots_[at].first->name != name)) at = (at + 1) & mask;
    return slots_[at];
  }

  /// Makes `section` the first of its name, or links it in right behind the first.
  void enter(asection &section, bool as_first) {
    if (count_ * 2 >= slots_.size()) grow();
    const uint64_t hash = hash_name(section.name);
    slot &found = slot_of(section.name, hash);
    if (!found.first) {
      found = {hash, &section};
      section.next_same_name = nullptr;
      ++count_;
    } else {
      asection *&link = as_first ? found.first : found.first->next_same_name;
      section.next_same_name = std::exchange(link, &section);
    }
  }

  void catch_up() {
    for (asection *section : pending_) enter(*section, false);
    pending_.clear();
  }

  void grow() {
    constexpr size_t least_slots = 32;
    std::vector<slot> old(std::max(least_slots, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const slot &entry : old) {
      if (!entry.first) continue;
      size_t at = entry.hash & mask;
      while (slots_[at].first) at = (at + 1) & mask;
      slots_[at] = entry;
    }
  }

  /// Frees a slot whose name has no section left, and moves up those behind it that could not have their own.
  void forget(slot &emptied) {
    const size_t mask = slots_.size() - 1;
    size_t hole = &emptied - slots_.data();
    for (size_t at = (hole + 1) & mask; slots_[at].first; at = (at + 1) & mask) {
      // A slot may fill the hole unless its own place lies after the hole, up to where it is.
      const size_t home = slots_[at].hash & mask;
      if (((at - home) & mask) < ((at - hole) & mask)) continue;
      slots_[hole] = slots_[at];
      hole = at;
    }
    slots_[hole] = {};
    --count_;
  }

  std::vector<asection *> pending_;
  std::vector<slot> slots_;
  size_t count_ = 0;
  /// A lookup has gone through the sections one by one, which the next one does not do again.
  bool looked_through_ = false;
};

section_list::section_list() = default;
section_list::section_list(section_list &&other) noexcept { *this = std::move(other); }
section_list::~section_list() = default;

section_list &section_list::operator=(section_list &&other) noexcept {
  first_ = std::exchange(other.first_, nullptr);
  last_ = std::exchange(other.last_, nullptr);
  size_ = std::exchange(other.size_, 0);
  names_ = std::move(other.names_);
  return *this;
}

void section_list::add(asection &section) {
  append(section);
  if (!names_) names_ = std::make_unique<name_index>();
  names_->add(section);
}

void section_list::remove(asection &section) {
  (section.prev ? section.prev->next : first_) = section.next;
  (section.next ? section.next->prev : last_) = section.prev;
  --size_;
}

void section_list::link(asection &section, asection *before, asection *after) {
  section.prev = before;
  section.next = after;
  (before ? before->next : first_) = &section;
  (after ? after->prev : last_) = &section;
  ++size_;
}

asection *section_list::find(std::string_view name) const { return names_ ? names_->find(name) : nullptr; }

void section_list::rename(asection &section, std::string_view name) {
  if (names_)
    names_->rename(section, name);
  else
    section.name = name;
}
