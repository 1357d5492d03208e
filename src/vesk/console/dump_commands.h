// The dump, append and restore commands: target memory, or an expression's value, into a local file as raw bytes,
// S-records, Intel hex or Tektronix hex; and a file back into target memory.
#pragma once

#include "vesk/support/core_addr.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

/// Writes the bytes raw, with the stdio mode "wb" (replacing the file) or "ab" (appending).
void dump_binary_file(const std::string &filename, std::string_view mode, std::span<const uint8_t> bytes);

/// Writes the bytes as one section ".newsec" at `address` of an object file of the named format ("srec", "ihex",
/// "tekhex"); a format file can only be written anew (mode "wb").
void dump_orx_file(const std::string &filename, std::string_view mode, std::string_view target, CORE_ADDR address,
                   std::span<const uint8_t> bytes);

void _initialize_cli_dump();

} // namespace vesk
