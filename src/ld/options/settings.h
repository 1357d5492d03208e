// What the command line and the scripts' global commands ask of the linker itself. What they ask of the object-file
// library is in `orx_link_info`.
#pragma once

#include "libquarn/bytes.h"
#include "libquarn/demangle/demangle.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

enum class sort_order : uint8_t { none, ascending, descending };

/// How the sections that a pattern selects are ordered.
enum class sort_type : uint8_t {
  none,
  by_name,
  by_alignment,
  by_name_alignment,
  by_alignment_name,
  by_none, ///< Unsorted, whatever --sort-section says.
  by_init_priority,
};

struct ld_config_type {
  static constexpr uint32_t unlimited_relocs = std::numeric_limits<uint32_t>::max();
  static constexpr uint64_t unlimited_size = std::numeric_limits<uint64_t>::max();

  bool magic_demand_paged = true;
  /// No error has been reported so far, so the output will be kept.
  bool make_executable = true;
  bool has_shared = false;
  bool build_constructors = true;
  bool warn_constructors = false;
  bool warn_common = false;
  bool warn_once = false;
  bool warn_multiple_gp = false;
  bool warn_section_align = false;
  bool fatal_warnings = false;
  sort_order sort_common = sort_order::none;
  bool text_read_only = true;
  bool stats = false;
  bool unique_orphan_sections = false;
  bool only_cmd_line_lib_dirs = false;
  /// Numbers outside output sections are plain numbers too, not absolute addresses.
  bool sane_expr = false;
  bool separate_code = false;
  char rpath_separator = ':';
  /// "-" stands for standard output.
  std::optional<std::string> map_filename;
  uint32_t split_by_reloc = unlimited_relocs;
  uint64_t split_by_file = unlimited_size;
  uint64_t hash_table_size = 0;
  uint64_t maxpagesize = 0;
  uint64_t commonpagesize = 0;
};

enum class symbolic_binding : uint8_t { unset, symbolic, symbolic_functions };
enum class dynamic_list_kind : uint8_t { unset, data, list };

struct args_type {
  bool force_common_definition = false;
  bool inhibit_common_definition = false;
  bool embedded_relocs = false;
  bool force_exe_suffix = false;
  bool cref = false;
  bool warn_mismatch = true;
  bool warn_search_mismatch = true;
  /// Unless chosen, addresses are checked in a final link.
  std::optional<bool> check_section_addresses;
  bool accept_unknown_input_arch = false;
  bool print_output_format = false;
  std::optional<byte_order> endian;
  symbolic_binding symbolic = symbolic_binding::unset;
  dynamic_list_kind dynamic_list = dynamic_list_kind::unset;
  std::optional<std::string> interpreter;
  std::optional<std::string> soname;
  std::optional<std::string> rpath;
  std::optional<std::string> rpath_link;
  std::optional<std::string> filter_shlib;
  std::vector<std::string> auxiliary_filters;
  std::optional<std::string> version_exports_section;
  std::optional<std::string> default_script;
};

/// The address that -Ttext or one of its kin gave a segment.
struct segment_type {
  /// Without the leading dot.
  std::string_view name;
  uint64_t value = 0;
  /// A script has read it through SEGMENT_START, so it no longer places a section.
  bool used = false;
};

struct settings {
  ld_config_type config;
  args_type command_line;

  std::string program_name;
  bool version_printed = false;
  bool demangling = true;
  demangling_styles demangling_style = auto_demangling;
  bool trace_files = false;
  bool verbose = false;
  bool report_plugin_symbols = false;
  bool force_make_executable = false;
  /// How many relocation overflows are reported in full; nothing for all.
  std::optional<int> overflow_cutoff_limit = 10;
  /// The largest object that counts as small data.
  unsigned g_switch_value = 8;
  sort_type sort_section = sort_type::none;
  std::deque<segment_type> segments;
  /// Patterns for sections that get an output section of their own.
  std::vector<std::string_view> unique_section_list;
  std::vector<std::string_view> excluded_libs;

  std::string default_target;
  std::optional<std::string> output_target;
  std::string output_filename = "a.out";
  bool had_output_filename = false;

  std::optional<std::string> entry_symbol;
  bool entry_from_cmdline = false;
  /// The symbols that are undefined from the start, newest first.
  std::deque<std::string> undefined_symbols;
  bool undef_from_cmdline = false;

  bool check_section_addresses() const { return command_line.check_section_addresses.value_or(true); }

  // In each of these the command line wins over a script.
  void lang_add_entry(std::string_view name, bool cmdline);
  void lang_add_output(std::string_view name, bool from_script);
  void lang_add_output_format(std::string_view format, bool from_script);

  /// Of the three names of an OUTPUT_FORMAT command, the one that the byte order options select.
  std::string_view format_for_byte_order(std::string_view plain, std::string_view big, std::string_view little) const;
};

inline constexpr std::string_view white_space = " \t\n\v\f\r";

/// The name without its leading "=", which stands for the sysroot; this linker's sysroot is empty.
constexpr std::string_view without_sysroot(std::string_view name) { return name.substr(name.starts_with('=') ? 1 : 0); }

/// Adds `item` to a list of components joined by `separator`, unless it is one of them already.
void append_component(std::optional<std::string> &list, std::string_view item, char separator);

} // namespace ld
