// Handing a terminal between the debugger and a local program, on a pseudo-terminal that stands in for the
// debugger's standard input: whose modes are installed when, what is kept of the program's, and the move of a forked
// child to a terminal of its own.
#include "vesk/run/inferior_terminal.h"

#include "../support/console_fixture.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/child/child_target.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vesk {
namespace {

// Opens a pseudo-terminal pair and makes the slave the debugger's standard input in a fresh
// terminal state, with process 42 as the current inferior. Tests change modes on the slave as a
// program would, then look there for what the handover installed.
class inferior_terminal_test : public testing::console_test {
protected:
  inferior_terminal_test() {
    if (serial_interface_lookup("hardwire") == nullptr) _initialize_ser_hardwire();
    // O_NOCTTY, here and on the slave, keeps the pair from becoming the test process's controlling
    // terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(::grantpt(master_), 0);
    EXPECT_EQ(::unlockpt(master_), 0);
    slave_name_ = ::ptsname(master_);
    slave_ = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    set_echo(true);

    // The terminal state is global, so the earlier one is kept whole for the destructor to put
    // back.
    saved_ = std::move(inferior_terminal());
    inferior_terminal() = inferior_terminal_state{};
    inferior_terminal().stdin_fd = slave_;
    // Without job control nothing asks for the foreground group of a terminal the test process does not control.
    inferior_terminal().job_control = false;
    initialize_stdin_serial();

    if (current_program_space() == nullptr) initialize_progspace();
    // Inferiors left by an earlier test are reused; the destructor empties the list only if it was
    // made here.
    made_inferiors_ = inferior_list().empty();
    if (made_inferiors_) initialize_inferiors(*current_program_space());
    current_inferior()->pid = 42;
    init_thread_list();
    add_thread_silent(ptid_t{42, 1, 0});
    switch_to_thread(ptid_t{42, 1, 0});
  }
  ~inferior_terminal_test() override {
    switch_to_thread(null_ptid);
    init_thread_list();
    // The saved terminal data hangs on the inferior, which may outlive this test, so it is cleared
    // by hand.
    current_inferior()->registry_data.clear(*current_inferior());
    current_inferior()->pid = 0;
    if (made_inferiors_) {
      current_inferior() = nullptr;
      init_inferior_list();
    }
    // Must come before saved_ is moved back, which replaces the state that holds this serial.
    serial_un_fdopen(*inferior_terminal().stdin_serial);
    inferior_terminal() = std::move(saved_);
    ::close(slave_);
    ::close(master_);
  }

  // Echo stands for a side's whole set of modes: the constructor turns it on for the debugger, and
  // tests turn it off as the program. TCSANOW makes the change visible to the next echo().
  void set_echo(bool on) {
    termios t{};
    ASSERT_EQ(::tcgetattr(slave_, &t), 0);
    if (on)
      t.c_lflag |= ECHO;
    else
      t.c_lflag &= ~tcflag_t(ECHO);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &t), 0);
  }
  bool echo() {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave_, &t), 0);
    return (t.c_lflag & ECHO) != 0;
  }

  int master_ = -1, slave_ = -1;
  std::string slave_name_;
  inferior_terminal_state saved_;
  bool made_inferiors_ = false;
};

TEST_F(inferior_terminal_test, EachSideGetsBackTheModesItLastHad) {
  EXPECT_TRUE(vesk_has_a_terminal());
  terminal_init_inferior_with_pgrp(42);
  EXPECT_EQ(inferior_process_group(), 42);

  terminal_inferior();
  // The program turns echo off while it holds the terminal.
  set_echo(false);
  // Taking the terminal back keeps the program's modes, echo off, and installs the debugger's,
  // echo on. The next handover must bring echo off again.
  terminal_ours();
  EXPECT_TRUE(echo());
  terminal_inferior();
  EXPECT_FALSE(echo());
  // Handing over twice does nothing the second time.
  set_echo(true);
  terminal_inferior();
  // The program's saved modes have echo off, so installing them a second time would have undone
  // the change just made.
  EXPECT_TRUE(echo());
  terminal_ours();
  EXPECT_TRUE(echo());
  EXPECT_EQ(err.release(), "");
}

TEST_F(inferior_terminal_test, AProgramOnItsOwnTerminalNeverGetsTheDebuggers) {
  terminal_init_inferior_with_pgrp(42);
  // The name waits in the global state until new_tty_postfork moves it to the current inferior.
  // Nothing here opens the path, so it need not exist.
  new_tty_prefork("/dev/pts/elsewhere");
  new_tty_postfork();
  EXPECT_EQ(get_inflow_inferior_data(*current_inferior()).run_terminal, "/dev/pts/elsewhere");
  EXPECT_FALSE(inferior_terminal().inferior_thisrun_terminal);

  terminal_inferior();
  EXPECT_FALSE(inferior_terminal().terminal_is_ours);
  set_echo(false);
  // Taking the terminal back only marks it as the debugger's.
  terminal_ours();
  EXPECT_TRUE(inferior_terminal().terminal_is_ours);
  // Echo would be on again if the debugger's modes had been installed.
  EXPECT_FALSE(echo());
}

TEST_F(inferior_terminal_test, InfoTerminalShowsTheSavedState) {
  terminal_init_inferior_with_pgrp(42);
  // O_SYNC has no name in the listing, so it must show up as the hexadecimal remainder after the
  // named flags.
  get_inflow_inferior_data(*current_inferior()).tflags = O_RDWR | O_NONBLOCK | O_APPEND | O_SYNC;
  child_terminal_info(nullptr, 0);
  const std::string text = out.release();
  // The text from c_iflag on depends on the terminal's modes, so only what precedes it is compared
  // exactly.
  EXPECT_EQ(text.substr(0, text.find("c_iflag")),
            format("Inferior's terminal status (currently saved by VESK):\nFile descriptor flags = O_RDWR | "
                   "O_NONBLOCK | O_APPEND | 0x%x\nProcess group = 42\n",
                   unsigned(O_SYNC)));
  EXPECT_NE(text.find("c_cc: "), std::string::npos);

  inferior_terminal().interactive_mode = AUTO_BOOLEAN_FALSE;
  child_terminal_info(nullptr, 0);
  EXPECT_EQ(out.release(), "This VESK does not control a terminal.\n");
}

TEST_F(inferior_terminal_test, ACopyHasItsOwnModesAndTerminal) {
  inferior &other = *add_inferior_silent(77);
  terminal_init_inferior_with_pgrp(42);
  get_inflow_inferior_data(*current_inferior()).run_terminal = "/dev/pts/9";
  copy_terminal_info(other, *current_inferior());
  const terminal_info &copy = get_inflow_inferior_data(other);
  EXPECT_EQ(copy.run_terminal, "/dev/pts/9");
  EXPECT_EQ(copy.process_group, 42);
  ASSERT_TRUE(copy.ttystate);
  // A shared object would let the modes saved for one program replace the other's.
  EXPECT_NE(copy.ttystate.get(), get_inflow_inferior_data(*current_inferior()).ttystate.get());
  other.registry_data.clear(other);
  delete_inferior_silent(77);
}

TEST_F(inferior_terminal_test, ANativeTargetHandsTheTerminalOverThroughTheseOperations) {
  // With this target pushed, the target_terminal calls must have the same effect on echo as the
  // direct calls in the tests above.
  inf_child_target child;
  push_target(child);
  target_terminal_init();
  target_terminal_inferior();
  set_echo(false);
  target_terminal_ours();
  EXPECT_TRUE(echo());
  target_terminal_info(nullptr, 0);
  EXPECT_TRUE(out.release().starts_with("Inferior's terminal status (currently saved by VESK):\n"));
  // Taking the terminal back keeps the terminal's foreground group as the program's.
  EXPECT_EQ(inferior_process_group(), ::tcgetpgrp(slave_));
  (void)unpush_target(child);
}

TEST_F(inferior_terminal_test, TheInterruptKeyGoesToAProgramThatDoesNotShareTheTerminal) {
  // std::signal returns the handler it replaces, so each call below that sets SIG_DFL also shows
  // what was installed.
  auto *const before = std::signal(SIGINT, SIG_DFL);
  set_sigint_trap();
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
  clear_sigint_trap();

  current_inferior()->attach_flag = true;
  set_sigint_trap();
  auto *const passing = std::signal(SIGINT, SIG_DFL);
  EXPECT_NE(passing, SIG_DFL);
  // Looking at the handler removed it, so it is put back for clear_sigint_trap to undo.
  std::signal(SIGINT, passing);
  clear_sigint_trap();
  // Checks that the trap's end brought back SIG_DFL, and in the same call restores the handler
  // from before the test.
  EXPECT_EQ(std::signal(SIGINT, before), SIG_DFL);
  current_inferior()->attach_flag = false;
}

TEST_F(inferior_terminal_test, AForkedChildMovesToItsTerminal) {
  // The child is sent to the same slave, so what it writes to descriptor 1 can be read from the
  // master.
  new_tty_prefork(slave_name_.c_str());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The exit status tells the parent what failed: 3 for the process group, 2 for the write. _exit
  // keeps the child from running the test process's exit handlers.
  if (child == 0) {
    // With job control the child leads a process group of its own.
    inferior_terminal().job_control = true;
    if (vesk_setpgid() != 0 || ::getpgrp() != ::getpid()) ::_exit(3);
    new_tty();
    const char text[] = "on its own terminal";
    ::_exit(::write(1, text, sizeof text - 1) == ssize_t(sizeof text - 1) ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char buffer[64] = {};
  // The child has exited, so its text is already waiting. The parent's own open slave_ keeps the
  // terminal from counting as hung up.
  const ssize_t got = ::read(master_, buffer, sizeof buffer - 1);
  // A failed read gives -1, which the max turns into an empty string instead of a huge length.
  EXPECT_EQ(std::string(buffer, size_t(std::max<ssize_t>(got, 0))), "on its own terminal");

  new_tty_prefork("/nonexistent/tty");
  const pid_t failing = ::fork();
  ASSERT_GE(failing, 0);
  if (failing == 0) {
    ::close(2);
    // Must end the child with status 1 when the terminal cannot be opened; if it returned, the
    // exit with 0 below would fail the parent's check.
    new_tty();
    ::_exit(0);
  }
  ASSERT_EQ(::waitpid(failing, &status, 0), failing);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  // No new_tty_postfork took the pending name, so it is dropped here.
  new_tty_prefork(nullptr);
}

} // namespace
} // namespace vesk
