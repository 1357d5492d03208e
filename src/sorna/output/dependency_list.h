// The files that an object was made from, written as a rule for make.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorna {

class assembly;

class dependency_list {
public:
  /// Until this is called, nothing is recorded or written.
  void start_dependencies(std::string_view file) { file_ = file; }
  void register_dependency(std::string_view name);

  /// The rule that makes `target` depend on the files, newest first.
  std::string rule_for(std::string_view target) const;
  void print_dependencies(assembly &as) const;

private:
  std::optional<std::string> file_;
  std::unordered_set<std::string> known_;
  std::vector<std::string_view> names_;
};

} // namespace sorna
