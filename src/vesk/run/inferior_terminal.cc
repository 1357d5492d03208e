// Sharing the debugger's terminal with a program it runs as a local child process.

#include "vesk/run/inferior_terminal.h"

#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"
#include "vesk/target/target.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vesk {
namespace {

/// Made before the first inferior, whose slots are counted when it is made.
const registry_key<inferior, terminal_info> terminal_key;

/// A failed step of handing the terminal over is told, and the hand-over goes on.
void oopsy(int result, const char *what) {
  // Only -1 counts as failure. The text comes from errno, so call this straight after the step it
  // reports on, before another library call can change errno.
  if (result == -1)
    fprintf_unfiltered(*vesk_stderr(), "[%s failed in terminal_inferior: %s]\n", what, safe_strerror(errno));
}

/// The flags set twice, as the hand-over has always done.
void set_status_flags(int fd, int flags, bool report) {
  int result = ::fcntl(fd, F_SETFL, flags);
  result = ::fcntl(fd, F_SETFL, flags);
  if (report) oopsy(result, "fcntl F_SETFL");
}

void show_interactive_mode(ui_file &file, int, cmd_list_element *, std::string_view value) {
  // In auto mode the setting alone does not tell what applies, so the effective answer is printed
  // too. Asking for it runs the probe if none was made yet, and its answer is then cached.
  if (inferior_terminal().interactive_mode == AUTO_BOOLEAN_AUTO)
    fprintf_filtered(file, "Debugger's interactive mode is %s (currently %s).\n", value,
                     vesk_has_a_terminal() ? "on" : "off");
  else
    fprintf_filtered(file, "Debugger's interactive mode is %s.\n", value);
}

void term_info(command_args args, int from_tty) { target_terminal_info(args, from_tty); }

/// The interrupt key, while the program waits on a terminal of its own, goes to the program.
void pass_signal(int) { ::kill(inferior_ptid().pid, SIGINT); }

/// Moves the child to TERMINAL: descriptors 0, 1 and 2, and the controlling terminal.
void move_to_terminal(const std::string &terminal) {
  // Give up the debugger's controlling terminal first.
  if (const int tty = ::open("/dev/tty", O_RDWR); tty > 0) {
    // A background process that changes its terminal can be stopped by SIGTTOU, so the signal is
    // ignored just for the detaching ioctl and its former handler put back afterwards.
    auto *const osigttou = std::signal(SIGTTOU, SIG_IGN);
    ::ioctl(tty, TIOCNOTTY, 0);
    ::close(tty);
    std::signal(SIGTTOU, osigttou);
  }
  // O_NOCTTY keeps the open from acquiring a controlling terminal as a side effect; TIOCSCTTY
  // claims it explicitly below, once the descriptors are in place.
  const int tty = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
  // Without the terminal the child cannot go on. It leaves through _exit, which skips the exit
  // handlers and stdio flushing inherited from the debugger across the fork.
  if (tty == -1) {
    print_sys_errmsg(terminal, errno);
    ::_exit(1);
  }
  static const char *const dup_failures[] = {"dup'ing tty into fd 0", "dup'ing tty into fd 1", "dup'ing tty into fd 2"};
  // dup returns the lowest free descriptor, so closing fd and duplicating at once yields fd as
  // long as the lower ones are open; hence the ascending order. With tty 5, the loop fills 0, 1
  // and 2 in turn. With tty 0, the first round is skipped and only 1 and 2 are replaced.
  for (int fd = 0; fd < 3; ++fd) {
    if (tty == fd) continue;
    ::close(fd);
    if (::dup(tty) != fd) {
      print_sys_errmsg(dup_failures[fd], errno);
      ::_exit(1);
    }
  }
  if (::ioctl(0, TIOCSCTTY, 0) == -1) warning("VESK: Failed to set controlling terminal: %s", safe_strerror(errno));
  // A tty of 0 to 2 is itself one of the standard descriptors and has to stay open.
  if (tty > 2) ::close(tty);
}

} // namespace

// The state is allocated once and never freed, so it remains usable by code that runs during
// program exit.
inferior_terminal_state &inferior_terminal() {
  static auto *s = new inferior_terminal_state;
  return *s;
}

terminal_info &get_inflow_inferior_data(inferior &inf) { return inf.registry_data.emplace(terminal_key); }

bool vesk_has_a_terminal() {
  inferior_terminal_state &s = inferior_terminal();
  // "On" and "off" answer before the probe is reached, so a true result does not imply that the
  // debugger's own modes in s.ours were ever read.
  switch (s.interactive_mode) {
  case AUTO_BOOLEAN_TRUE: return true;
  case AUTO_BOOLEAN_FALSE: return false;
  case AUTO_BOOLEAN_AUTO: break;
  }
  // The probe also records the debugger's status flags, modes and foreground group, which
  // terminal_ours later restores. Probing while stdin_serial is still null caches false, so
  // initialize_stdin_serial has to come first.
  if (!s.has_a_terminal) {
    s.ours.tflags = ::fcntl(s.stdin_fd, F_GETFL, 0);
    s.has_a_terminal = false;
    if (s.stdin_serial != nullptr) {
      s.ours.ttystate = serial_get_tty_state(*s.stdin_serial);
      if (s.ours.ttystate) {
        s.has_a_terminal = true;
        s.ours.process_group = ::tcgetpgrp(s.stdin_fd);
      }
    }
  }
  return *s.has_a_terminal;
}

void initialize_stdin_serial() {
  inferior_terminal_state &s = inferior_terminal();
  s.stdin_serial = serial_fdopen(s.stdin_fd);
}

void terminal_init_inferior_with_pgrp(int pgrp) {
  inferior_terminal_state &s = inferior_terminal();
  terminal_info &info = get_inflow_inferior_data(*current_inferior());
  // Kept also without a terminal: the program is interrupted through its group.
  info.process_group = pgrp;
  if (!vesk_has_a_terminal()) return;
  // The program starts from a copy of the debugger's modes. Each record owns its state, so
  // replacing one later leaves the other intact.
  info.ttystate = s.ours.ttystate ? serial_copy_tty_state(*s.stdin_serial, *s.ours.ttystate) : nullptr;
  // So that the next hand-over installs them.
  s.terminal_is_ours = true;
}

// Taking the pid as the group id fits a child that leads its own process group, as vesk_setpgid
// arranges.
void terminal_init_inferior() { terminal_init_inferior_with_pgrp(inferior_ptid().pid); }

void terminal_inferior() {
  inferior_terminal_state &s = inferior_terminal();
  // Repeated calls do nothing until terminal_ours has taken the terminal back, so the saved signal
  // handlers are not overwritten by SIG_IGN.
  if (!s.terminal_is_ours) return;
  inferior &inf = *current_inferior();
  terminal_info &info = get_inflow_inferior_data(inf);
  if (vesk_has_a_terminal() && info.ttystate && !info.run_terminal) {
    // Flags and modes are installed before the foreground group changes: after tcsetpgrp the
    // debugger may be in the background, where setting modes raises SIGTTOU.
    set_status_flags(s.stdin_fd, info.tflags, true);
    oopsy(serial_set_tty_state(*s.stdin_serial, *info.ttystate), "setting tty state");
    // Without job control there is no foreground group to direct the keyboard signals, so the
    // debugger ignores interrupt and quit while the program runs and keeps its handlers for
    // terminal_ours.
    if (!s.job_control) {
      s.sigint_ours = std::signal(SIGINT, SIG_IGN);
      s.sigquit_ours = std::signal(SIGQUIT, SIG_IGN);
    } else {
      // An attached program may not share the terminal at all, so a refusal then means nothing.
      const int result = ::tcsetpgrp(s.stdin_fd, info.process_group);
      if (!inf.attach_flag) oopsy(result, "tcsetpgrp");
    }
  }
  // Cleared even when nothing was switched or a step failed, so that the next terminal_ours does
  // its work.
  s.terminal_is_ours = false;
}

void terminal_ours() {
  inferior_terminal_state &s = inferior_terminal();
  if (s.terminal_is_ours) return;
  s.terminal_is_ours = true;
  inferior &inf = *current_inferior();
  terminal_info &info = get_inflow_inferior_data(inf);
  // A program on its own terminal, or a debugger without one, has nothing to switch.
  if (info.run_terminal || !vesk_has_a_terminal()) return;
  using handler = inferior_terminal_state::handler;
  handler osigttou = nullptr;
  // Setting the group from the background raises it.
  if (s.job_control) osigttou = std::signal(SIGTTOU, SIG_IGN);
  // The program's modes are read before the debugger's replace them; the next terminal_inferior
  // reinstalls what is saved here.
  info.ttystate = serial_get_tty_state(*s.stdin_serial);
  // A started program may have put another group in the foreground, and that one must get the
  // terminal back. An attached program keeps the group it was given at set-up.
  if (!inf.attach_flag) info.process_group = ::tcgetpgrp(s.stdin_fd);
  // The debugger's modes, without flushing the input typed meanwhile.
  if (s.ours.ttystate && info.ttystate)
    (void)serial_noflush_set_tty_state(*s.stdin_serial, *s.ours.ttystate, *info.ttystate);
  if (s.job_control) {
    (void)::tcsetpgrp(s.stdin_fd, s.ours.process_group);
    // Restored only after tcsetpgrp, which could otherwise stop the debugger while it is still in
    // the background.
    std::signal(SIGTTOU, osigttou);
  } else {
    std::signal(SIGINT, s.sigint_ours);
    std::signal(SIGQUIT, s.sigquit_ours);
  }
  // Status flags belong to the open file description, which a forked program shares. If it set
  // O_NONBLOCK, the debugger would inherit that, so its flags are saved first and the debugger's
  // then put back.
  info.tflags = ::fcntl(s.stdin_fd, F_GETFL, 0);
  set_status_flags(s.stdin_fd, s.ours.tflags, false);
}

// Even for mere output the whole switch is made, foreground group included.
void terminal_ours_for_output() { terminal_ours(); }

void terminal_save_ours() {
  inferior_terminal_state &s = inferior_terminal();
  if (vesk_has_a_terminal()) s.ours.ttystate = serial_get_tty_state(*s.stdin_serial);
}

void child_terminal_info(const char *, int) {
  if (!vesk_has_a_terminal()) {
    printf_filtered("This VESK does not control a terminal.\n");
    return;
  }
  if (inferior_ptid() == null_ptid) return;
  const terminal_info &info = get_inflow_inferior_data(*current_inferior());
  printf_filtered("Inferior's terminal status (currently saved by VESK):\n");
  int flags = info.tflags;
  printf_filtered("File descriptor flags = ");
  // The access mode is a value under a mask, not separate bits, so it is compared and removed
  // first. O_RDWR with O_APPEND and O_NONBLOCK prints "O_RDWR | O_NONBLOCK | O_APPEND"; bits left
  // over after that appear in hexadecimal.
  switch (flags & O_ACCMODE) {
  case O_RDONLY: printf_filtered("O_RDONLY"); break;
  case O_WRONLY: printf_filtered("O_WRONLY"); break;
  case O_RDWR: printf_filtered("O_RDWR"); break;
  default: break;
  }
  flags &= ~O_ACCMODE;
  if (flags & O_NONBLOCK) printf_filtered(" | O_NONBLOCK");
  flags &= ~O_NONBLOCK;
  if (flags & O_APPEND) printf_filtered(" | O_APPEND");
  flags &= ~O_APPEND;
  if (flags) printf_filtered(" | 0x%x", unsigned(flags));
  printf_filtered("\n");
  printf_filtered("Process group = %d\n", info.process_group);
  inferior_terminal_state &s = inferior_terminal();
  if (info.ttystate) serial_print_tty_state(*s.stdin_serial, *info.ttystate, *vesk_stdout());
}

void copy_terminal_info(inferior &to, inferior &from) {
  terminal_info &destination = get_inflow_inferior_data(to);
  const terminal_info &source = get_inflow_inferior_data(from);
  destination.run_terminal = source.run_terminal;
  destination.process_group = source.process_group;
  destination.tflags = source.tflags;
  serial *stdin_serial = inferior_terminal().stdin_serial;
  // The modes have a single owner, so they are duplicated through the serial device; without one,
  // or without saved modes, the destination ends up with none.
  destination.ttystate =
      source.ttystate && stdin_serial ? serial_copy_tty_state(*stdin_serial, *source.ttystate) : nullptr;
}

int inferior_process_group() { return get_inflow_inferior_data(*current_inferior()).process_group; }

void new_tty_prefork(const char *name) {
  // A null name also clears any earlier one, so this run stays on the debugger's terminal.
  inferior_terminal().inferior_thisrun_terminal = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

void new_tty() {
  const auto &terminal = inferior_terminal().inferior_thisrun_terminal;
  if (terminal) move_to_terminal(*terminal);
}

void new_tty_postfork() {
  inferior_terminal_state &s = inferior_terminal();
  if (s.inferior_thisrun_terminal)
    get_inflow_inferior_data(*current_inferior()).run_terminal = *s.inferior_thisrun_terminal;
  // Forgotten once recorded, so that a later run does not pick up this terminal.
  s.inferior_thisrun_terminal.reset();
}

int create_tty_session() {
  inferior_terminal_state &s = inferior_terminal();
  if (!s.job_control || !s.inferior_thisrun_terminal) return 0;
  // setsid fails for a process group leader, so this belongs before vesk_setpgid. It also belongs
  // before new_tty, because only a session leader without a controlling terminal can claim one
  // there.
  const pid_t session = ::setsid();
  if (session == -1) warning("Failed to create new terminal session: setsid: %s", safe_strerror(errno));
  return int(session);
}

int vesk_setpgid() {
  if (!inferior_terminal().job_control) return 0;
  // Makes the caller the leader of a group numbered by its own pid. The result is 0 on success, as
  // it is without job control, and -1 on failure.
  return ::setpgid(0, ::getpid());
}

void set_sigint_trap() {
  inferior_terminal_state &s = inferior_terminal();
  inferior &inf = *current_inferior();
  if (inf.attach_flag || get_inflow_inferior_data(inf).run_terminal) {
    // Pair this with clear_sigint_trap: a second call in between would save pass_signal itself as
    // the handler to restore.
    s.osig = std::signal(SIGINT, pass_signal);
    s.osig_set = true;
  } else {
    s.osig_set = false;
  }
}

void clear_sigint_trap() {
  inferior_terminal_state &s = inferior_terminal();
  if (s.osig_set) {
    std::signal(SIGINT, s.osig);
    s.osig_set = false;
  }
}

void _initialize_inferior_terminal() {
  inferior_terminal_state &s = inferior_terminal();
  command_tables &t = tables();
  add_info("terminal", term_info, "Print inferior's saved terminal status.");
  add_setshow_auto_boolean_cmd(
      "interactive-mode", class_support, &s.interactive_mode, "Set whether VESK's standard input is a terminal.",
      "Show whether VESK's standard input is a terminal.",
      "If on, VESK assumes that standard input is a terminal.  In practice, it\nmeans that VESK should wait for the "
      "user to answer queries associated to\ncommands entered at the command prompt.  If off, VESK assumes that "
      "standard\ninput is not a terminal, and uses the default answer to all queries.\nIf auto (the default), "
      "determine which mode to use based on the standard\ninput settings.",
      {}, show_interactive_mode, t.setlist, t.showlist);
  // The inferior's saved terminal goes with its process.
  observers().inferior_exit.attach([](inferior *inf) {
    // Later use of this inferior's record starts empty again, with process group 0 and no terminal
    // of its own.
    if (inf != nullptr) inf->registry_data.reset(terminal_key);
  });
  // The command loop asks here whether commands come from a terminal.
  top_level().has_a_terminal = vesk_has_a_terminal;
  // Replaces the default of true; a result of 0 or -1 selects ignoring the keyboard signals
  // instead of switching groups.
  s.job_control = ::sysconf(_SC_JOB_CONTROL) > 0;
  initialize_stdin_serial();
}

} // namespace vesk
