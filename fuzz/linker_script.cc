// Any text as a linker script, for a link of a small sound program.
#include "in_process.h"
#include "ld/linker.h"
#include "sorna/assembly.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const std::string source = input_file("sample.s", sample_source);
  if (run_program<sorna::assembly>(bare_metal_configuration, {"as", "-o", scratch() / "sample.o", source}) != 0)
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string script = input_file("script.ld", as_text(data, size));
  (void)run_program<ld::linker>(bare_metal_configuration,
                                {"ld", "-T", script, "-o", scratch() / "program", scratch() / "sample.o"});
  return 0;
}
