// Moving statements into a script that did not expect them: those of an INSERT script, and those made for orphans.
#pragma once

#include "ld/script/statement_tree.h"

namespace ld {

class linker;

/// The place before which statements go that are to follow `after`.
statement_position insert_os_after(statement_tree &tree, const lang_output_section_statement_type &after);

/// The output section of `os` or, failing that, of the nearest active statement before it; null when there is none.
asection *output_section_at_or_before(statement_tree &tree, const lang_output_section_statement_type &os);

/// Moves all that precedes each INSERT command to the place that the command names.
void process_insert_statements(linker &link);

} // namespace ld
