// The state of full recording that its layers and its save files share; not for use outside this folder.
#pragma once

#include "vesk/target/record/record_full.h"
#include "vesk/target/section_table.h"
#include "vesk/target/target.h"

#include <vector>

namespace vesk {

class async_event_handler;

/// A breakpoint that run control asked the recording layer to insert.
struct record_full_breakpoint {
  address_space *aspace = nullptr;
  CORE_ADDR addr = 0;
  bool in_target_beneath = false;
};

/// A core file's section copied for writing while a log replays over it.
struct record_full_core_buf_entry {
  const target_section *p = nullptr;
  std::vector<uint8_t> buf;
};

/// The layers themselves, one object each for the debugger's run.
class record_full_base : public target_ops {
public:
  strata stratum() const override { return record_stratum; }
  std::string_view longname() const override { return "Process record and replay target"; }
  std::string_view doc() const override { return "Log program while executing and replay execution from log."; }
  void open(const char *args, int from_tty) override;
  void close() override;
  ptid_t wait(ptid_t ptid, target_waitstatus &status, int options) override;
  int stopped_by_watchpoint() override;
  int stopped_data_address(CORE_ADDR &address) override;
  int can_execute_reverse() override { return 1; }
  std::vector<uint8_t> get_bookmark(const char *args, int from_tty) override;
  void goto_bookmark(std::span<const uint8_t> bookmark, int from_tty) override;
  void async(bool enable) override;
  int can_async_p() override;
  int is_async_p() override;
  exec_direction_kind execution_direction() override;
  void info_record() override;
  bool provides_delete_record() const override { return true; }
  void delete_record() override;
  int record_is_replaying() override;
  void goto_record_begin() override;
  void goto_record_end() override;
  void goto_record(ULONGEST instruction) override;
  void disconnect(const char *args, int from_tty) override;
  void detach(const char *args, int from_tty) override;
  void mourn_inferior() override;
};

class record_full_target final : public record_full_base {
public:
  std::string_view shortname() const override { return "record-full"; }
  void resume(ptid_t ptid, int step, vesk_signal signal) override;
  void store_registers(regcache &cache, int regno) override;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
  int insert_breakpoint(veskarch &arch, bp_target_info &info) override;
  int remove_breakpoint(veskarch &arch, bp_target_info &info) override;
  void save_record(const char *filename) override;
  void kill() override;
};

class record_core_target final : public record_full_base {
public:
  std::string_view shortname() const override { return "record-core"; }
  void resume(ptid_t ptid, int step, vesk_signal signal) override;
  void kill() override;
  void fetch_registers(regcache &cache, int regno) override;
  void prepare_to_store(regcache &) override {}
  void store_registers(regcache &cache, int regno) override;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
  int insert_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  int remove_breakpoint(veskarch &, bp_target_info &) override { return 0; }
  bool has_execution(ptid_t) override { return true; }
};

struct record_full_module {
  record_full_settings settings;
  record_full_log log;
  /// The current position: an end entry (or the head) between commands.
  record_full_log::iterator position;
  unsigned insn_num = 0;
  ULONGEST insn_count = 0;
  /// The resume request.
  bool resume_step = false, resumed = false;
  exec_direction_kind execution_dir = EXEC_FORWARD;
  bool interrupted = false, hw_watchpoint = false;
  /// While non-zero, the debugger's own register and memory writes are not logged.
  int operation_disable = 0;
  /// The entries of the instruction being recorded.
  record_full_log arch_list;
  async_event_handler *event = nullptr;
  std::vector<record_full_breakpoint> breakpoints;
  /// Over a core file: each raw register in a slot of its own, the core's sections and the copies written.
  std::vector<uint8_t> core_regbuf;
  target_section_table core_sections;
  std::vector<record_full_core_buf_entry> core_buf_list;
  record_full_target full;
  record_core_target core;

  record_full_module();
  record_full_log::iterator head() { return log.begin(); }
};
record_full_module &record_full_state();

/// The slot of one register in the core register copy.
inline constexpr size_t RECORD_FULL_CORE_REGISTER_SLOT = 64;

/// Whether the position is before the end of the log or the direction is reverse.
bool record_full_is_replay();
/// Applies one entry: swaps its value with the live register or memory.
void record_full_exec_insn(regcache &cache, record_full_entry &entry);
/// Suspends the logging of the debugger's own writes for a scope.
struct record_full_operation_disable {
  record_full_operation_disable() { ++record_full_state().operation_disable; }
  ~record_full_operation_disable() { --record_full_state().operation_disable; }
  record_full_operation_disable(const record_full_operation_disable &) = delete;
  record_full_operation_disable &operator=(const record_full_operation_disable &) = delete;
};

/// Reads the log of the open core file's "precord" section into the empty log.
void record_full_restore();

} // namespace vesk
