// The product's names, versions and notices, and where it expects to be installed.
#pragma once

#include <string_view>

namespace product {

inline constexpr std::string_view maker = "Ostrel";
/// The package of the assembler, linker, binary utilities and profiler, as their version lines show it.
inline constexpr std::string_view corvel_package = "(Ostrel Corvel) ";
inline constexpr std::string_view corvel_version = "2.25";
/// The package of the compiler drivers and the coverage tool.
inline constexpr std::string_view pelk_package = "(PELK) ";
inline constexpr std::string_view pelk_version = "1.0.0";

inline constexpr std::string_view bug_address = "<bugs@ostrel.example>";
// Every program's version text goes on with the same two notices: who holds the rights, and that there is no
// warranty. The drivers and the debugger say more of the warranty, and the debugger of the licence.
inline constexpr std::string_view copyright_line = "Copyright (C) 2026 The Ostrel authors.\n";
inline constexpr std::string_view warranty_notice = "This program has absolutely no warranty.\n";
inline constexpr std::string_view fitness_notice = "It is not promised to be fit for any particular purpose.\n";
inline constexpr std::string_view licence_notice = "It may be copied only as its authors allow.\n";

/// The configured prefix. An installation anywhere else finds its files relative to the running program.
inline constexpr std::string_view prefix = "/opt/ostrel";
inline constexpr std::string_view bin_directory = "/opt/ostrel/bin";
inline constexpr std::string_view lib_directory = "/opt/ostrel/lib";
/// Where separate debugging files are looked for.
inline constexpr std::string_view debug_directory = "/opt/ostrel/lib/debug";

} // namespace product
