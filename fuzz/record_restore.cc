// Any file restored by the debugger in process as a recording's save file through `record full restore`: the core
// file under it, and the log in its "precord" segment replayed backwards and forwards over it. SPARC reads no
// register sections of its own, so the fuzzers' own handler reads them. The recording and the core file are closed
// again, so that each input starts afresh.
#include "elf_core_handler.h"
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/target/core/core_file.h"

namespace {

void run(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  static const any_elf_core handler;
  deprecated_add_core_fns(handler);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("record", as_text(data, size));
  run("record full restore " + file);
  run("info record");
  run("record goto end");
  run("reverse-stepi");
  run("bookmark");
  run("record goto begin");
  run("stepi 3");
  run("info registers g1");
  run("x/2xw $pc");
  run("record goto 1");
  run("record stop");
  run("core-file");
  return 0;
}
