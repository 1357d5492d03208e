// Any file opened by the debugger in process as a trace file through `target tfile`: its definitions (status,
// tracepoints, trace state variables), its frames searched and selected, their registers, memory and variables
// read, the collected data saved again, and the file closed, so that each input starts afresh.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"

namespace {

void run_command(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  run_command("set architecture sparc");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("trace", as_text(data, size));
  const std::string saved = scratch().write("saved", "");
  run_command("target tfile " + file);
  run_command("tstatus");
  run_command("tfind start");
  run_command("info registers pc");
  run_command("x/4xb $sp");
  run_command("tdump");
  run_command("tfind");
  run_command("tfind pc 0x40001000");
  run_command("tfind range 0x40000000,0x40002000");
  run_command("tfind outside 0x40000000,0x40002000");
  run_command("tfind 1");
  run_command("x/2xw 0x40001000");
  run_command("tsave " + saved);
  run_command("tsave -ctf " + saved + ".ctf");
  run_command("tfind end");
  run_command("info tvariables");
  run_command("delete");
  run_command("delete tvariable");
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [] { vesk::pop_all_targets_above(vesk::file_stratum); });
  return 0;
}
