// Lets an installation be moved as a whole: finds configured directories relative to the running program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Where `prefix` is now, given that `program` (looked for along PATH when it has no slash) was configured to be in
/// `bin_prefix`. A program /opt/x/bin/prog with /usr/local/bin/ and /usr/local/lib/ gives /opt/x/bin/../lib/.
/// Nothing when the program has not moved or the two directories have nothing in common. Components are compared with
/// their slashes, so `bin_prefix` should end in one.
[[nodiscard]] std::optional<std::string> make_relative_prefix(std::string_view program, std::string_view bin_prefix,
                                                              std::string_view prefix);

/// The same, without resolving symbolic links in the program's path.
[[nodiscard]] std::optional<std::string>
make_relative_prefix_ignore_links(std::string_view program, std::string_view bin_prefix, std::string_view prefix);

/// The program's path as `make_relative_prefix` takes it: looked for along PATH when it has no slash, its symbolic
/// links resolved. A caller that relocates several directories finds it once, for `relative_prefix_of`.
[[nodiscard]] std::string resolved_program_path(std::string_view program);

/// `make_relative_prefix` of a program whose path `resolved_program_path` gave.
[[nodiscard]] std::optional<std::string> relative_prefix_of(std::string_view resolved_program,
                                                            std::string_view bin_prefix, std::string_view prefix);
