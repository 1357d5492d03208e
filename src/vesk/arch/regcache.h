// Register caches: the registers of one thread as the debugger last read them, fetched from the target register by
// register as they are first asked for.
#pragma once

#include "vesk/support/ptid.h"

#include <cstdint>
#include <vector>

namespace vesk {

class address_space;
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
  int nr_cooked_registers = 0;
  long sizeof_cooked_registers = 0;
  std::vector<long> register_offset, sizeof_register;
  std::vector<type *> register_type;
};

class regcache {
public:
  regcache(const regcache_descr &descr, address_space *aspace, bool readonly_p);

  const regcache_descr &descr;
  address_space *aspace;
  /// A writable cache holds the raw registers; a read-only snapshot also keeps the computed pseudo registers.
  std::vector<uint8_t> registers;
  std::vector<register_status> status;
  /// A snapshot never talks to the target.
  bool readonly_p;
  ptid_t ptid = minus_one_ptid;
};

} // namespace vesk
