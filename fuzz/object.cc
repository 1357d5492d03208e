// Any file, shown whole by feyl: headers, symbols, relocations, contents and code, and the dynamic ones, in whichever
// format it is recognised as. COFF is among the formats of the RTEMS triple only.
#include "corvel/feyl/dumper.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("object", as_text(data, size));
  (void)run_program<corvel::dumper>(rtems_configuration, {"feyl", "-x", "-s", "-d", file});
  (void)run_program<corvel::dumper>(rtems_configuration, {"feyl", "-R", "-T", file});
  return 0;
}
