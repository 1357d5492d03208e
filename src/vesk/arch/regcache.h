// Register caches: the registers of one thread as the debugger last read them, fetched from the target register by
// register as they are first asked for, and detached snapshots that save and restore them.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/symbols/transfer_way.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vesk {

class address_space;
class value_ref_ptr;
class veskarch;
struct type;

enum register_status : int8_t { REG_UNKNOWN = 0, REG_VALID = 1, REG_UNAVAILABLE = -1 };

/// The largest register of any architecture, in bytes.
inline constexpr int MAX_REGISTER_SIZE = 64;

/// Where each register of an architecture lies in a cache: raw registers first, then the pseudo ones, each in
/// number order. Built once for each architecture.
struct regcache_descr {
  veskarch *arch = nullptr;
  int nr_raw_registers = 0;
  long sizeof_raw_registers = 0;
  long sizeof_raw_register_status = 0;
  int nr_cooked_registers = 0;
  long sizeof_cooked_registers = 0;
  long sizeof_cooked_register_status = 0;
  std::vector<long> register_offset, sizeof_register;
  std::vector<type *> register_type;
};

class regcache {
public:
  regcache(veskarch *arch, address_space *aspace, bool readonly_p);
  regcache(const regcache &) = delete;
  regcache &operator=(const regcache &) = delete;

  const regcache_descr &descr;
  address_space *aspace;
  /// A writable cache holds the raw registers; a read-only snapshot also keeps the computed pseudo registers.
  std::vector<uint8_t> registers;
  std::vector<register_status> status;
  /// A snapshot never talks to the target.
  bool readonly_p;
  ptid_t ptid = minus_one_ptid;
};

/// Reads one cooked register of some source into a buffer, for `regcache_save`.
using regcache_cooked_read_ftype = std::function<register_status(int regnum, uint8_t *buf)>;

type *register_type(veskarch *arch, int regnum);
int register_size(veskarch *arch, int regnum);

/// A new read-only cache, owned by its caller.
std::unique_ptr<regcache> regcache_xmalloc(veskarch *arch, address_space *aspace);
veskarch *get_regcache_arch(const regcache &cache);
address_space *get_regcache_aspace(const regcache &cache);
void regcache_save(regcache &dst, const regcache_cooked_read_ftype &cooked_read);
void regcache_cpy(regcache &dst, regcache &src);
void regcache_cpy_no_passthrough(regcache &dst, const regcache &src);
std::unique_ptr<regcache> regcache_dup(regcache &src);

register_status regcache_register_status(const regcache &cache, int regnum);
void regcache_invalidate(regcache &cache, int regnum);

register_status regcache_raw_read(regcache &cache, int regnum, uint8_t *buf);
register_status regcache_cooked_read(regcache &cache, int regnum, uint8_t *buf);
value_ref_ptr regcache_cooked_read_value(regcache &cache, int regnum);
register_status regcache_raw_read_signed(regcache &cache, int regnum, LONGEST *val);
register_status regcache_raw_read_unsigned(regcache &cache, int regnum, ULONGEST *val);
register_status regcache_cooked_read_signed(regcache &cache, int regnum, LONGEST *val);
register_status regcache_cooked_read_unsigned(regcache &cache, int regnum, ULONGEST *val);

void regcache_raw_write(regcache &cache, int regnum, const uint8_t *buf);
void regcache_cooked_write(regcache &cache, int regnum, const uint8_t *buf);
void regcache_raw_write_signed(regcache &cache, int regnum, LONGEST val);
void regcache_raw_write_unsigned(regcache &cache, int regnum, ULONGEST val);
void regcache_cooked_write_signed(regcache &cache, int regnum, LONGEST val);
void regcache_cooked_write_unsigned(regcache &cache, int regnum, ULONGEST val);

register_status regcache_raw_read_part(regcache &cache, int regnum, int offset, int len, uint8_t *buf);
void regcache_raw_write_part(regcache &cache, int regnum, int offset, int len, const uint8_t *buf);
register_status regcache_cooked_read_part(regcache &cache, int regnum, int offset, int len, uint8_t *buf);
void regcache_cooked_write_part(regcache &cache, int regnum, int offset, int len, const uint8_t *buf);

/// For the targets: fills a register from the first bytes of `buf` (no bytes: unavailable) or copies it out, without
/// asking the target. A buffer shorter than the register is a caller's fault.
void regcache_raw_supply(regcache &cache, int regnum, std::span<const uint8_t> buf);
void regcache_raw_collect(const regcache &cache, int regnum, std::span<uint8_t> buf);

CORE_ADDR regcache_read_pc(regcache &cache);
void regcache_write_pc(regcache &cache, CORE_ADDR pc);

/// Whether the thread whose registers are `cache` goes the other way of the conditional branch at `transfer` than
/// `counted`, the one way on which a place counts, as far as its architecture tells: it goes on past the branch where
/// the place counts only where it is taken, or takes it where the place counts only where it is not. False for a
/// place that counts `either` way.
bool transfer_goes_other_way(regcache &cache, CORE_ADDR transfer, transfer_way counted);
/// The same for the current thread standing at `stop`, the branch or its delay slot (which has not yet run, so the
/// condition is still the branch's); false where there are no registers or the thread stands elsewhere.
bool current_thread_goes_other_way(CORE_ADDR stop, CORE_ADDR transfer, transfer_way counted);

regcache &get_thread_arch_aspace_regcache(veskarch *arch, address_space *aspace, ptid_t ptid);
regcache &get_thread_arch_regcache(veskarch *arch, ptid_t ptid);
regcache &get_thread_regcache(ptid_t ptid);
regcache &get_current_regcache();
/// Drops the caches of the threads that `ptid` matches (minus one: all; a process id alone: its threads).
void registers_changed_ptid(ptid_t ptid);
void registers_changed();

void _initialize_regcache();

} // namespace vesk
