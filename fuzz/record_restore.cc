// Any file restored by the debugger in process as a recording's save file through `record full restore`: the core
// file under it, and the log in its "precord" segment replayed backwards and forwards over it. SPARC reads no
// register sections of its own, so the fuzzers' own handler reads them. The recording and the core file are closed
// again, so that each input starts afresh.
#include "elf_core_handler.h"
#include "in_process.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger_reading_cores();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("record", as_text(data, size));
  run_command("record full restore " + file);
  run_command("info record");
  run_command("record goto end");
  run_command("reverse-stepi");
  run_command("bookmark");
  run_command("record goto begin");
  run_command("stepi 3");
  run_command("info registers g1");
  run_command("x/2xw $pc");
  run_command("record goto 1");
  run_command("record stop");
  run_command("core-file");
  return 0;
}
