// What the dumper's command line asks for. It holds for every file of the run.
#pragma once

#include "corvel/common/symbol_names.h"
#include "corvel/feyl/dwarf/selection.h"
#include "libquarn/program.h"
#include "orx/core/library.h"

namespace corvel {

struct dump_options {
  // The displays.
  bool dump_ar_hdrs = false;
  bool dump_file_header = false;
  bool dump_private_headers = false;
  bool dump_private_options = false;
  bool dump_section_headers = false;
  bool dump_symtab = false;
  bool dump_dynamic_symtab = false;
  bool dump_reloc_info = false;
  bool dump_dynamic_reloc_info = false;
  bool dump_section_contents = false;
  bool disassemble = false;
  bool dump_debugging = false;
  bool dump_stab_section_info = false;
  bool dump_dwarf_section_info = false;
  bool formats_info = false;

  // What they cover.
  std::vector<std::string_view> files;
  orx_target_name target;
  std::vector<std::string_view> only_list;
  std::optional<orx_vma> start_address, stop_address;
  bool disassemble_all = false;
  dwarf_selection dwarf;

  // How they look.
  symbol_names names;
  orx_vma adjust_section_vma = 0;
  bool dump_debugging_tags = false;
  bool suppress_orx_header = false;
  bool wide_output = false;
  bool display_file_offsets = false;
  bool with_line_numbers = false;

  // Disassembly.
  std::optional<std::string_view> machine;
  orx_endian endian = ORX_ENDIAN_UNKNOWN;
  std::string disassembler_options;
  bool disassemble_zeroes = false;
  bool prefix_addresses = false;
  std::optional<bool> show_raw_insn;
  std::optional<unsigned> insn_width;

  // Source text within disassembly.
  bool with_source_code = false;
  bool file_start_context = false;
  std::optional<std::string_view> prefix; ///< Without trailing slashes.
  unsigned prefix_strip = 0;
  std::vector<std::string_view> include_paths;
};

/// Exits after a bad option, after the help or the version, and when no display is asked for. The result points into
/// `arguments`.
dump_options decode_dump_options(const argument_vector &arguments, const orx_library &library);

} // namespace corvel
