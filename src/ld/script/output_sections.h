// Turns the description of an output section, or of an overlay, into statements.
#pragma once

#include "ld/script/memory_regions.h"
#include "ld/script/statement_tree.h"

namespace ld {

class linker;

/// What stands before the opening brace of an output section.
struct section_header {
  std::string_view name;
  etree_type *address = nullptr;
  section_type sectype = section_type::normal_section;
  etree_type *load_base = nullptr;
  etree_type *align = nullptr;
  etree_type *subalign = nullptr;
  bool align_with_input = false;
  section_constraint constraint = section_constraint::none;
};

/// What stands behind its closing brace.
struct section_trailer {
  std::string_view memspec = default_memory_region;
  std::optional<std::string_view> lma_memspec;
  lang_output_section_phdr_list *phdrs = nullptr;
  const fill_type *fill = nullptr;
};

/// Finds or adds the statement; until it is left, new statements go inside it.
lang_output_section_statement_type &lang_enter_output_section_statement(linker &link, const section_header &header);
void lang_leave_output_section_statement(linker &link, lang_output_section_statement_type &os,
                                         const section_trailer &trailer);

void lang_add_nocrossref(linker &link, lang_nocrossrefs sections);

struct overlay_header {
  etree_type *address = nullptr;
  bool nocrossrefs = false;
  etree_type *load_base = nullptr;
  etree_type *subalign = nullptr;
};

/// Sections that run at one address and are loaded one after the other.
class overlay_builder {
public:
  overlay_builder(linker &link, const overlay_header &header) : link_(link), header_(header) {}

  void lang_enter_overlay_section(std::string_view name);
  void lang_leave_overlay_section(const section_trailer &trailer);
  void lang_leave_overlay(const section_trailer &trailer);

private:
  linker &link_;
  overlay_header header_;
  /// The size of the largest member.
  etree_type *overlay_max_ = nullptr;
  std::vector<lang_output_section_statement_type *> members_;
};

} // namespace ld
