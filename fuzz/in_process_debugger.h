// The debugger as the fuzzers run it in process: started as the program starts it, with everything it prints
// discarded and every question answered as in batch mode.
#pragma once

#include "libquarn/configuration.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/initialisers.h"
#include "vesk/run/inferior.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"

/// The modules, then the program space and inferior 1 that the file commands work on, and the current architecture
/// that start-up chooses.
inline void start_debugger(const target_configuration &configuration) {
  using namespace vesk;
  static ui_file discard;
  vesk_stdout() = vesk_stderr() = vesk_stdlog() = &discard;
  batch_flag() = true;
  set_vesk_orx_configuration(configuration);
  init_cmd_lists();
  initialize_all_files();
  initialize_inferiors(*initialize_progspace());
  initialize_architecture();
  init_cli_cmds();
  install_command_evaluator();
}
