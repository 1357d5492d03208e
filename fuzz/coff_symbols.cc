// Any file loaded by the RTEMS debugger as a COFF program: its symbol table, line numbers and string table, read into
// full symbol tables at once, and then asked for what the user would ask for.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"

namespace {

void run(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(rtems_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("program.coff", as_text(data, size));
  run("file " + file);
  run("info functions");
  run("info variables");
  run("info types");
  run("maintenance print symbols /dev/null");
  run("info line 1");
  run("file");
  return 0;
}
