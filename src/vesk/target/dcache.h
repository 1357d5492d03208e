// The data cache: fixed-size lines of target memory for the current program's address space, filled on reads and
// written through, replaced in the order they were filled. Memory transfer uses it for cacheable regions and for
// stack and code reads; whatever may change memory behind the debugger's back empties it. The program's code does not
// change while it runs, so a stop keeps the lines that code reads filled, and drops the rest.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vesk {

class address_space;
class target_ops;

struct dcache_block {
  /// The first byte's address, a multiple of the line size.
  CORE_ADDR addr = 0;
  /// Hits since the line was filled.
  int refs = 0;
  /// Filled by a read of code, and so kept when the program stops.
  bool code = false;
  std::vector<uint8_t> data;
};

class dcache_struct {
public:
  dcache_struct();

  /// The lines in use by address, and in the order they were filled (oldest first).
  std::map<CORE_ADDR, dcache_block *> tree;
  std::vector<std::unique_ptr<dcache_block>> in_use;
  /// Spare blocks of the current line size.
  std::vector<std::unique_ptr<dcache_block>> freelist;
  CORE_ADDR line_size = 0;
  /// The thread that was current when the data was read; `null_ptid` when the cache holds nothing valid.
  ptid_t ptid = null_ptid;
};

/// The settings: lines in the cache and bytes in a line, stack and code caching, and the obsolete "remotecache".
struct dcache_settings {
  unsigned size = 4096;
  unsigned line_size = 64;
  bool stack_cache_enabled = true;
  bool code_cache_enabled = true;
  bool remotecache = false;
};
dcache_settings &dcache_config();

std::unique_ptr<dcache_struct> dcache_init();
void dcache_invalidate(dcache_struct &cache);
/// What a transfer through the cache reads: lines that code reads fill are code lines, and a stack read that misses
/// fills the lines above it too.
enum class dcache_use { data, stack, code };

/// Moves LENGTH bytes through the cache: the bytes moved, or 0 or less on a failure.
int dcache_xfer_memory(target_ops &layer, dcache_struct &cache, CORE_ADDR address, uint8_t *buffer, int length,
                       bool write, dcache_use use = dcache_use::data);
/// Drops every line but the code lines.
void dcache_invalidate_data(dcache_struct &cache);
/// Copies bytes written by other means into the lines that hold them.
void dcache_update(dcache_struct &cache, CORE_ADDR address, const uint8_t *buffer, int length);

/// The cache of the current address space: null when it was never made; made when missing.
dcache_struct *target_dcache_get();
dcache_struct &target_dcache_get_or_init();
bool target_dcache_init_p();
void target_dcache_invalidate();
/// What a stop of the program calls: its data may have changed, its code has not.
void target_dcache_invalidate_data();
/// Forgets the cache of an address space that is going away.
void target_dcache_forget(const address_space *space);
bool stack_cache_enabled_p();
bool code_cache_enabled_p();

/// Registers the cache's settings and "info dcache".
void _initialize_dcache();

} // namespace vesk
