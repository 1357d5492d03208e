// The grammar of version scripts and dynamic lists. Whole files are read through parser.h.
#pragma once

namespace ld {

class linker;
class token_stream;

/// Reads what follows the keyword VERSION in a linker script.
void parse_version_command(linker &link, token_stream &in);

} // namespace ld
