// Lines of the machine interface run by its interpreter in process, one command a line, with the records written to
// nothing. Commands that run programs, connect, write files, change the directory or the interpreter, or end the
// process are taken out first; the end of the input, which quits, is never given.
#include "in_process.h"
#include "in_process_debugger.h"
#include "libquarn/configuration.h"
#include "vesk/commands/command.h"
#include "vesk/commands/interpreter.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/execution.h"
#include "vesk/mi/parse.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"

#include <vector>

namespace {

/// A line that would end the process: the exit command, however the line spells it. Its name stands in the line as
/// it is, so that no other line need be parsed twice.
bool ends_the_process(const std::string &line) {
  if (line.find("vesk-exit") == std::string::npos) return false;
  std::string token;
  bool ends = false;
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] {
    const vesk::mi_parse parse(line, token);
    ends = parse.op == vesk::MI_COMMAND && parse.command == "vesk-exit";
  });
  return ends;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  check_leaks_at_the_end(argc, argv);
  work_in_a_folder_of_its_own(argc, argv);
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  take_out_file_writers();
  take_out_commands({"shell", "make", "edit", "restore", "quit", "cd", "source", "show logging", "target", "attach",
                     "load", "run", "start"});
  // Switching to the console points the output at the terminal, which the fuzzer has not.
  take_out_commands({"interpreter-exec"});
  // Saving trace data writes a file of the input's naming: the command is refused, as a missing one would be.
  const_cast<mi_cmd *>(mi_lookup("trace-save"))->argv_func = [](std::string_view, const mi_arguments &) {
    throw_error(UNDEFINED_COMMAND_ERROR, "Undefined MI command: %s", "trace-save");
  };
  if (!interp_set(interp_lookup("mi"), true)) return 1;
  begin_fuzzing(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace vesk;
  const std::string_view text = as_text(data, size);
  {
    const looping_input_interrupt interrupt;
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find('\n', start), text.size());
      const std::string line(text.substr(start, end - start));
      start = end + 1;
      if (ends_the_process(line)) continue;
      mi_execute_command(line.c_str(), 0);
    }
  }
  mi_state().do_timings = false;
  reset_debugger(text);
  return 0;
}
