// Rebuilding an ELF file from the memory of a running program.
#pragma once

#include "orx/core/handle.h"

#include <functional>

/// Fills a buffer with the target's memory at an address. Returns 0, or an error number.
using orx_read_memory_function = std::function<int(orx_vma address, byte_span buffer)>;

struct orx_remote_image {
  std::unique_ptr<orx> file; ///< Open for reading; its format has not been checked yet.
  orx_vma load_base = 0;     ///< How far the image lies above the addresses that it was linked for.
};

/// As much of the file whose header lies at `header_address` as its loaded segments hold. `model` is any file of the
/// ELF vector to use, and `size` the caller's estimate of the image's size, or 0. A failed read leaves its number in
/// `errno`, with `orx_error_system_call`.
std::optional<orx_remote_image> orx_elf_orx_from_remote_memory(const orx &model, orx_vma header_address,
                                                               orx_size_type size,
                                                               const orx_read_memory_function &read_memory);
