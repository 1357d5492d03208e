// All that the command line of the copier or the stripper asks of a copy. The texts point into that command line.
#pragma once

#include <deque>
#include <optional>

#include "corvel/trasker/section_changes.h"
#include "corvel/trasker/symbol_lists.h"
#include "libquarn/mapped_file.h"
#include "orx/core/library.h"

namespace corvel {

enum strip_action {
  STRIP_UNDEF,    ///< No option has said.
  STRIP_DEBUG,    ///< Debugging symbols and sections go.
  STRIP_UNNEEDED, ///< So do all symbols that a link does not need.
  STRIP_NONDEBUG, ///< Only the debugging information keeps its contents.
  STRIP_DWO,      ///< The sections of split DWARF go.
  STRIP_NONDWO,   ///< Only they stay.
  STRIP_ALL,      ///< All symbols go, with the relocations that name them.
};

enum locals_action {
  LOCALS_UNDEF,
  LOCALS_START_L, ///< The compiler's own labels go.
  LOCALS_ALL,
};

/// A section that is made from a file, or written to one.
struct section_add {
  std::string_view name;
  std::string_view filename;
  mapped_file contents; ///< Of one that is added.
};

struct section_rename {
  std::string_view new_name;
  std::optional<section_flags> flags;

  bool operator==(const section_rename &) const = default;
};

/// Keeps `width` bytes, from the one at `byte`, of every `interleave`: the share of one of several memory chips.
struct byte_lane {
  int64_t interleave = 0;
  int64_t byte = -1;
  int64_t width = 1;

  bool is_chosen() const { return interleave != 0; }
};

struct copy_settings {
  orx_target_name input_target;
  orx_target_name output_target;
  const orx_arch_info *input_arch = nullptr; ///< For inputs that have none.
  bool verbose = false;
  bool preserve_dates = false;
  bool deterministic = true;

  // The file as a whole.
  std::optional<orx_vma> set_start;
  orx_vma change_start = 0;
  object_flags orx_flags_to_set;
  object_flags orx_flags_to_clear;
  object_flags debug_section_flags; ///< `ORX_COMPRESS`, `ORX_DECOMPRESS` or neither, for the input.
  uint64_t use_alt_mach_code = 0;
  bool convert_debugging = false;
  std::optional<std::string_view> gnu_debuglink_filename;

  // Sections.
  section_changes change_sections;
  std::deque<section_add> add_sections; ///< Newest first.
  std::deque<section_add> dump_sections;
  std::unordered_map<std::string_view, section_rename> section_renames;
  std::optional<std::string_view> prefix_sections_string;
  std::optional<std::string_view> prefix_alloc_sections_string;
  orx_vma change_section_address = 0;
  std::optional<uint8_t> gap_fill;
  std::optional<orx_vma> pad_to;
  byte_lane lane;
  int64_t reverse_bytes = 0;
  bool extract_symbol = false;

  // Symbols.
  strip_action strip_symbols = STRIP_UNDEF;
  locals_action discard_locals = LOCALS_UNDEF;
  symbol_list strip_specific;
  symbol_list strip_unneeded;
  symbol_list keep_specific;
  symbol_list localize_specific;
  symbol_list globalize_specific;
  symbol_list keepglobal_specific;
  symbol_list weaken_specific;
  symbol_redefinitions redefine_sym_list;
  std::optional<std::string_view> prefix_symbols_string;
  bool wildcard = false;
  bool change_leading_char = false;
  bool remove_leading_char = false;
  bool weaken = false;
  bool localize_hidden = false;
  bool keep_file_symbols = false;

  bool is_specified_symbol(std::string_view name, const symbol_list &list) const {
    return list.contains(name, wildcard);
  }

  bool selects_sections() const { return change_sections.has(SECTION_CONTEXT_REMOVE | SECTION_CONTEXT_COPY); }
};

} // namespace corvel
