// The grammar of linker scripts. script_parser.cc has the top-level commands, section_parser.cc what is inside
// SECTIONS.
#pragma once

#include "ld/script/expression_parser.h"
#include "ld/script/output_sections.h"

namespace ld {

class script_parser {
public:
  explicit script_parser(linker &link);

  void script_file();

private:
  using state_scope = token_stream::state_scope;
  using item_parser = void (script_parser::*)();

  /// Reads items up to the token `end`, and takes that. With `commas`, a comma may stand between two items.
  void items_until(token_kind end, item_parser item, bool commas = false);
  /// "{" items "}"
  void block(item_parser item, bool commas = false);
  /// What follows the keyword INCLUDE; the file must consist of such items.
  void include(item_parser item, bool commas = false);

  // The top level.
  void command();
  bool statement_anywhere();
  void end_statement(etree_type *assignment);
  void output_format();
  void input_list();
  void input_items();
  void extern_names();
  void nocrossrefs();
  void insert();
  void region_alias();
  void library_list(token_kind keyword);
  void memory_spec();
  void memory_attributes(lang_memory_region_type &region);
  orx_vma memory_value(token_kind keyword, std::string_view what);
  void phdr();
  uint32_t phdr_type();
  void phdr_qualifier(lang_phdr &header);

  // Inside SECTIONS.
  void sections_item();
  void output_section(std::string_view name);
  void address_and_type(section_header &header);
  bool section_type_keyword(section_header &header);
  etree_type *optional_argument(token_kind keyword);
  section_trailer trailer(bool with_regions);
  void overlay();
  void section_group();

  // Inside an output section.
  void section_statement();
  etree_type *statement_argument();
  void input_sections(wild_statement wild);
  void input_sections_of(wild_statement wild, const wildcard_spec &file, bool plain_name);
  std::vector<wildcard_spec> section_patterns(token_kind end);
  wildcard_spec pattern();
  wildcard_spec sorted_pattern(token_kind keyword);
  std::string_view pattern_name();
  std::unique_ptr<flag_info> section_flags_filter();

  linker &link_;
  statement_tree &tree_;
  token_stream in_;
  expression_parser exp_;
};

} // namespace ld
