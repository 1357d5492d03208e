// The members of an archive that is being edited: in order, and quick to find by name.
#pragma once

#include "orx/core/handle.h"

#include <functional>
#include <list>
#include <unordered_map>

namespace corvel {

class member_list {
public:
  using iterator = std::list<orx *>::const_iterator;
  /// Reduces a name to the part of it that counts when names are compared.
  using name_key = std::function<std::string_view(std::string_view)>;

  explicit member_list(name_key key = [](std::string_view name) { return name; }) : key_(std::move(key)) {}

  iterator begin() const { return members_.begin(); }
  iterator end() const { return members_.end(); }
  bool empty() const { return members_.empty(); }

  /// The members whose names have the same key as `name`, in order. A change to the list ends the span's life.
  std::span<const iterator> alike(std::string_view name);
  /// The members with just that name, in order.
  std::vector<iterator> named(std::string_view name);

  void insert(iterator before, orx &member);
  void erase(iterator member);
  void clear();

private:
  struct namesakes {
    std::vector<iterator> members;
    bool in_order = true;
  };

  name_key key_;
  std::list<orx *> members_;
  std::unordered_map<std::string_view, namesakes> index_;
};

} // namespace corvel
