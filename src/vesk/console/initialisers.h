// The modules' initialisers, in their fixed order. Each registers its commands, settings, observers and registry keys;
// one may rely on what the initialisers before it created.
#pragma once

namespace vesk {

void initialize_all_files();

} // namespace vesk
