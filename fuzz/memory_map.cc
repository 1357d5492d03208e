// Any bytes as a target's memory-map document: parsed, and when it parses, its regions put in use as a target
// supplies them, looked up at their bounds and listed by "info mem".
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/target.h"

namespace {

using namespace vesk;

/// A layer whose memory map is the parsed document.
class map_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "map"; }
  std::string_view longname() const override { return "map"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  std::vector<mem_region> memory_map() override { return map; }
  std::vector<mem_region> map;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::optional<std::vector<mem_region>> regions;
  (void)catch_exception(RETURN_MASK_ALL, [&] { regions = parse_memory_map(as_text(data, size)); });
  if (!regions) return 0;
  static map_layer layer;
  layer.map = std::move(*regions);
  push_target(layer);
  invalidate_target_mem_regions();
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    for (const mem_region &region : mem_regions_in_use()) {
      (void)lookup_mem_region(region.lo);
      (void)lookup_mem_region(region.hi);
    }
    execute_command("info mem", 0);
  });
  (void)unpush_target(layer);
  invalidate_target_mem_regions();
  return 0;
}
