// `set` and its kin, which load a value of any size with as few instructions as it needs.
#pragma once

#include "sorna/sparc/instruction.h"

#include <string_view>

namespace sorna {

class assembly;

/// `parsed` has the value, the destination in rd and, for `setx`, the temporary register in rs1.
void expand_set(assembly &as, std::string_view mnemonic, const sparc_it &parsed);

} // namespace sorna
