// The executable and the shared libraries of this process, as the dynamic loader knows them.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

struct loaded_module {
  const char *filename;   ///< Never null, but it may be empty.
  uintptr_t base_address; ///< What the loader added to the addresses in the file.
};

/// The executable comes first.
std::pmr::vector<loaded_module> list_loaded_modules(std::pmr::memory_resource &memory);
