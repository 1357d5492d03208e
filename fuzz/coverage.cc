// Any file as the notes and counts of one unit, reported by yenth with blocks, branches and functions. The first two
// bytes give the size of the notes, big-endian; the counts follow them.
#include "in_process.h"
#include "pelk/yenth/coverage_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const size_t notes = std::min<size_t>(size - 2, size_t{data[0]} << 8 | data[1]);
  const std::string_view rest = as_text(data + 2, size - 2);
  (void)input_file("unit.ynno", rest.substr(0, notes));
  (void)input_file("unit.ynda", rest.substr(notes));
  (void)run_program<pelk::coverage_tool>(bare_metal_configuration, {"yenth", "-n", "-a", "-b", "-c", "-f", "-o",
                                                                    scratch() / "unit.o", scratch() / "unit.c"});
  return 0;
}
