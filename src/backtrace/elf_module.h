// What a backtrace needs of a 64-bit ELF file of the host: its function symbols and its debugging sections.
#pragma once

#include "backtrace/dwarf_reading.h"

struct elf_module {
  bool has_symbol_table = false;
  std::pmr::vector<backtrace_symbol> functions; ///< By address, with the base address added.
  std::optional<dwarf_sections> dwarf;          ///< Nothing when the file has none of them.
};

/// The result points into `image`. Nothing after reporting a failure.
std::optional<elf_module> read_elf_module(byte_view image, uintptr_t base_address, std::pmr::memory_resource &memory,
                                          backtrace_error_handler &errors);
