// Any file as an input of a link beside a sound object: a final link with garbage collection and a map, and a
// relocatable one.
#include "ld/linker.h"
#include "sample_object.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  (void)assemble_sample();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input = input_file("damaged.o", as_text(data, size)), sample = scratch() / "sample.o";
  (void)run_program<ld::linker>(rtems_configuration,
                                {"ld", "--gc-sections", "-e", "entry", "-Map", scratch() / "program.map", "-o",
                                 scratch() / "program", sample, input});
  (void)run_program<ld::linker>(rtems_configuration, {"ld", "-r", "-o", scratch() / "partial.o", input});
  return 0;
}
