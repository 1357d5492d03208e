// What the command line asks for.
#pragma once

#include "libquarn/flag_set.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorna {

class assembly;

/// The debugging information that the assembler makes for the assembly source itself.
enum debug_info_type { DEBUG_UNSPECIFIED, DEBUG_NONE, DEBUG_STABS, DEBUG_DWARF2 };

enum size_check { size_check_error, size_check_warning };

using listing_flags = flag_set<struct listing_flags_tag>;
inline constexpr listing_flags list_assembly{1}, list_symbols{2}, list_no_forms{4}, list_high_level{8},
    list_no_debugging{16}, list_no_false_conditionals{32}, list_macro_expansions{64}, list_general{128};

struct symbol_definition {
  std::string_view name;
  uint64_t value;
};

struct debug_prefix_map {
  std::string_view old_prefix, new_prefix;
};

/// The views point into the command line.
struct assembler_options {
  /// An empty name stands for standard input.
  std::vector<std::string_view> input_files;
  std::string_view out_file_name = "a.out";
  std::vector<std::string_view> include_dirs;
  std::vector<symbol_definition> defsyms;
  std::vector<debug_prefix_map> debug_prefix_maps;

  bool flag_no_warnings = false;
  bool flag_fatal_warnings = false;
  bool flag_always_generate_output = false;
  bool flag_keep_locals = false;
  /// `.mri` changes this too.
  bool flag_mri = false;
  bool flag_no_comments = false;
  bool flag_readonly_data_in_text = false;
  bool flag_strip_local_absolute = false;
  bool flag_traditional_format = false;
  bool flag_dwarf_sections = false;
  bool flag_execstack = false;
  bool flag_noexecstack = false;
  bool flag_compress_debug = false;
  bool flag_macro_alternate = false;
  bool flag_print_statistics = false;
  size_check flag_size_check = size_check_error;

  /// Line directives in the source turn this to `DEBUG_NONE`.
  debug_info_type debug_type = DEBUG_UNSPECIFIED;
  bool use_ostrel_debug_info_extensions = false;

  listing_flags listing;
  /// Standard output when there is none.
  std::optional<std::string_view> listing_filename;
  int listing_lhs_width = 1;
  int listing_lhs_width_second = 1;
  int listing_rhs_width = 100;
  int listing_lhs_cont_lines = 4;

  /// `name` as debugging information is to show it; of the rules that fit, the last one given decides.
  std::string remap_debug_filename(std::string_view name) const;
};

/// Fills `as.options` from `as.arguments`. Ends the run after a bad option, or one that only asks for a text.
void parse_args(assembly &as);

} // namespace sorna
