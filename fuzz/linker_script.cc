// Any text as a linker script, for a link of a small sound program.
#include "ld/linker.h"
#include "sample_object.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  (void)assemble_sample();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string script = input_file("script.ld", as_text(data, size));
  (void)run_program<ld::linker>(bare_metal_configuration,
                                {"ld", "-T", script, "-o", scratch() / "program", scratch() / "sample.o"});
  return 0;
}
