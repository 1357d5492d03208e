// The pending interrupt. The interrupt signal's handler only raises the flag; ordinary code tests it at safe places
// and turns it into a quit there.
#pragma once

namespace vesk {

/// Raises the flag; safe in a signal handler.
void set_quit_flag();
void clear_quit_flag();
/// Whether an interrupt is pending; clears it.
bool check_quit_flag();

/// The interrupt check of every long loop: a quit when an interrupt is pending.
void quit_if_interrupted();

} // namespace vesk
