// The remote stub as the debugger's process layer: the "remote" and "extended-remote" targets, the connection's
// start-up dialogue with the stub and its end by close, mourn, disconnect, detach or kill; resuming, interrupting
// and waiting for the program; and what only an extended stub does: run, attach, kill and mourn while the
// connection stays.
#pragma once

#include "vesk/target/target.h"

namespace vesk {

struct remote_notif_state;

/// "target remote": its operations are the packets of the remote protocol.
class remote_target : public target_ops {
public:
  std::string_view shortname() const override { return "remote"; }
  std::string_view longname() const override { return "Remote serial target in vesk-specific protocol"; }
  std::string_view doc() const override;
  strata stratum() const override { return process_stratum; }

  void open(const char *args, int from_tty) override;
  void close() override;
  bool has_all_memory() override { return default_child_has_all_memory(); }
  bool has_memory() override { return default_child_has_memory(); }
  bool has_stack() override { return default_child_has_stack(); }
  bool has_registers() override { return default_child_has_registers(); }
  bool has_execution(ptid_t ptid) override { return default_child_has_execution(ptid); }
  /// The stub resumes only the threads it is told to, so the scheduler can be locked.
  int has_thread_control() override { return tc_schedlock; }
  bool provides_rcmd() const override { return true; }

  void detach(const char *args, int from_tty) override;
  void disconnect(const char *args, int from_tty) override;
  void resume(ptid_t ptid, int step, vesk_signal signal) override;
  ptid_t wait(ptid_t ptid, target_waitstatus &status, int options) override;
  void fetch_registers(regcache &cache, int regno) override;
  void store_registers(regcache &cache, int regno) override;
  void prepare_to_store(regcache &cache) override;
  void files_info() override;
  int insert_breakpoint(veskarch &arch, bp_target_info &info) override;
  int remove_breakpoint(veskarch &arch, bp_target_info &info) override;
  int can_use_hw_breakpoint(int type, int count, int other_type) override;
  int insert_hw_breakpoint(veskarch &arch, bp_target_info &info) override;
  int remove_hw_breakpoint(veskarch &arch, bp_target_info &info) override;
  int remove_watchpoint(CORE_ADDR address, int length, int type, expression *condition) override;
  int insert_watchpoint(CORE_ADDR address, int length, int type, expression *condition) override;
  int stopped_by_watchpoint() override;
  int stopped_data_address(CORE_ADDR &address) override;
  int watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) override;
  int region_ok_for_hw_watchpoint(CORE_ADDR address, int length) override;
  void terminal_inferior() override;
  void terminal_ours() override;
  void kill() override;
  void load(const char *args, int from_tty) override;
  void mourn_inferior() override;
  void pass_signals(std::span<const unsigned char> signals) override;
  void program_signals(std::span<const unsigned char> signals) override;
  int thread_alive(ptid_t ptid) override;
  void find_new_threads() override;
  std::string pid_to_str(ptid_t ptid) override;
  std::optional<std::string> extra_thread_info(thread_info &thread) override;
  void stop(ptid_t ptid) override;
  void rcmd(const char *command, ui_file &output) override;
  void log_command(std::string_view command) override;
  int can_async_p() override;
  int is_async_p() override;
  void async(bool enable) override;
  int supports_non_stop() override { return 1; }
  CORE_ADDR get_thread_local_address(ptid_t ptid, CORE_ADDR load_module, CORE_ADDR offset) override;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
  std::vector<mem_region> memory_map() override;
  void flash_erase(ULONGEST address, LONGEST length) override;
  void flash_done() override;
  const target_desc *read_description() override;
  ptid_t get_ada_task_ptid(long lwp, long thread) override;
  int search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                    CORE_ADDR &found) override;
  int can_execute_reverse() override;
  int supports_multi_process() override;
  int supports_disable_randomization() override { return 0; }
  int supports_enable_disable_tracepoint() override;
  int supports_string_tracing() override;
  int supports_evaluation_of_breakpoint_conditions() override;
  int can_run_breakpoint_commands() override;
  int fileio_open(const char *filename, int flags, int mode, int &target_errno) override;
  int fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) override;
  int fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) override;
  int fileio_close(int fd, int &target_errno) override;
  int fileio_unlink(const char *filename, int &target_errno) override;
  std::optional<std::string> fileio_readlink(const char *filename, int &target_errno) override;
  int core_of_thread(ptid_t ptid) override;
  int verify_memory(const uint8_t *data, CORE_ADDR address, ULONGEST size) override;
  int get_tib_address(ptid_t ptid, CORE_ADDR &address) override;
  void set_permissions() override;
  int use_agent(int use) override;
  int can_use_agent() override;
  int augmented_libraries_svr4_read() override;
  int supports_btrace() override;
  btrace_target_info *enable_btrace(ptid_t ptid) override;
  void disable_btrace(btrace_target_info *info) override;
  void teardown_btrace(btrace_target_info *info) override;
  int read_btrace(std::vector<btrace_block> &blocks, btrace_target_info *info, int type) override;
  // Tracepoint definitions and the trace state variables sent before and during a run.
  void trace_init() override;
  int can_download_tracepoint() override;
  void download_tracepoint(bp_location &location) override;
  void download_trace_state_variable(trace_state_variable &variable) override;
  void enable_tracepoint(bp_location &location) override;
  void disable_tracepoint(bp_location &location) override;
  void trace_set_readonly_regions() override;
  // Trace runs, trace frames and the data they collected.
  void trace_start() override;
  void trace_stop() override;
  int get_trace_status(trace_status &status) override;
  void get_tracepoint_status(breakpoint *tracepoint, uploaded_tp *uploaded) override;
  int trace_find(int type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) override;
  int get_trace_state_variable_value(int number, LONGEST &value) override;
  int save_trace_data(const char *filename) override;
  int upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) override;
  int upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) override;
  LONGEST get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) override;
  void set_disconnected_tracing(int value) override;
  void set_circular_trace_buffer(int value) override;
  void set_trace_buffer_size(LONGEST size) override;
  int set_trace_notes(const char *user, const char *notes, const char *stop_notes) override;
  int static_tracepoint_marker_at(CORE_ADDR address, static_tracepoint_marker &marker) override;
  void static_tracepoint_markers_by_strid(const char *id, std::vector<static_tracepoint_marker> &markers) override;
  std::shared_ptr<struct traceframe_info> traceframe_info() override;

protected:
  /// The open of both targets.
  void open_1(const char *name, int from_tty, bool extended_p);
  void detach_1(const char *args, int from_tty, bool extended);
};

/// "target extended-remote": a stub that runs and attaches programs and stays connected when they end.
class extended_remote_target final : public remote_target {
public:
  std::string_view shortname() const override { return "extended-remote"; }
  std::string_view longname() const override { return "Extended remote serial target in vesk-specific protocol"; }
  std::string_view doc() const override;
  bool provides_create_inferior() const override { return true; }
  bool provides_attach() const override { return true; }

  void open(const char *args, int from_tty) override;
  void create_inferior(const char *exec_file, const std::string &args, const std::vector<std::string> &environment,
                       int from_tty) override;
  void mourn_inferior() override;
  void detach(const char *args, int from_tty) override;
  void attach(const char *args, int from_tty) override;
  void kill() override;
  int supports_disable_randomization() override;
  /// Only a connected stub can start programs: unconnected, "run" is refused as having no target that can.
  int can_run() override;
};

// The connection's life, shared by both targets.
/// The "qOffsets" exchange: relocates the symbol file by the offsets the stub reports.
void get_offsets();
/// Answers the stub's "qSymbol" questions from the minimal symbols.
void remote_check_symbols();
/// Makes the thread that the stop reply WAIT_STATUS names, or that "qC" reports, the current one.
void add_current_inferior_and_thread(std::string_view wait_status);
/// The program record of PID, added or taken over; ATTACHED -1 asks the stub.
inferior *remote_add_inferior(bool fake_pid_p, int pid, int attached);
/// The thread "qC" names, or OLDPID when the reply names none.
ptid_t remote_current_thread(ptid_t oldpid);
/// The definitions that a tracing stub held when the connection opened, as it sent them.
const std::vector<std::string> &remote_uploaded_tracepoints();
const std::vector<std::string> &remote_uploaded_trace_state_variables();
/// The notifications of the open connection; null when none is open.
remote_notif_state *remote_notif();

// Execution control.
/// Sends "vCont?" and learns which actions the stub takes.
void remote_vcont_probe();
/// "set range-stepping".
bool &use_range_stepping();
/// Whether waits may block without a time-out.
int &wait_forever_enabled_p();
/// Takes away the watchdog's timer of a wait in the background, if one is set.
void remote_watchdog_disarm();
/// Forgets that the debugger gave the terminal to the program.
void remote_terminal_reset();

void _initialize_remote_target();
void _initialize_remote_execution();

} // namespace vesk
