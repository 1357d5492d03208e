// Choosing among the builds of the target libraries by the processor and floating-point switches.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelk {

class diagnostic_context;

/// The texts of the `multilib` specs. Options are written without their dash; "!option" must be absent.
struct variant_tables {
  /// Entries "DIRECTORY[:SYSTEM-DIRECTORY[:MULTIARCH]] option...;", and more of the same.
  std::string_view select, reuse;
  /// Entries "switch option;".
  std::string_view matches;
  /// The options that hold unless a switch chooses one of their alternatives.
  std::string_view defaults;
  /// Entries "option...;" for which there is no variant.
  std::string_view exclusions;
  /// The options with which every variant is built.
  std::string_view extra;
  /// Groups of alternatives, as "a/b c".
  std::string_view options;
};

/// Nothing stands for the default.
struct library_variant {
  std::optional<std::string> multilib_dir, multilib_os_dir, multiarch_dir;
};

library_variant select_library_variant(const variant_tables &tables, std::span<const std::string_view> switches,
                                       diagnostic_context &diagnostics);

/// One line "DIRECTORY;@option@option" for each variant.
void print_multilib_info(const variant_tables &tables, diagnostic_context &diagnostics);

} // namespace pelk
