// All that the driver knows about building commands: the named specs, the link command and the compilers.
#pragma once

#include "libquarn/configuration.h"
#include "pelk/search/library_variants.h"

#include <deque>

namespace pelk {

struct named_spec {
  std::string name, value;
  /// Last set by a file that the user named.
  bool user_p = false;
};

/// How one kind of input is compiled.
struct compiler {
  /// The end of a file name, "-" for standard input, or "@" and a language.
  std::string suffix;
  /// A spec; or "@" and the language whose entry holds; or "#" and the name of a language that is not installed.
  std::string spec;
  /// What `%C` stands for, in place of the `cpp` spec.
  std::optional<std::string_view> cpp_spec = std::nullopt;
  /// One invocation can take several inputs.
  bool combinable = false;

  bool is_installed() const { return !spec.starts_with('#'); }
};

/// Entries are only ever added, and keep their addresses.
class spec_table {
public:
  /// Starts with the general specs, which a main specs file then overrides.
  explicit spec_table(target_system system);
  /// Adds the target's own specs, which a main specs file is expected to bring along.
  void init_spec(bool verbose);

  const named_spec *find(std::string_view name) const;
  /// Empty when there is no such spec.
  std::string_view value_of(std::string_view name) const;
  /// A value that begins with "+ " is appended to the old one.
  void set_spec(std::string_view name, std::string_view value, bool user_p);
  /// Changes the value only.
  void replace_value(std::string_view name, std::string value);

  /// Null for an input of the linker. Later entries override earlier ones.
  const compiler *lookup_compiler(std::string_view name, const std::optional<std::string> &language,
                                  diagnostic_context &diagnostics) const;

  variant_tables library_variants() const;
  bool is_native() const { return value_of("cross_compile") == "0"; }
  /// Prints the specs as a main specs file.
  void dump() const;

  std::deque<named_spec> specs;
  std::string link_command_spec;
  std::deque<compiler> compilers;

private:
  named_spec &find_or_add(std::string_view name);

  bool has_target_specs_ = false;
};

} // namespace pelk
