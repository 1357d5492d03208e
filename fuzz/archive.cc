// Any file as a library: its members listed by ar, and its index and the members' symbols by nm.
#include "corvel/ar/archiver.h"
#include "corvel/nm/symbol_lister.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("library.a", as_text(data, size));
  (void)run_program<corvel::archiver>(bare_metal_configuration, {"ar", "tv", file});
  (void)run_program<corvel::symbol_lister>(bare_metal_configuration, {"nm", "-s", "-a", file});
  return 0;
}
