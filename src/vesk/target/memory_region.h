// Memory regions: per address range, whether the target's memory may be read or written, whether it is flash, with
// which access width, and whether the data cache may hold it.
#pragma once

#include "vesk/support/core_addr.h"

namespace vesk {

enum mem_access_mode : int { MEM_NONE, MEM_RW, MEM_RO, MEM_WO, MEM_FLASH };
enum mem_access_width : int { MEM_WIDTH_UNSPECIFIED, MEM_WIDTH_8, MEM_WIDTH_16, MEM_WIDTH_32, MEM_WIDTH_64 };

struct mem_attrib {
  mem_access_mode mode = MEM_RW;
  /// Recorded and shown; nothing else uses it.
  mem_access_width width = MEM_WIDTH_UNSPECIFIED;
  bool hwbreak = false;
  /// The data cache may hold the region's memory.
  bool cache = false;
  bool verify = false;
  /// The flash erase block's size; -1 when not known.
  int blocksize = -1;
};

struct mem_region {
  /// [lo, hi); a hi of 0 runs to the top of the address space.
  CORE_ADDR lo = 0, hi = 0;
  /// User regions count from 1 in order of creation, the target's from 0 in address order.
  int number = 0;
  bool enabled_p = true;
  mem_attrib attrib;
};

/// A byte range, as trace frames and section tables report what they hold.
struct mem_range {
  CORE_ADDR start = 0;
  int length = 0;
};

} // namespace vesk
