// Any bytes as the memory of a program that registers code at run time: the descriptor at its start, then the list of
// code entries that the descriptor leads to, each read from that memory as the debugger reads them from the target.
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/readers/jit/jit.h"
#include "vesk/support/errors.h"

#include <vector>

namespace {

constexpr CORE_ADDR memory_base = 0x40000000;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace vesk;
  veskarch *arch = target_veskarch();
  const size_t descriptor_size = 16, entry_size = jit_code_entry_size(arch);
  if (size < descriptor_size) return 0;
  const jit_descriptor descriptor = jit_decode_descriptor(data, arch);
  // A read outside the memory fails as a target read would.
  const auto read = [&](CORE_ADDR address) {
    if (address < memory_base || address - memory_base > size || size - (address - memory_base) < entry_size)
      error("Unable to read JIT code entry from remote memory!");
    return jit_decode_code_entry(data + (address - memory_base), arch);
  };
  std::vector<CORE_ADDR> visited;
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    jit_walk_code_entries(descriptor.first_entry, read,
                          [&](CORE_ADDR address, const jit_code_entry &) { visited.push_back(address); });
  });
  // Each entry is visited once, however the list loops.
  if (visited.size() > size) __builtin_trap();
  return 0;
}
