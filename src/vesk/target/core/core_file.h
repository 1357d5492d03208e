// The core-file layer of the target stack: a saved image of a program, whose memory comes from the core file's
// sections, its registers from its register sections and its threads from the per-thread register sections. A
// layer above it (a recording restored from a save file) reaches the open file and its sections through here.
#pragma once

#include "vesk/target/target.h"

#include <cstddef>
#include <cstdint>
#include <span>

class orx;
enum orx_flavour : uint8_t;

namespace vesk {

class regcache;
struct target_section_table;

/// A handler for a flavour of core files whose register sections the architecture cannot interpret.
class core_fns {
public:
  explicit core_fns(orx_flavour flavour) : core_flavour_(flavour) {}
  core_fns(const core_fns &) = delete;
  core_fns &operator=(const core_fns &) = delete;
  virtual ~core_fns() = default;

  /// The object-file flavour the handler knows.
  orx_flavour core_flavour() const { return core_flavour_; }
  /// Accepts a file that the object-file library did not recognise as a core file; by default none.
  virtual bool check_format(orx &file) const;
  /// Whether the handler reads this core file; by default one of its flavour.
  virtual bool core_sniffer(orx &file) const;
  /// Supplies registers from the contents of one register section: WHICH is 0 for ".reg", 2 for ".reg2" and 3 for
  /// any other; ADDRESS is the section's address.
  virtual void core_read_registers(regcache &cache, std::span<const uint8_t> contents, int which,
                                   CORE_ADDR address) const = 0;

private:
  orx_flavour core_flavour_;
};

/// Accepts a file of the handler's flavour.
bool default_core_sniffer(const core_fns &handler, orx &file);
/// Accepts nothing.
bool default_check_format(orx &file);
/// Adds a handler, asked before those added earlier. The handler must outlive the debugger.
void deprecated_add_core_fns(const core_fns &handler);

/// The core layer, which "core-file" and "target core" open.
target_ops &core_target();
/// "core-file FILE" with a file name, else detaching from the open core file.
void core_file_command(const char *filename, int from_tty);

/// The open core file and its sections mapped into memory; null while none is open.
::orx *core_orx();
target_section_table *core_section_table();
/// Reads one register section of the current thread ("NAME/LWP" when the thread has a lightweight-process number)
/// into the cache as `get_core_registers` does; REQUIRED warns when the section is missing.
void get_core_register_section(regcache &cache, const char *name, int which, const char *human_name, bool required);

/// Warns when the open core file may not belong to the open executable, or is older than it.
void validate_files();

/// Registers the core layer, "core-file" and "target core".
void _initialize_corelow();

} // namespace vesk
