// The modules' initialisers, in their fixed order. Each registers its commands, settings, observers and registry keys;
// one may rely on what the initialisers before it created.
#pragma once

namespace vesk {

void initialize_all_files();
/// Chooses the start-up architecture, once the first inferior exists.
void initialize_architecture();

} // namespace vesk
