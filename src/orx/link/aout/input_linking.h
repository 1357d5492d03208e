// Relocating the sections of one a.out input and writing them to the output.
#pragma once

#include "orx/link/aout/dynamic_output.h"
#include "orx/link/aout/output_symbols.h"

/// What all steps of a final link write to.
struct aout_final_link_info {
  explicit aout_final_link_info(orx_link_info &link) : info(link), symbols(link), dynamic(link) {}

  /// Appends an entry to the relocations of an output section; only the text and the data can have them.
  [[nodiscard]] bool add_relocation(const asection &section, const reloc_ext_external &record);

  orx_link_info &info;
  aout_output_symbols symbols;
  sunos_dynamic_output dynamic;
  aout_tables tables;
};

/// Writes the symbols of `file`, and those of its text and data that a link order names.
[[nodiscard]] bool aout_link_input_orx(aout_final_link_info &link, orx &file, const aout_link_input &input);
