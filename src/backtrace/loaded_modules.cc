/*
 * Asks the dynamic loader for its modules in two passes, one to count them and one to copy their
 * names and base addresses.
 */
#include "backtrace/loaded_modules.h"

#include <link.h>

std::pmr::vector<loaded_module> list_loaded_modules(std::pmr::memory_resource &memory) {
  // Room is made beforehand, since nothing may be thrown through the loader.
  size_t count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info *, size_t, void *data) {
        ++*static_cast<size_t *>(data);
        return 0;
      },
      &count);
  std::pmr::vector<loaded_module> modules(&memory);
  modules.reserve(count);

  dl_iterate_phdr(
      [](dl_phdr_info *module, size_t, void *data) {
        auto &list = *static_cast<std::pmr::vector<loaded_module> *>(data);
        // A library loaded between the passes is left out, since growing the list could throw.
        if (list.size() < list.capacity())
          list.push_back({module->dlpi_name ? module->dlpi_name : "", module->dlpi_addr});
        return 0;
      },
      &modules);
  return modules;
}
