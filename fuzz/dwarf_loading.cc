// Damaged DWARF loaded by the debugger in process through `file`: the partial symbol tables, or the index section when
// the file carries one, then every unit expanded, a line looked up, and the index written from what was read. The
// file is then discarded again, so that each input starts afresh.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/initialisers.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"

#include <filesystem>

namespace {

void run(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string file = input_file("program", as_text(data, size));
  const std::string index = scratch() / "index";
  std::filesystem::create_directories(index);
  run("set complaints 1000");
  run("file " + file);
  run("maintenance info psymtabs");
  run("info line main");
  run("maintenance expand-symtabs");
  run("maintenance info symtabs");
  run("info sources");
  run("save vesk-index " + index);
  run("file");
  return 0;
}
