// What the console gives the debugger's ground: whether input comes from a terminal, the modal read of a line, and
// the rest of the top level's answers; and the executable's target for a download.
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/terminal.h"
#include "vesk/languages/language.h"
#include "vesk/readers/program_download.h"
#include "vesk/support/hooks.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

class console_hooks : public ground_hooks {
public:
  bool input_from_terminal() override { return input_from_terminal_p(); }
  int address_bits(const veskarch *arch) override {
    return arch != nullptr ? veskarch_addr_bit(const_cast<veskarch *>(arch)) : 64;
  }
  bool server_command() override { return top_level().server_command; }
  bool names_case_sensitive() override { return case_sensitivity() == case_sensitive_on; }
  void dont_repeat() override { vesk::dont_repeat(); }
  std::optional<std::string> read_line(std::string_view prompt) override {
    if (top_level().stdin_is_tty && instream_is_stdin()) return vesk_readline_wrapper(prompt);
    return vesk_readline(prompt);
  }
  void terminal_ours() override { current_target().terminal_ours(); }
  void log_command(std::string_view line) override { current_target().log_command(line); }
  bool target_runs_in_background() override { return current_target().can_async_p() && !top_level().sync_execution; }
  bool top_level_is_paged() override {
    interp *top = top_level_interpreter();
    return top != nullptr && top->paged_output();
  }
  std::optional<std::pair<int, int>> text_window_size() override {
    interp *top = top_level_interpreter();
    return top != nullptr ? top->text_window_size() : std::nullopt;
  }
};

/// What a download needs of the executable's target.
class console_download_hooks : public program_download_hooks {
public:
  void reopen_exec_file() override { vesk::reopen_exec_file(); }
  void breakpoint_re_set() override { vesk::breakpoint_re_set(); }
};

} // namespace

void install_console_hooks() {
  static console_hooks installed;
  install_hooks(&installed);
  static console_download_hooks download;
  install_download_hooks(&download);
}

} // namespace vesk
