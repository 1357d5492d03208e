// Which input sections each wild statement selects.
#pragma once

namespace ld {

class linker;

/// Fills the `matches` of every wild statement, in one pass over the inputs, which must all be loaded.
void match_wild_statements(linker &link);

/// Makes what KEEP selects a root, and has the library drop the sections that nothing needs if that was asked for.
void lang_gc_sections(linker &link);

} // namespace ld
