// The symbols that options name, one by one or in files.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "libquarn/objalloc.h"

namespace corvel {

/// A set of names, which may also be read as shell patterns.
class symbol_list {
public:
  void add(std::string_view name);

  /// Adds the names of a file, one a line. False, after a message, when it is empty; one that cannot be read is fatal.
  [[nodiscard]] bool add_specific_symbols(std::string_view filename);

  bool empty() const { return names_.empty(); }

  /// With `wildcard`, an entry stands for the names that it matches or, when it begins with '!', for all others.
  bool contains(std::string_view name, bool wildcard) const;

private:
  objalloc memory_;
  std::unordered_set<std::string_view> names_;
  std::vector<std::string> patterns_; ///< Those of the names that mean something else as a pattern.
};

/// New names for symbols.
class symbol_redefinitions {
public:
  /// A name can be neither changed twice nor given twice: that is fatal, in a message that begins with `cause`.
  void append(std::string_view cause, std::string_view source, std::string_view target);

  /// Appends the pairs of a file, one a line. Every fault is fatal.
  void append_file(std::string_view filename);

  bool empty() const { return targets_.empty(); }

  /// The new name, or else `name` itself.
  std::string_view lookup(std::string_view name) const;

private:
  objalloc memory_;
  std::unordered_map<std::string_view, std::string_view> new_names_;
  std::unordered_set<std::string_view> targets_;
};

/// Whether `text`, as a shell pattern, can match anything but itself.
bool has_wildcards(std::string_view text);

} // namespace corvel
