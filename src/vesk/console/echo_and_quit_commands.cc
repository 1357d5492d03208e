// echo, which prints its argument with C escapes, and quit.
#include "vesk/console/builtin_commands.h"

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/escapes.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

namespace vesk {
namespace {

void echo_command(command_args text, int) {
  if (text != nullptr) {
    for (const char *p = text; *p != '\0';) {
      const char c = *p++;
      if (c != '\\') {
        printf_filtered("%c", c);
        continue;
      }
      // A backslash at the very end only protects the blanks before it.
      if (*p == '\0') return;
      const int decoded = parse_escape(nullptr, p);
      if (decoded >= 0) printf_filtered("%c", decoded);
    }
  }
  wrap_here("");
  vesk_flush(*vesk_stdout());
}

void quit_command(command_args args, int from_tty) {
  if (!quit_confirm()) error("Not confirmed.");
  query_if_trace_running(from_tty);
  quit_force(args, from_tty);
}

} // namespace

void register_echo_and_quit_commands() {
  add_com("echo", class_support, echo_command,
          "Print a constant string.  Give string as argument.\n"
          "C escape sequences may be used in the argument.\n"
          "No newline is added at the end of the argument;\n"
          "use \"\\n\" if you want a newline to be printed.\n"
          "Since leading and trailing whitespace are ignored in command arguments,\n"
          "if you want to print some you must use \"\\\" before leading whitespace\n"
          "to be printed or after trailing whitespace.");
  add_com("quit", class_support, quit_command,
          "Exit vesk.\n"
          "Usage: quit [EXPR]\n"
          "The optional expression EXPR, if present, is evaluated and the result\n"
          "used as VESK's exit code.  The default is zero.");
  add_com_alias("q", "quit", class_support, true);
}

} // namespace vesk
