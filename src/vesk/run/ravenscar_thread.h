// The Ravenscar task layer: the Ada tasks of a bare-board Ravenscar program shown as threads.
#pragma once

namespace vesk {

void _initialize_ravenscar();

} // namespace vesk
