// A plain list of directories to search.
#pragma once

#include <optional>
#include <string>
#include <vector>

class output_stream;

namespace pelk {

class file_search {
public:
  /// With a `trace`, each step is described there.
  explicit file_search(output_stream *trace = nullptr) : trace_(trace) {}

  /// Adds a directory, whose name ends in a slash.
  void add_prefix(std::string prefix);
  /// Adds the directories of a colon-separated list, in which an empty element is the current one.
  void prefix_from_string(std::string_view list);
  /// The same for the value of a variable, if it is set.
  void prefix_from_env(const std::string &variable);

  /// The first file of that name that `access` allows for `mode`.
  std::optional<std::string> find_a_file(std::string_view name, int mode) const;

private:
  std::vector<std::string> prefixes_;
  output_stream *trace_;
};

} // namespace pelk
