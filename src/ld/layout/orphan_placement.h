// Orphans are the input sections that no statement has placed. The emulation decides where they go; these are its
// tools.
#pragma once

#include "ld/script/statement_tree.h"

namespace ld {

class linker;

/// Where the orphans of one kind go. Each new one follows the one before.
struct orphan_save {
  /// The statement that the first of them follows.
  lang_output_section_statement_type *os = nullptr;
  /// The statement made for the last of them, and the last of the statements that came with that.
  lang_output_section_statement_type *last_os = nullptr;
  statement_position last_statement;
};

/// Whether two sections are of types that may be neighbours.
using lang_match_sec_type_func = bool (*)(const asection *, const asection *);

struct flag_match {
  lang_output_section_statement_type *os = nullptr;
  /// It has just the orphan's flags and type.
  bool exact = false;
};

/// The statement behind which `section` fits best; none when nothing is like it.
flag_match lang_output_section_find_by_flags(statement_tree &tree, const asection &section,
                                             lang_match_sec_type_func match_type);

/// Gives an orphan a new output section, at the end of the script...
void lang_insert_orphan(linker &link, asection &section, std::string_view name, section_constraint constraint);
/// ...or behind `after` and the orphans that `place` has seen.
void lang_insert_orphan(linker &link, asection &section, std::string_view name, section_constraint constraint,
                        lang_output_section_statement_type &after, orphan_save &place);

/// Places all orphans. Common symbols go to `default_common_section` or, when that is null, to ".bss".
void lang_place_orphans(linker &link, lang_output_section_statement_type *default_common_section);

} // namespace ld
