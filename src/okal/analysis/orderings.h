// Orders in which to lay code out, so that what calls each other often lies together.
#pragma once

#include "okal/data/profile.h"

namespace okal {

/// Every symbol once: those called from many busy places, chains along the busiest arcs, the rest, the unused.
std::vector<const Sym *> function_ordering(const profile &data);

/// The symbols that stand for object files: chains along their arcs, then the rest.
std::vector<const Sym *> file_ordering(const profile &data);

} // namespace okal
