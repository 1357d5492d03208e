// Any file opened by the debugger in process as a core file through `core-file`: its sections, its threads and their
// registers, its memory and its auxiliary vector. SPARC reads no register sections of its own, so the fuzzers' own
// handler reads them. The core file is then closed again, so that each input starts afresh.
#include "vesk/target/core/core_file.h"
#include "elf_core_handler.h"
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
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  static const any_elf_core handler;
  deprecated_add_core_fns(handler);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("core", as_text(data, size));
  run("core-file " + file);
  run("info threads");
  run("info registers");
  run("x/8xw $sp");
  run("x/2i $pc");
  run("info auxv");
  run("info target");
  run("thread 2");
  run("backtrace 3");
  run("core-file");
  return 0;
}
