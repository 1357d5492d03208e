// The debugger's integers for target addresses and values: wide enough for any target, whatever the host.
#pragma once

#include <cstdint>

/// A target address. Every address the debugger handles is one of these, whatever the target's own width.
using CORE_ADDR = uint64_t;
/// The widest signed and unsigned integers of the target that the debugger computes with.
using LONGEST = int64_t;
using ULONGEST = uint64_t;
