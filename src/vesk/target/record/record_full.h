// Full execution recording: the layer "record-full" single-steps the program and, before each instruction, logs the
// registers and memory that the architecture says it will change. The log then runs the program backwards and
// forwards without the real target: each entry holds a value that is swapped with the live one, so applying the
// entries in the other order undoes or redoes the instructions. Its twin "record-core" replays a log over a core
// file.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/signals.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vesk {

class regcache;
class target_ops;

enum record_full_type : uint8_t {
  record_full_end = 0,
  record_full_reg = 1,
  record_full_mem = 2,
};

/// The value of a register or memory entry: small ones inside the entry, larger ones in a buffer it owns.
class record_full_value {
public:
  void resize(size_t length) {
    length_ = length;
    if (length > inline_.size()) outside_ = std::make_unique<uint8_t[]>(length);
  }
  uint8_t *data() { return length_ > inline_.size() ? outside_.get() : inline_.data(); }
  const uint8_t *data() const { return length_ > inline_.size() ? outside_.get() : inline_.data(); }
  size_t size() const { return length_; }
  std::span<const uint8_t> bytes() const { return {data(), length_}; }

private:
  std::array<uint8_t, 16> inline_{};
  std::unique_ptr<uint8_t[]> outside_;
  size_t length_ = 0;
};

/// One entry of the log. A register entry has `num` and `len`; a memory entry `addr`, `len` and whether the memory
/// turned out inaccessible; an end entry closes one instruction with the signal it was resumed with.
struct record_full_entry {
  record_full_type type = record_full_end;
  uint16_t num = 0;
  CORE_ADDR addr = 0;
  int len = 0;
  bool mem_entry_not_accessible = false;
  vesk_signal sigval = VESK_SIGNAL_0;
  ULONGEST insn_num = 0;
  record_full_value value;
};

/// The log: the head (an end entry numbered 0) first, then each instruction's entries closed by its end entry.
using record_full_log = std::list<record_full_entry>;

/// The settings of full recording.
struct record_full_settings {
  /// "insn-number-max": 0 (or "unlimited", stored as UINT_MAX) means no limit.
  unsigned insn_max_num = 200000;
  bool stop_at_limit = true;
  bool memory_query = false;
};
record_full_settings &record_full_options();

// What an architecture's recording hook calls for the instruction about to run.

/// Logs the register's current value; 0.
int record_full_arch_list_add_reg(regcache &cache, int regnum);
/// Logs the memory's current contents; 0, or -1 when it cannot be read. Address 0 is not logged.
int record_full_arch_list_add_mem(CORE_ADDR address, int length);
/// Closes the instruction; 0.
int record_full_arch_list_add_end();

/// The active log, its current position and counts, for the save file and the tests.
const record_full_log &record_full_current_log();
/// The instruction number at the current position; the number of instructions; the last number given.
ULONGEST record_full_current_insn();
unsigned record_full_insn_count();
ULONGEST record_full_last_insn_number();

// Save files: the "precord" section of a core file.

/// The section's magic number, written big-endian at its start.
inline constexpr uint32_t RECORD_FULL_FILE_MAGIC = 0x20091016;
/// The bytes of one entry in the section.
void record_full_append_entry(std::vector<uint8_t> &section, const record_full_entry &entry);
/// Reads the entries of a section. REGISTER_SIZE gives the size of a register by number, or -1 for a number the
/// architecture does not have; the entries are checked against it and against the section's own size, and any
/// fault is the error for FILENAME. The instruction count and the last number come back too.
struct record_full_section_contents {
  record_full_log entries;
  unsigned insn_count = 0;
  ULONGEST last_insn_number = 0;
};
record_full_section_contents record_full_parse_section(std::span<const uint8_t> section,
                                                       const std::function<int(int regnum)> &register_size,
                                                       const std::string &filename);

/// Registers the record-full and record-core layers, "record full" and its settings.
void _initialize_record_full();

} // namespace vesk
