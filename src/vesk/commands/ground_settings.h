// The settings of the ground's own services: observer debugging and the limit of complaints.
#pragma once

namespace vesk {

/// "set debug observer".
void _initialize_observer();
/// "set complaints".
void _initialize_complaints();

} // namespace vesk
