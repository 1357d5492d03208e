#include "orx/core/section_list.h"

#include <utility>
#include <vector>

#include "orx/core/hash_table.h"

/// Most sections are never asked for by name, so names are only hashed when a lookup needs them.
class section_list::name_index {
public:
  void add(asection &section) { pending_.push_back(&section); }

  asection *find(std::string_view name) {
    catch_up();
    const entry *found = table_.find(name);
    return found ? found->first : nullptr;
  }

  void rename(asection &section, std::string_view name) {
    catch_up();
    asection **link = &first_named(section.name);
    while (*link && *link != &section) link = &(*link)->next_same_name;
    if (*link) *link = section.next_same_name;
    section.name = name;
    section.next_same_name = std::exchange(first_named(name), &section);
  }

private:
  struct entry : orx_hash_entry {
    asection *first = nullptr;
  };

  static constexpr unsigned initial_size = 31;

  asection *&first_named(std::string_view name) { return table_.lookup(name, true, false)->first; }

  void catch_up() {
    for (asection *section : pending_) {
      asection *&first = first_named(section->name);
      if (first)
        section->next_same_name = std::exchange(first->next_same_name, section);
      else
        first = section;
    }
    pending_.clear();
  }

  std::vector<asection *> pending_;
  orx_hash_table<entry> table_{initial_size};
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
