// Any file, its debugging information shown by every DWARF display of feyl, checked as it is read.
#include "corvel/feyl/dumper.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("object", as_text(data, size));
  (void)run_program<corvel::dumper>(bare_metal_configuration, {"feyl", "-W", "--dwarf-check", file});
  (void)run_program<corvel::dumper>(bare_metal_configuration, {"feyl", "-WL", "-WF", file});
  return 0;
}
