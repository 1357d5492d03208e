// Any file as the profile data of a small program, reported flat, as a call graph, by line and with counts.
#include "ld/linker.h"
#include "okal/profiler.h"
#include "sample_object.h"
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (run_program<ld::linker>(bare_metal_configuration, {"ld", "-Ttext", "0x1000", "-e", "entry", "-o",
                                                         scratch() / "program", assemble_sample()}) != 0)
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string profile = input_file("gmon.out", as_text(data, size)), program = scratch() / "program";
  (void)run_program<okal::profiler>(bare_metal_configuration, {"okal", program, profile});
  (void)run_program<okal::profiler>(bare_metal_configuration, {"okal", "-l", "-C", program, profile});
  return 0;
}
