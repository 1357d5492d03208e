// Any text as a specs file given to the C driver, which then shows the commands that it would run for a compile and
// a link.
#include "in_process.h"
#include "pelk/driver/driver.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  (void)input_file("input.c", "int main(void) { return 0; }\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string specs = input_file("fuzz.specs", as_text(data, size)), source = scratch() / "input.c";
  (void)run_program<pelk::driver>(bare_metal_configuration,
                                  {"pelk", "-specs=" + specs, "-###", "-O2", "-g", source, "-o", scratch() / "program"},
                                  pelk::driver_language::c);
  return 0;
}
