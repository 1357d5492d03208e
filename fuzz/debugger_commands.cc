// Any text as a command file of the debugger, run in process. The commands that run programs or write files are
// taken out of the tables first, and each input gets a second before an interrupt ends it, as a user's control-C
// would end a loop that never stops.
#include "in_process.h"
#include "vesk/commands/command.h"
#include "vesk/commands/script.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/startup.h"
#include "vesk/console/terminal.h"
#include "vesk/support/charset.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <csignal>
#include <sys/time.h>

namespace {

/// Reads the input as a file would be read.
class input_stream : public vesk::ui_file {
public:
  explicit input_stream(std::string_view text) : text_(text) {}
  int64_t read(char *buffer, size_t length) override {
    const size_t count = std::min(length, text_.size());
    std::copy_n(text_.data(), count, buffer);
    text_.remove_prefix(count);
    return int64_t(count);
  }

private:
  std::string_view text_;
};

void take_out(vesk::command_table &table, std::initializer_list<const char *> names) {
  for (const char *name : names) (void)table.remove(name);
}

void interrupt_after_a_second() {
  struct sigaction action = {};
  action.sa_handler = [](int) { vesk::set_quit_flag(); };
  ::sigaction(SIGALRM, &action, nullptr);
  const itimerval once = {.it_interval = {0, 0}, .it_value = {1, 0}};
  ::setitimer(ITIMER_REAL, &once, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const captured_output out(standard_output()), errors(standard_error());
  vesk::setup_standard_streams();
  vesk::batch_flag() = true;
  vesk::vesk_init("vesk");
  vesk::learn_charset_names();
  vesk::scripts().max_user_call_depth = 64;
  vesk::command_tables &t = vesk::tables();
  take_out(t.cmdlist,
           {"shell", "!",      "make", "edit",   "pipe", "|",           "dump", "append",           "restore",
            "save",  "source", "cd",   "python", "py",   "maintenance", "mt",   "interpreter-exec", "quit",
            "q",     "kill"});
  take_out(t.setlist, {"logging", "history"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const captured_output out(standard_output()), errors(standard_error());
  input_stream file(as_text(data, size));
  vesk::command_stream commands(file, true);
  interrupt_after_a_second();
  (void)vesk::catch_exception(vesk::RETURN_MASK_ALL, [&] { vesk::read_command_file(commands); });
  const itimerval never = {};
  ::setitimer(ITIMER_REAL, &never, nullptr);
  vesk::clear_quit_flag();
  return 0;
}
