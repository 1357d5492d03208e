// The SPARC layout of the context that the Ravenscar run time saves for a task that is not running.
#pragma once

namespace vesk {

class veskarch;

/// Gives the architecture the SPARC Ravenscar register operations.
void register_sparc_ravenscar_ops(veskarch *arch);

} // namespace vesk
