// The two command lines: their options and their help.
#pragma once

#include "libquarn/option_parser.h"

namespace corvel {

enum class copy_option {
  input_target,
  output_target,
  target,
  binary_architecture,
  debugging,
  preserve_dates,
  deterministic,
  not_deterministic,
  only_section,
  add_debuglink,
  remove_section,
  strip_all,
  strip_debug,
  strip_dwo,
  strip_unneeded,
  strip_symbol,
  strip_unneeded_symbol,
  only_keep_debug,
  extract_dwo,
  extract_symbol,
  keep_symbol,
  keep_file_symbols,
  localize_hidden,
  localize_symbol,
  globalize_symbol,
  keep_global_symbol,
  weaken_symbol,
  weaken,
  wildcard,
  discard_all,
  discard_locals,
  interleave,
  interleave_width,
  byte,
  gap_fill,
  pad_to,
  set_start,
  change_start,
  change_addresses,
  change_section_address,
  change_section_lma,
  change_section_vma,
  change_warnings,
  no_change_warnings,
  set_section_flags,
  add_section,
  dump_section,
  rename_section,
  long_section_names,
  change_leading_char,
  remove_leading_char,
  reverse_bytes,
  redefine_sym,
  redefine_syms,
  srec_len,
  srec_force_s3,
  strip_symbols,
  strip_unneeded_symbols,
  keep_symbols,
  localize_symbols,
  globalize_symbols,
  keep_global_symbols,
  weaken_symbols,
  alt_machine_code,
  writable_text,
  readonly_text,
  pure,
  impure,
  prefix_symbols,
  prefix_sections,
  prefix_alloc_sections,
  file_alignment,
  image_base,
  section_alignment,
  heap,
  stack,
  subsystem,
  compress_debug_sections,
  decompress_debug_sections,
  verbose,
  version,
  help,
  info,
  output_file,
};

struct command_syntax {
  std::string_view program;
  std::span<const option_row<copy_option>> options;
  std::string_view usage; ///< What follows "Usage: PROGRAM ".
};

extern const command_syntax copier_syntax;
extern const command_syntax stripper_syntax;

} // namespace corvel
