// The per-architecture providers of frame bases: sniffers tried in order, then the default.
#include "vesk/frames/frame_base.h"

#include "vesk/arch/veskarch.h"

#include <vector>

namespace vesk {

namespace {

struct frame_base_table {
  std::vector<frame_base_sniffer_ftype> sniffers;
  const frame_base *default_base = nullptr;
};

// Made with each vector, before its initialiser sets its own default; so made before the first vector.
const veskarch_data_key<frame_base_table> base_table_key = veskarch_data_key<frame_base_table>::pre(
    [](objalloc &) { return frame_base_table{.sniffers = {}, .default_base = &default_frame_base()}; });

frame_base_table &base_table(veskarch *arch) { return *base_table_key.get(arch); }

} // namespace

CORE_ADDR frame_base::this_base(frame_info *this_frame, frame_cache_slot &) const { return get_frame_base(this_frame); }
CORE_ADDR frame_base::this_locals(frame_info *this_frame, frame_cache_slot &) const {
  return get_frame_base(this_frame);
}
CORE_ADDR frame_base::this_args(frame_info *this_frame, frame_cache_slot &) const { return get_frame_base(this_frame); }

const frame_base &default_frame_base() {
  static const frame_base base;
  return base;
}

void frame_base_append_sniffer(veskarch *arch, frame_base_sniffer_ftype sniffer) {
  base_table(arch).sniffers.push_back(std::move(sniffer));
}

void frame_base_set_default(veskarch *arch, const frame_base *base) { base_table(arch).default_base = base; }

const frame_base *frame_base_find_by_frame(frame_info *this_frame) {
  frame_base_table &table = base_table(get_frame_arch(this_frame));
  for (const frame_base_sniffer_ftype &sniffer : table.sniffers)
    if (const frame_base *base = sniffer(this_frame)) return base;
  return table.default_base;
}

} // namespace vesk
