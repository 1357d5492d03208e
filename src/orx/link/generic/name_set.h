// A set of symbol names given on the command line.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

/// Holds copies of names, and answers for a view without making one.
class orx_name_set {
public:
  void insert(std::string_view name) { names_.emplace(name); }
  bool contains(std::string_view name) const { return !names_.empty() && names_.contains(name); }
  bool empty() const { return names_.empty(); }

private:
  struct view_hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_set<std::string, view_hash, std::equal_to<>> names_;
};
