// Catchpoints on a target of the test's own that reports forks, execs, system calls and library loads: what the
// target is asked to watch, which events stop, how each stop and each catchpoint is shown, and the signal and
// system-call counts that follow insertion and removal.
#include "vesk/breakpoints/catchpoints.h"

#include "stopped_process_fixture.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/frame_initialise.h"
#include "vesk/frames/frame_services.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/infrun.h"
#include "vesk/run/infrun_engine.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/observers.h"
#include "vesk/symbols/program_space.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_services.h"

#include "vesk/target/xml_syscall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vesk {
namespace {

/// A layer over the process that records what the catchpoints ask of it and answers as told.
class event_target final : public target_ops {
public:
  std::string_view shortname() const override { return "events"; }
  std::string_view longname() const override { return "events"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return thread_stratum; }

  int insert_fork_catchpoint(int pid) override { return note("insert fork", pid); }
  int remove_fork_catchpoint(int pid) override { return note("remove fork", pid); }
  int insert_vfork_catchpoint(int pid) override { return note("insert vfork", pid); }
  int remove_vfork_catchpoint(int pid) override { return note("remove vfork", pid); }
  int insert_exec_catchpoint(int pid) override { return note("insert exec", pid); }
  int remove_exec_catchpoint(int pid) override { return note("remove exec", pid); }
  // Records one line per request. The table is indexed by system call number and holds how many
  // catchpoints want that call, so catching 4 and 5 once each gives [0 0 0 0 1 1].
  int set_syscall_catchpoint(int pid, int needed, int any_count, std::span<const int> table) override {
    std::string text = format("syscalls %d needed=%d any=%d [", pid, needed, any_count);
    // The table keeps the length the highest number caught in this program ever needed; the zeros past the
    // highest one caught now say nothing.
    while (!table.empty() && table.back() == 0) table = table.first(table.size() - 1);
    for (size_t i = 0; i < table.size(); ++i) text += format("%s%d", i ? " " : "", table[i]);
    calls.push_back(text + "]");
    return answer;
  }

  std::vector<std::string> calls;
  /// 0 when the target can catch the event, 1 when it cannot.
  int answer = 0;

private:
  // Common path of the fork, vfork and exec requests: log the call with its process, then give the
  // answer the test has set. Calls are logged even when the answer is a refusal.
  int note(const char *what, int pid) {
    calls.push_back(format("%s %d", what, pid));
    return answer;
  }
};

// Its presence is what matters: without such a function the architecture counts as not supporting
// system call catchpoints. The number returned plays no part, as the tests put the number in the
// wait status.
LONGEST syscall_number_of_thread(veskarch *, ptid_t) { return 0; }

class catchpoints : public testing::stopped_frame_test {
protected:
  catchpoints() : stopped_frame_test(0x10) {
    // A static local is initialised once per program run, so the commands and languages are
    // registered for the first test only, while the lines after it run for every test.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_parse();
      _initialize_c_language();
      _initialize_catchpoints();
      _initialize_signal_catchpoints();
      _initialize_exception_catchpoints();
      return true;
    }();
    set_language(language_c);
    push_target(events_);
    // Numbering restarts, so the texts expected by each test can begin at Catchpoint 1.
    set_breakpoint_count(0);
    // With this mode on, making a catchpoint asks the target at once, with no need to resume the
    // process. The tests rely on it when they read events_.calls straight after a command.
    breakpoint_state().always_inserted_mode = AUTO_BOOLEAN_TRUE;
  }
  ~catchpoints() override {
    // Lifted while the layer that planted them is still there.
    auto doomed = std::move(all_breakpoints());
    all_breakpoints().clear();
    // The chain is empty by now, so this rebuild lifts whatever is still planted. The doomed
    // breakpoints live until the destructor's end, after their locations have been released.
    update_global_location_list(false);
    unpush_target(events_);
    // current_uiout points at report_, a member of this object, so it has to be put back before
    // the members are destroyed.
    current_uiout() = saved_uiout_;
    set_veskarch_get_syscall_number(sparc(), nullptr);
  }

  /// The output of a command, its error included.
  std::string run(const char *command) {
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { execute_command(command, 0); }))
      return out.release() + caught->message;
    return out.release();
  }
  std::string listing() {
    (void)breakpoint_1(nullptr, false, {});
    return out.release();
  }
  void remove(int number) { delete_breakpoint(get_breakpoint(number)); }
  /// The report of a stop with status WS: whether it stops, and what it prints.
  std::pair<bool, std::string> stop_with(const target_waitstatus &ws) {
    last_wait().ptid = stopped;
    last_wait().status = ws;
    bpstat chain = bpstat_stop_status(current_program_space()->aspace, code, stopped, ws);
    const bool stops = bpstat_causes_stop(chain.get());
    if (stops) (void)bpstat_print(chain.get(), ws.kind);
    breakpoint_auto_delete(chain.get());
    return {stops, out.release()};
  }
  static target_waitstatus status(target_waitkind kind) {
    target_waitstatus ws;
    ws.kind = kind;
    return ws;
  }

  event_target events_;
  cli_ui_out report_{out};
  // Members are initialised in the order declared, so report_ exists before the exchange installs
  // it and hands back the previous one.
  ui_out *const saved_uiout_ = std::exchange(current_uiout(), &report_);
};

TEST_F(catchpoints, EventCatchpointsAskTheTargetAndReportWhatItSaw) {
  EXPECT_EQ(run("catch fork"), "Catchpoint 1 (fork)\n");
  EXPECT_EQ(run("tcatch vfork"), "Catchpoint 2 (vfork)\n");
  EXPECT_EQ(run("catch exec"), "Catchpoint 3 (exec)\n");
  // Each command reached the target as it was given, and 42 is the process the fixture stands on.
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"insert fork 42", "insert vfork 42", "insert exec 42"}));

  target_waitstatus forked = status(TARGET_WAITKIND_FORKED);
  forked.related_pid = ptid_t{43, 1, 0};
  EXPECT_EQ(stop_with(forked), std::make_pair(true, std::string("\nCatchpoint 1 (forked process 43), ")));
  target_waitstatus vforked = status(TARGET_WAITKIND_VFORKED);
  vforked.related_pid = ptid_t{44, 1, 0};
  // The temporary catchpoint goes once it was hit.
  EXPECT_EQ(stop_with(vforked), std::make_pair(true, std::string("\nTemporary catchpoint 2 (vforked process 44), ")));
  EXPECT_EQ(get_breakpoint(2), nullptr);
  target_waitstatus execd = status(TARGET_WAITKIND_EXECD);
  execd.execd_pathname = "/bin/true";
  EXPECT_EQ(stop_with(execd), std::make_pair(true, std::string("\nCatchpoint 3 (exec'd /bin/true), ")));
  // None of the remaining catchpoints is interested in a system call, so the event passes without
  // a stop.
  EXPECT_FALSE(stop_with(status(TARGET_WAITKIND_SYSCALL_ENTRY)).first);

  // The listing keeps what the last hit saw: process 43 and the program path. Number 2 is missing
  // because the temporary catchpoint was deleted after its stop, which is also why only two
  // removals are expected below.
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       catchpoint     keep y              fork, process 43 \n"
                       "\tcatchpoint already hit 1 time\n"
                       "3       catchpoint     keep y              exec, program \"/bin/true\" \n"
                       "\tcatchpoint already hit 1 time\n");
  events_.calls.clear();
  remove(1);
  remove(3);
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"remove fork 42", "remove exec 42"}));
}

TEST_F(catchpoints, ATargetThatCannotCatchTheEventDisablesTheCatchpoint) {
  events_.answer = 1;
  // Front ends learn of the change: the catchpoint is announced as modified once it is disabled.
  std::vector<int> disabled_when_announced;
  // The sign encodes the state at the time of the announcement: the number itself if already
  // disabled, its negative if not. Expecting just 1 demands a single announcement, made after the
  // change.
  auto token = observers().breakpoint_modified.attach(
      [&](breakpoint *b) { disabled_when_announced.push_back(b->enable == bp_disabled ? b->number : -b->number); });
  EXPECT_EQ(run("catch fork"), "Catchpoint 1 (fork)\n");
  // The lambda refers to a local vector and the observers are global, so it must be detached
  // before the test returns.
  observers().breakpoint_modified.detach(token);
  EXPECT_NE(err.release().find("Error inserting catchpoint 1: Your system does not support this type\nof catchpoint."),
            std::string::npos);
  EXPECT_EQ(get_breakpoint(1)->enable, bp_disabled);
  EXPECT_EQ(disabled_when_announced, std::vector<int>{1});
}

TEST_F(catchpoints, ConditionsAreReadWhenTheCatchpointIsMadeAndDecideItsStops) {
  // The word if with nothing after it is not accepted as an empty condition, and a broken
  // expression is refused too. These fail before the catchpoint joins the chain, so the next one
  // made still gets number 1.
  EXPECT_EQ(run("catch fork if"), "Junk at end of arguments.");
  EXPECT_EQ(run("catch exec junk"), "Junk at end of arguments.");
  EXPECT_EQ(run("catch fork if 1 +"), "A syntax error in expression, near `'.");
  EXPECT_TRUE(all_breakpoints().empty());
  // The condition is false on each evaluation, so the fork event matches the catchpoint but does
  // not stop.
  EXPECT_EQ(run("catch fork if 0"), "Catchpoint 1 (fork)\n");
  EXPECT_FALSE(stop_with(status(TARGET_WAITKIND_FORKED)).first);
}

TEST_F(catchpoints, SyscallCountsFollowInsertionAndTheTargetIsToldEachChange) {
  // Tried before the architecture has a function to find the call number, which is why it is
  // refused here and accepted after the next line.
  EXPECT_EQ(run("catch syscall"), "The feature 'catch syscall' is not supported on this architecture yet.");
  set_veskarch_get_syscall_number(sparc(), syscall_number_of_thread);
  EXPECT_EQ(run("catch syscall 4 0x5"), "Catchpoint 1 (syscalls 4 5)\n");
  EXPECT_EQ(run("catch syscall 4"), "Catchpoint 2 (syscall 4)\n");
  EXPECT_EQ(run("catch syscall"), "Catchpoint 3 (any syscall)\n");
  // A negative number, one that does not fit an int and 65536 are refused as unknown. Since the
  // table is indexed by number, its size follows the largest accepted one. None of these reaches
  // the target.
  for (const char *refused : {"catch syscall -1", "catch syscall 99999999999", "catch syscall 65536"})
    EXPECT_EQ(run(refused).substr(0, 23), "Unknown syscall number ") << refused;
  EXPECT_EQ(run("catch syscall nosuchcall"), "Unknown syscall name 'nosuchcall'.");
  // The second catchpoint raises the count of call 4 from 1 to 2. The third wants any call, so it
  // raises the separate any count and leaves the table as it was.
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"syscalls 42 needed=1 any=0 [0 0 0 0 1 1]",
                                                     "syscalls 42 needed=1 any=0 [0 0 0 0 2 1]",
                                                     "syscalls 42 needed=1 any=1 [0 0 0 0 2 1]"}));
  EXPECT_TRUE(catch_syscall_enabled());
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       catchpoint     keep y              syscalls \"4, 5\" \n"
                       "2       catchpoint     keep y              syscall \"4\" \n"
                       "3       catchpoint     keep y              syscall \"<any syscall>\" \n");

  target_waitstatus entry = status(TARGET_WAITKIND_SYSCALL_ENTRY);
  entry.syscall_number = 5;
  // The report names the first catchpoint that explains the stop; both were hit.
  EXPECT_EQ(stop_with(entry).second, "\nCatchpoint 1 (call to syscall 5), ");
  // Call 5 is wanted by catchpoint 1 and by the one for any call, so both count a hit although one
  // is named. Catchpoint 2 wants only call 4 and stays at 0.
  EXPECT_EQ(get_breakpoint(3)->hit_count, 1);
  EXPECT_EQ(get_breakpoint(2)->hit_count, 0);
  remove(3);
  // Once the catchpoint for any call is gone, only listed numbers are caught, and 6 is not among
  // them.
  EXPECT_FALSE(catching_syscall_number(6));
  target_waitstatus back = status(TARGET_WAITKIND_SYSCALL_RETURN);
  back.syscall_number = 4;
  EXPECT_EQ(stop_with(back).second, "\nCatchpoint 1 (returned from syscall 4), ");
  EXPECT_EQ(get_breakpoint(2)->hit_count, 1);
  // Number 4 stays caught until both of its catchpoints are gone.
  events_.calls.clear();
  remove(1);
  EXPECT_TRUE(catching_syscall_number(4));
  remove(2);
  EXPECT_FALSE(catching_syscall_number(4));
  EXPECT_FALSE(catch_syscall_enabled());
  // Removing catchpoint 1 takes call 4 from 2 to 1 and call 5 to 0, which the recorder trims.
  // Removing catchpoint 2 leaves nothing to catch, so needed becomes 0.
  EXPECT_EQ(events_.calls,
            (std::vector<std::string>{"syscalls 42 needed=1 any=0 [0 0 0 0 1]", "syscalls 42 needed=0 any=0 []"}));
}

TEST_F(catchpoints, SyscallNamesComeFromTheArchitecturesTable) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("catch-syscalls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::ofstream(root / "calls.xml") << R"(<?xml version="1.0"?>
<syscalls_info>
  <syscall name="read" number="3"/>
  <syscall name="write" number="4"/>
</syscalls_info>)";
  // The lambda holds root by reference, so it has to be replaced before the test returns, as is
  // done at the end.
  syscall_data_directory() = [&] { return root.string(); };
  set_xml_syscall_file_name("calls.xml");
  set_veskarch_get_syscall_number(sparc(), syscall_number_of_thread);

  // Names and numbers may be mixed and keep the order typed. Number 3 is found in the table and
  // shown as read, while 7 has no entry and stays a number.
  EXPECT_EQ(run("catch syscall write 3 7"), "Catchpoint 1 (syscalls 'write' [4] 'read' [3] 7)\n");
  EXPECT_EQ(run("catch syscall nosuchcall"), "Unknown syscall name 'nosuchcall'.");
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       catchpoint     keep y              syscalls \"write, read, 7\" \n");
  const char *line = "catch syscall wr";
  EXPECT_EQ(complete_line("wr", line, int(std::strlen(line))), std::vector<std::string>{"write"});
  target_waitstatus entry = status(TARGET_WAITKIND_SYSCALL_ENTRY);
  entry.syscall_number = 4;
  EXPECT_EQ(stop_with(entry).second, "\nCatchpoint 1 (call to syscall write), ");
  string_file saved;
  // The saved command uses names where the table has them, and gives back a line that can be typed
  // again.
  get_breakpoint(1)->print_recreate(saved);
  EXPECT_EQ(saved.release(), "catch syscall write read 7\n");

  set_xml_syscall_file_name(nullptr);
  syscall_data_directory() = [] { return std::string(); };
  syscall forget;
  get_syscall_by_number(0, forget);
  syscall_data_directory() = {};
  std::filesystem::remove_all(root);
  (void)err.release();
}

TEST_F(catchpoints, SignalCatchpointsCountTheSignalsTheyCatch) {
  const auto count = [](vesk_signal s) { return signal_catch_counts()[size_t(s)]; };
  EXPECT_EQ(run("catch signal SIGUSR1 all"), "'all' cannot be caught with other signals");
  EXPECT_EQ(run("catch signal all SIGUSR1"), "'all' cannot be caught with other signals");
  EXPECT_EQ(run("catch signal SIGNOPE"), "Unknown signal name 'SIGNOPE'.");
  // A number too large for an int is not taken for what its truncation gives.
  EXPECT_EQ(run("catch signal 4294967297").substr(0, 34), "Only signals 1-15 are valid as num");
  EXPECT_TRUE(all_breakpoints().empty());

  // Without arguments the catchpoint takes the standard signals, which leave out SIGTRAP and
  // SIGINT because the debugger uses them itself. Their counts therefore stay 0 until a catchpoint
  // for all signals is made.
  EXPECT_EQ(run("catch signal"), "Catchpoint 1 (standard signals)\n");
  EXPECT_EQ(count(VESK_SIGNAL_SEGV), 1u);
  EXPECT_EQ(count(VESK_SIGNAL_TRAP), 0u);
  EXPECT_EQ(count(VESK_SIGNAL_INT), 0u);
  EXPECT_EQ(run("catch signal all"), "Catchpoint 2 (any signal)\n");
  EXPECT_EQ(count(VESK_SIGNAL_TRAP), 1u);
  EXPECT_EQ(run("tcatch signal SIGSEGV 14"), "Catchpoint 3 (signals SIGSEGV SIGALRM)\n");
  // SIGSEGV is now counted by the standard, the any and the named catchpoint, making 3. SIGALRM
  // reaches 3 the same way, as the number 14 stands for it.
  EXPECT_EQ(count(VESK_SIGNAL_SEGV), 3u);
  EXPECT_EQ(count(VESK_SIGNAL_ALRM), 3u);

  target_waitstatus segv = status(TARGET_WAITKIND_STOPPED);
  segv.sig = VESK_SIGNAL_SEGV;
  // All three catchpoints match, and the report names the first. The temporary one is deleted
  // after this stop, which brings the count for SIGSEGV down to 2 below.
  EXPECT_EQ(stop_with(segv).second, "\nCatchpoint 1 (signal SIGSEGV), ");
  target_waitstatus trap = status(TARGET_WAITKIND_STOPPED);
  trap.sig = VESK_SIGNAL_TRAP;
  // Only the catchpoint of every signal takes the debugger's own.
  EXPECT_EQ(stop_with(trap).second, "\nCatchpoint 2 (signal SIGTRAP), ");
  EXPECT_EQ(get_breakpoint(1)->hit_count, 1);
  // The temporary one went, and its signals are no longer counted for it.
  EXPECT_EQ(count(VESK_SIGNAL_SEGV), 2u);
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       catchpoint     keep y              signal \"<standard signals>\" \n"
                       "\tcatchpoint already hit 1 time\n"
                       "2       catchpoint     keep y              signal \"<any signal>\" \n"
                       "\tcatchpoint already hit 2 times\n");
  remove(1);
  remove(2);
  // Each removal must undo exactly what its insertion added, or a signal would go on being treated
  // as caught with no catchpoint left.
  for (int s = 0; s < VESK_SIGNAL_LAST; ++s) EXPECT_EQ(signal_catch_counts()[size_t(s)], 0u) << s;
}

TEST_F(catchpoints, LibraryCatchpointsStopOnlyForTheLibrariesTheirPatternMatches) {
  // The pattern is compiled while the command is read, so a bad one is refused at once and uses up
  // no number.
  EXPECT_EQ(run("catch load lib["), "Invalid regexp (Invalid regular expression): lib[");
  EXPECT_EQ(run("catch load"), "Catchpoint 1 (load)\n");
  EXPECT_EQ(run("tcatch unload libm"), "Catchpoint 2 (unload)\n");
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       catchpoint     keep y              load of library\n"
                       "2       catchpoint     del  y              unload of library matching libm\n");

  program_space &space = *current_program_space();
  const target_waitstatus loaded = status(TARGET_WAITKIND_LOADED);
  // A load event that added no library does not stop.
  EXPECT_FALSE(stop_with(loaded).first);
  so_list libc;
  libc.so_name = "/lib/libc.so";
  space.added_solibs = {&libc};
  EXPECT_EQ(stop_with(loaded), std::make_pair(true, std::string("\nCatchpoint 1\n  Inferior loaded /lib/libc.so\n")));
  space.added_solibs.clear();
  space.deleted_solibs = {"/lib/libc.so"};
  // The unloaded library does not match libm, and catchpoint 1 looks only at loads, so neither
  // stops.
  EXPECT_FALSE(stop_with(loaded).first);
  space.deleted_solibs = {"/lib/libm.so"};
  EXPECT_EQ(stop_with(loaded).second, "\nTemporary catchpoint 2\n  Inferior unloaded /lib/libm.so\n");
  space.deleted_solibs.clear();
}

TEST_F(catchpoints, AdaSupportGetsAnOrdinaryBreakpointAtItsPlace) {
  symtab_and_line sal;
  sal.pspace = current_program_space();
  sal.pc = code + 4;
  bkpt_breakpoint b;
  // The two flags ask for a temporary breakpoint that starts disabled, which gives disp_del and
  // bp_disabled below. The object is a local that never joins the chain, so nothing is planted and
  // it has no number to clean up.
  init_ada_exception_breakpoint(b, sparc(), sal, "__gnat_debug_raise_exception", true, false, 0);
  EXPECT_EQ(b.type, bp_breakpoint);
  ASSERT_EQ(b.loc.size(), 1u);
  EXPECT_EQ(b.loc[0]->address, code + 4);
  EXPECT_EQ(b.disposition, disp_del);
  EXPECT_EQ(b.enable, bp_disabled);
  EXPECT_EQ(b.language, language_ada);
  EXPECT_EQ(b.addr_string, "__gnat_debug_raise_exception");
}

TEST_F(catchpoints, ExceptionCatchpointsWaitForTheRunTimeAndAreSavedWithoutTheirPattern) {
  EXPECT_EQ(run("catch throw ["), "invalid type-matching regexp: Invalid regular expression");
  EXPECT_EQ(run("catch throw if"), "Junk at end of arguments.");
  EXPECT_EQ(run("catch throw"), "Catchpoint 1 (throw)\n");
  // The pattern ends before the condition, and the extra space between them is dropped, so the
  // listing shows std::.*error and the condition 1 separately.
  EXPECT_EQ(run("tcatch catch std::.*error  if 1"), "Temporary catchpoint 2 (catch)\n");
  EXPECT_EQ(run("catch rethrow"), "Catchpoint 3 (rethrow)\n");
  // No C++ run time is loaded in the process, so the catchpoints have no address yet and are shown
  // as pending.
  EXPECT_EQ(listing(), "Num     Type           Disp Enb Address    What\n"
                       "1       breakpoint     keep y   <PENDING>  exception throw\n"
                       "2       breakpoint     del  y   <PENDING>  exception catch\n"
                       "\tmatching: std::.*error\n"
                       "\tstop only if 1\n"
                       "3       breakpoint     keep y   <PENDING>  exception rethrow\n");
  // The variable has a value only at a stop made by one of these catchpoints, so elsewhere reading
  // it is an error rather than an empty value.
  const auto caught = catch_exception(RETURN_MASK_ALL, [] { (void)parse_and_eval("$_exception"); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "not stopped at a C++ exception catchpoint");
}

} // namespace
} // namespace vesk
