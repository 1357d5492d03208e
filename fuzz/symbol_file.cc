// Any file loaded by the debugger in process through `file`, as a program's symbols: the executable's sections, its
// minimal symbols and what is looked up in them. The file is then discarded again, so that each input starts afresh.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/initialisers.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"

namespace {

void run(const std::string &line) {
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::execute_command(line.c_str(), 0); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace vesk;
  start_debugger(rtems_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace vesk;
  const std::string file = input_file("program", as_text(data, size));
  run("file " + file);
  run("info functions");
  run("info variables");
  run("maintenance print msymbols /dev/null");
  // Every symbol's own address, and the places between, must name a symbol or none without harm.
  for (const auto &record : current_program_space()->objfiles)
    for (const minimal_symbol &symbol : objfile_msymbols(*record)) {
      (void)lookup_minimal_symbol_by_pc(symbol.address());
      (void)lookup_minimal_symbol_by_pc(symbol.address() + 1);
      (void)lookup_minimal_symbol(symbol.linkage_name());
    }
  run("file");
  return 0;
}
