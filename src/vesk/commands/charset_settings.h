// The character-set settings: charset, host-charset, target-charset and target-wide-charset.
#pragma once

namespace vesk {

void _initialize_charset();

} // namespace vesk
