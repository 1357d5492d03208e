// Any file copied by trasker, in its own format and as S-records, and stripped.
#include "corvel/trasker/copier.h"
#include "corvel/trasker/stripper.h"
#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input = input_file("object", as_text(data, size)), output = scratch() / "copy";
  (void)run_program<corvel::copier>(rtems_configuration, {"trasker", input, output});
  (void)run_program<corvel::copier>(rtems_configuration, {"trasker", "-O", "srec", input, output});
  (void)run_program<corvel::stripper>(rtems_configuration, {"strip", "-g", "-o", output, input});
  return 0;
}
