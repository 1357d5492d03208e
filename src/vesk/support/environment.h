// Environment vectors: the environment that the debugger gives to a program it starts, or to a helper process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// NAME=VALUE entries in order. A new vector is empty; `init_environ` fills it from the debugger's own environment.
class vesk_environ {
public:
  /// Copies the process's environment in after what the vector holds.
  void init_environ();
  /// The value of the first entry for `name`: an entry that begins with the name followed by "=".
  std::optional<std::string_view> get_in_environ(std::string_view name) const;
  /// Replaces the first entry for `name` in its place, or appends one.
  void set_in_environ(std::string_view name, std::string_view value);
  /// Removes the first entry for `name`; the later ones keep their order.
  void unset_in_environ(std::string_view name);

  const std::vector<std::string> &entries() const { return entries_; }
  /// The null-terminated array for a child, valid until the vector next changes.
  std::vector<char *> environ_vector();

private:
  std::vector<std::string>::iterator find(std::string_view name);
  std::vector<std::string> entries_;
};

} // namespace vesk
