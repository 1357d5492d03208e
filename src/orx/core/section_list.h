// The sections of one handle: a doubly linked list in file order, and an index by name.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>

#include "orx/core/section.h"

class section_list {
public:
  /// Follows `next`, so a loop sees the sections appended while it runs and may remove the one it stands on.
  class iterator {
  public:
    using value_type = asection;
    using difference_type = ptrdiff_t;
    using pointer = asection *;
    using reference = asection &;
    using iterator_category = std::forward_iterator_tag;

    iterator() = default;
    explicit iterator(asection *section) : section_(section) {}

    asection &operator*() const { return *section_; }
    asection *operator->() const { return section_; }
    iterator &operator++() {
      section_ = section_->next;
      return *this;
    }
    iterator operator++(int) {
      const iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator &) const = default;

  private:
    asection *section_ = nullptr;
  };

  section_list();
  section_list(section_list &&other) noexcept;
  section_list &operator=(section_list &&other) noexcept;
  ~section_list();

  iterator begin() const { return iterator(first_); }
  iterator end() const { return {}; }
  asection *first() const { return first_; }
  asection *last() const { return last_; }
  unsigned size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// Appends a newly made section and makes it known by its name.
  void add(asection &section);

  // Reordering, in constant time. Only `remove` takes a section that is on the list. A removed section keeps its
  // `next` and `prev`, which tell where it was.
  void remove(asection &section);
  void append(asection &section) { link(section, last_, nullptr); }
  void prepend(asection &section) { link(section, nullptr, first_); }
  void insert_after(asection &place, asection &section) { link(section, &place, place.next); }
  void insert_before(asection &place, asection &section) { link(section, place.prev, &place); }

  /// False for a section of this handle that has been removed.
  bool contains(const asection &section) const { return (section.next ? section.next->prev : last_) == &section; }

  /// The first section that was made with that name, or null; the others follow through `next_same_name`.
  asection *find(std::string_view name) const;
  void rename(asection &section, std::string_view name);

  /// Forgets all sections and their names.
  void clear() { *this = {}; }

private:
  class name_index;

  void link(asection &section, asection *before, asection *after);

  asection *first_ = nullptr;
  asection *last_ = nullptr;
  unsigned size_ = 0;
  std::unique_ptr<name_index> names_;
};
