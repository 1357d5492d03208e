// Relocations that the source asks for by name.
#pragma once

#include "sorna/directives/directive_table.h"

namespace sorna {

pseudo_table relocation_directives();

} // namespace sorna
