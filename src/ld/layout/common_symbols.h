// Common symbols: data that no input defines, and that the linker finds room for.
#pragma once

namespace ld {

class linker;

/// Defines them all, unless that is left to a later link.
void lang_common(linker &link);

} // namespace ld
