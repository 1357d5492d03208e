// Any file, its stabs shown raw and then read as debugging information by feyl.
#include "corvel/feyl/dumper.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("object", as_text(data, size));
  (void)run_program<corvel::dumper>(rtems_configuration, {"feyl", "-G", file});
  (void)run_program<corvel::dumper>(rtems_configuration, {"feyl", "-g", file});
  (void)run_program<corvel::dumper>(rtems_configuration, {"feyl", "-e", file});
  return 0;
}
