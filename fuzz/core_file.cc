// Any file opened by the debugger in process as a core file through `core-file`: its sections, its threads and their
// registers, its memory and its auxiliary vector. SPARC reads no register sections of its own, so the fuzzers' own
// handler reads them. The core file is then closed again, so that each input starts afresh.
#include "elf_core_handler.h"
#include "in_process.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger_reading_cores();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("core", as_text(data, size));
  run_command("core-file " + file);
  run_command("info threads");
  run_command("info registers");
  run_command("x/8xw $sp");
  run_command("x/2i $pc");
  run_command("info auxv");
  run_command("info target");
  run_command("thread 2");
  run_command("backtrace 3");
  run_command("core-file");
  return 0;
}
