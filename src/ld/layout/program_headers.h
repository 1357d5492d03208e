// The segments that a script's PHDRS command declares.
#pragma once

namespace ld {

class linker;

/// Hands each declared header, with its sections, to the output file.
void lang_record_phdrs(linker &link);

} // namespace ld
