// Turning tail calls into branches.
#pragma once

#include "libquarn/bytes.h"

/// If the call at `offset` of `code` has a delay slot that throws its return address away, and its target is near
/// enough at `distance` bytes, makes it a branch. With `has_v9_branches` that may be a predicted one.
bool sparc_relax_call(byte_span code, uint64_t offset, int64_t distance, bool has_v9_branches);
