// Searching memory: "find" looks for a byte pattern, built from one or more expressions laid out in the target's
// byte order, in a range of target memory, and prints each match with its symbol.
#pragma once

namespace vesk {

void _initialize_mem_search();

} // namespace vesk
