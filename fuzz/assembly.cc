// Any text as assembly source, assembled with a listing.
#include "sorna/assembly.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string source = input_file("source.s", as_text(data, size)), object = scratch() / "source.o";
  (void)run_program<sorna::assembly>(bare_metal_configuration, {"as", "-al", "-o", object, source});
  return 0;
}
