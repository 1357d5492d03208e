// Reads the lexer's innermost input to its end. The commands take effect as they are read; a syntax error ends the
// link.
#pragma once

namespace ld {

class linker;

void parse_script(linker &link);
void parse_mri_script(linker &link);
void parse_version_script(linker &link);
void parse_dynamic_list(linker &link);
/// SYMBOL=EXPRESSION
void parse_defsym(linker &link);

} // namespace ld
