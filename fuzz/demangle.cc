// Any text, given to every demangling scheme with and without parameters and types.
#include "libquarn/demangle/demangle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view name(reinterpret_cast<const char *>(data), size);
  for (const demangler_engine &engine : libquarn_demanglers) {
    for (const demangle_options options :
         {demangle_options{}, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI | DEMANGLE_OPT_TYPES})
      (void)cplus_demangle(name, options, engine.demangling_style);
  }
  return 0;
}
