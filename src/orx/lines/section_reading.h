// The bytes of a debugging section in the form that line lookup reads.
#pragma once

#include "orx/core/types.h"

/// `section` decompressed and, given the `symbols` of its file, relocated. The bytes live as long as that file.
std::optional<byte_view> read_debugging_section(asection &section, std::span<asymbol *const> symbols);
