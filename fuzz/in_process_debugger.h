// The debugger as the fuzzers run it in process: started as the program starts it, with everything it prints
// discarded and every question answered as in batch mode.
#pragma once

#include "libquarn/configuration.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/initialisers.h"
#include "vesk/run/inferior.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"
#include "vesk/values/value_history.h"
#include "vesk/varobj/varobj.h"

#include <variant>
#include <vector>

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

/// Puts back what an input changed that the next one would pay for: the value history, the values the convenience
/// variables hold and the values left on the chain. The debugger stays started, so that each input costs only
/// itself; what it keeps beyond these (types, caches) is bounded by what the inputs can name.
inline void reset_debugger_values() {
  using namespace vesk;
  current_value_history() = value_history();
  for (internalvar *variable : all_internalvars())
    if (std::holds_alternative<integer_content>(variable->content) ||
        std::holds_alternative<std::string>(variable->content) ||
        std::holds_alternative<value_ref_ptr>(variable->content))
      clear_internalvar(variable);
  free_all_values();
}

/// Called from `LLVMFuzzerInitialize` with its arguments, before the fuzzer reads them. The debugger keeps state
/// across inputs by design (types made for expressions, caches of symbols), so nearly every input would end in a
/// search for leaks over the whole heap, which costs more than the input. The search runs once, at the end of the
/// run, instead; an option given on the command line still decides.
inline void check_leaks_at_the_end(int *argc, char ***argv) {
  static std::vector<char *> arguments;
  static char option[] = "-detect_leaks=0";
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, option);
  arguments.push_back(nullptr);
  *argc = int(arguments.size()) - 1;
  *argv = arguments.data();
}

/// Deletes the variable objects and the user's breakpoints that an input made: the next input would update and insert
/// them all again, and a run would spend its time on what earlier inputs left.
inline void reset_debugger_objects() {
  using namespace vesk;
  std::vector<varobj *> roots;
  all_root_varobjs([&](varobj &root) { roots.push_back(&root); });
  for (varobj *root : roots) varobj_delete(root, nullptr, false);
  std::vector<breakpoint *> made;
  for (const auto &b : all_breakpoints())
    if (b->number > 0) made.push_back(b.get());
  for (breakpoint *b : made) delete_breakpoint(b);
}
