// The common part of the native targets that debug a process of the host itself: a process layer with the
// operations every such target shares (memory breakpoints, the shared terminal, the host's files), to which a
// concrete native target adds process control. The debugger reaches its SPARC targets through the remote protocol,
// so no layer of this debugger derives from it; it is what a native target would start from.
#pragma once

#include "vesk/target/target.h"

#include <optional>
#include <string>

namespace vesk {

struct target_waitstatus;

class inf_child_target : public target_ops {
public:
  std::string_view shortname() const override { return "child"; }
  std::string_view longname() const override { return "Unix child process"; }
  std::string_view doc() const override { return "Unix child process (started by the \"run\" command)."; }
  strata stratum() const override { return process_stratum; }
  void open(const char *args, int from_tty) override;

  bool has_all_memory() override { return default_child_has_all_memory(); }
  bool has_memory() override { return default_child_has_memory(); }
  bool has_stack() override { return default_child_has_stack(); }
  bool has_registers() override { return default_child_has_registers(); }
  bool has_execution(ptid_t ptid) override { return default_child_has_execution(ptid); }

  void post_attach(int) override {}
  void post_startup_inferior(ptid_t) override {}
  /// Without a concrete target's own registers, every one asked for is unavailable.
  void fetch_registers(regcache &cache, int regno) override;
  void store_registers(regcache &, int) override {}
  void prepare_to_store(regcache &) override {}
  int insert_breakpoint(veskarch &arch, bp_target_info &info) override;
  int remove_breakpoint(veskarch &arch, bp_target_info &info) override;

  void terminal_init() override;
  void terminal_inferior() override;
  void terminal_ours_for_output() override;
  void terminal_ours() override;
  void terminal_save_ours() override;
  void terminal_info(const char *args, int from_tty) override;

  /// The parent is followed and nothing is detached.
  int follow_fork(int, int) override { return 0; }
  int can_run() override { return 1; }
  std::optional<std::string> pid_to_exec_file(int) override { return std::nullopt; }

  int fileio_open(const char *filename, int flags, int mode, int &target_errno) override;
  int fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) override;
  int fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) override;
  int fileio_close(int fd, int &target_errno) override;
  int fileio_unlink(const char *filename, int &target_errno) override;
  std::optional<std::string> fileio_readlink(const char *filename, int &target_errno) override;

  int use_agent(int use) override;
  int can_use_agent() override;
};

/// The file-input/output error number of a host error number; 9999 for one the convention has no number for.
int inf_child_errno_to_fileio_error(int host_errno);
/// The host's open flags for the convention's; none when a flag is not one of the convention's.
std::optional<int> inf_child_fileio_open_flags_to_host(int fileio_flags);

/// The host files, as the target file operations serve them: each sets TARGET_ERRNO when it fails.
int inf_child_fileio_open(const char *filename, int flags, int mode, int &target_errno);
int inf_child_fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno);
int inf_child_fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno);
int inf_child_fileio_close(int fd, int &target_errno);
int inf_child_fileio_unlink(const char *filename, int &target_errno);
std::optional<std::string> inf_child_fileio_readlink(const char *filename, int &target_errno);

/// A host wait status as a target wait status: an exit with its code, a stop or a death by a signal.
void store_waitstatus(target_waitstatus &status, int host_status);

} // namespace vesk
