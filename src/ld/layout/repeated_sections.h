// Refuses a script that names an output section again only to set its symbols a second time behind its inputs.
#pragma once

namespace ld {

class linker;

/// An output section named a second time adds to the first. When the later part selects input sections that the
/// section already holds, places none, and sets a symbol again that an earlier part set, that symbol ends up behind
/// all the inputs: the mark of a script read twice (two copies of one board's script), whose program would then take
/// its lists and its .bss for empty. Such a link fails, with each section named; run after the inputs are placed.
void check_repeated_output_sections(linker &link);

} // namespace ld
