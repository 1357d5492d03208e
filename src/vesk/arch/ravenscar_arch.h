// What an architecture tells the Ravenscar task layer: how the registers of a task that is not running are read
// from and written to the context the run time saved for it.
#pragma once

namespace vesk {

class regcache;

struct ravenscar_arch_ops {
  /// Fills the cache with the registers of the current thread's task.
  void (*to_fetch_registers)(regcache &cache, int regnum);
  /// Writes register REGNUM of the cache to the task's saved context.
  void (*to_store_registers)(regcache &cache, int regnum);
  void (*to_prepare_to_store)(regcache &cache);
};

} // namespace vesk
