#include "vesk/console/console_interpreter.h"

#include "vesk/commands/interpreter.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/terminal.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/ui_file.h"

#include <memory>

namespace vesk {
namespace {

class console_interpreter : public interp {
public:
  console_interpreter() : interp("console") {}

  bool resume_proc() override {
    ui_file *before = builder().set_stream(vesk_stdout());
    ui_file *old_stdout = vesk_stdout();
    vesk_setup_readline();
    // A logging redirection survives: only a builder that wrote to the old standard output follows the new one.
    builder().set_stream(before == old_stdout ? vesk_stdout() : before);
    return true;
  }
  bool suspend_proc() override {
    vesk_disable_readline();
    return true;
  }
  std::optional<vesk_exception> exec_proc(const char *command) override {
    const std::string copy(command);
    ui_file *before = builder().set_stream(vesk_stdout());
    std::optional<vesk_exception> caught = safe_execute_command(&builder(), copy.c_str(), 1);
    builder().set_stream(before);
    return caught;
  }
  bool has_exec_proc() const override { return true; }
  bool prompt_proc_p() override { return !interp_quiet_p(nullptr); }
  ui_out *ui_out_proc() override { return &builder(); }
  void command_loop_proc() override { cli_command_loop(); }
  bool paged_output() const override { return true; }

private:
  cli_ui_out &builder() {
    if (!builder_) builder_ = std::make_unique<cli_ui_out>(*vesk_stdout());
    return *builder_;
  }
  std::unique_ptr<cli_ui_out> builder_;
};

} // namespace

void _initialize_cli_interp() {
  interp_add(std::make_unique<console_interpreter>());
  set_interpreter_prompt_display([] { display_vesk_prompt(nullptr); });
  console_reader() = {vesk_setup_readline, vesk_disable_readline, cli_command_loop};
}

} // namespace vesk
