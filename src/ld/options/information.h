// What the linker says about itself.
#pragma once

namespace ld {

class linker;

enum class version_detail { line, emulations, licence };

void ldversion(linker &link, version_detail detail);
void print_help(linker &link);

} // namespace ld
