// Any text run by the debugger's interpreter in process: the first byte chooses whether it is read as a command file
// (which may define commands, loop and test) or run line by line as commands typed at the top level. Commands that
// run programs or a shell, connect to a target, write files, change the directory or end the process are taken out
// of the tables first. The scripting language's "python" stays, to be fuzzed, and it can do all of those: an input
// that calls on it can still run a shell or write a file, in the folder of its own that the run is given.
#include "in_process.h"
#include "in_process_debugger.h"
#include "libquarn/configuration.h"
#include "vesk/commands/command.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/console/initialisers.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/command_evaluation.h"

#include <cstring>

namespace {

/// A command file held in memory.
class text_input : public vesk::ui_file {
public:
  explicit text_input(std::string_view text) : text_(text) {}
  int64_t read(char *buffer, size_t length) override {
    const size_t count = std::min(length, text_.size());
    if (count != 0) std::memcpy(buffer, text_.data(), count);
    text_.remove_prefix(count);
    return int64_t(count);
  }

private:
  std::string_view text_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  check_leaks_at_the_end(argc, argv);
  work_in_a_folder_of_its_own(argc, argv);
  using namespace vesk;
  start_debugger(bare_metal_configuration);
  take_out_file_writers();
  take_out_commands({"shell", "make", "edit", "restore", "quit", "cd", "source", "interpreter-exec", "show logging",
                     "target remote", "target extended-remote"});
  begin_fuzzing(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace vesk;
  if (size == 0) return 0;
  const bool as_file = (data[0] & 1) != 0;
  const std::string_view text = as_text(data + 1, size - 1);
  {
    const looping_input_interrupt interrupt;
    if (as_file) {
      text_input input(text);
      (void)catch_exception(RETURN_MASK_ALL, [&] { script_from_file(input, "fuzz.vesk"); });
    } else {
      // Bodies that `define`, `while` and `if` read come from an empty stream, never from the terminal.
      text_input nothing({});
      command_stream empty(nothing, true);
      top_level_state &top = top_level();
      command_stream *const saved = top.instream;
      top.instream = &empty;
      for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        (void)catch_exception(RETURN_MASK_ALL, [&] { execute_command(line.c_str(), 0); });
        start = end + 1;
      }
      top.instream = saved;
    }
  }
  reset_debugger(as_text(data, size));
  return 0;
}
