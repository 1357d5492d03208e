// Where the sections that an ELF script does not mention go: into an output section of their name if there is a fitting
// one, else into a new one behind the sections of their kind.
#pragma once

#include "ld/layout/orphan_placement.h"

#include <array>

namespace ld {

class elf_orphans {
public:
  explicit elf_orphans(linker &link) : link_(link) {}

  void place(asection &section, section_constraint constraint);

private:
  enum kind : uint8_t { text, rodata, tdata, data, bss, rel, interp, sdata, nonalloc, kind_count };

  static std::optional<kind> kind_of(const asection &section);
  lang_output_section_statement_type *find_namesake(const asection &section, std::string_view name) const;
  void find_standard_sections();
  lang_output_section_statement_type *find_relocation_neighbour(const asection &section, bool is_dynamic) const;

  linker &link_;
  std::array<orphan_save, kind_count> places_;
  bool standard_sections_found_ = false;
};

} // namespace ld
