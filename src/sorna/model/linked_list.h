// Walks over records that each point at the next one through a member, as fragments, fix-ups and subsections do.
#pragma once

#include <cstddef>
#include <iterator>

namespace sorna {

template <class Record, Record *Record::*Next> class linked_iterator {
public:
  using value_type = Record;
  using difference_type = ptrdiff_t;
  using pointer = Record *;
  using reference = Record &;
  using iterator_category = std::forward_iterator_tag;

  linked_iterator() = default;
  explicit linked_iterator(Record *record) : record_(record) {}

  Record &operator*() const { return *record_; }
  Record *operator->() const { return record_; }
  linked_iterator &operator++() {
    record_ = record_->*Next;
    return *this;
  }
  linked_iterator operator++(int) {
    const linked_iterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const linked_iterator &) const = default;

private:
  Record *record_ = nullptr;
};

/// The records from `first` on.
template <class Record, Record *Record::*Next> struct linked_range {
  Record *first = nullptr;

  linked_iterator<Record, Next> begin() const { return linked_iterator<Record, Next>(first); }
  linked_iterator<Record, Next> end() const { return {}; }
};

} // namespace sorna
