// Writing the output: the statements become the library's description of each section, which it then carries out.
#pragma once

namespace ld {

class linker;

void ldwrite(linker &link);

} // namespace ld
