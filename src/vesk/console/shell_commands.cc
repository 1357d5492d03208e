// The shell, `!` and make. The child is a fork, not a vfork: it closes what the debugger opened and may report a
// failed exec through the debugger's own streams without touching the parent's memory.
#include "vesk/console/builtin_commands.h"

#include "vesk/commands/completion.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vesk {

void shell_escape(const char *command, int) {
  const char *from_environment = std::getenv("SHELL");
  const std::string shell = from_environment != nullptr ? from_environment : "/bin/sh";
  const size_t slash = shell.rfind('/');
  const std::string name = slash == std::string::npos ? shell : shell.substr(slash + 1);
  vesk_flush(*vesk_stdout());
  vesk_flush(*vesk_stderr());

  const pid_t pid = ::fork();
  if (pid < 0) error("Fork failed");
  if (pid == 0) {
    close_most_fds();
    if (command != nullptr)
      ::execl(shell.c_str(), name.c_str(), "-c", command, static_cast<char *>(nullptr));
    else
      ::execl(shell.c_str(), name.c_str(), static_cast<char *>(nullptr));
    fprintf_unfiltered(*vesk_stderr(), "Cannot execute %s: %s\n", shell, safe_strerror(errno));
    vesk_flush(*vesk_stderr());
    ::_exit(127);
  }
  // The shell's status is its own business; only the wait matters.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

namespace {

void shell_command(command_args args, int from_tty) { shell_escape(args, from_tty); }

void make_command(command_args args, int from_tty) {
  const std::string command = args != nullptr ? std::string("make ") + args : std::string("make");
  shell_escape(command.c_str(), from_tty);
}

} // namespace

void register_shell_commands() {
  cmd_list_element *c = add_com("shell", class_support, shell_command,
                                "Execute the rest of the line as a shell command.\n"
                                "With no arguments, run an inferior shell.");
  set_cmd_completer(c, filename_completer);
  add_com_alias("!", "shell", class_support, false);
  c = add_com("make", class_support, make_command, "Run the ``make'' program using the rest of the line as arguments.");
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
