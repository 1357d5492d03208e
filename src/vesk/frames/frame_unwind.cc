// The per-architecture lists of unwinders, the choice of a frame's unwinder, and the values unwinders answer with.
#include "vesk/frames/frame_unwind.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/support/errors.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <vector>

namespace vesk {

namespace {

/// An architecture's unwinders in the order they are tried. The two built-in ones come first; `osabi_head` is
/// where prepended ones go, after them and before every one added earlier.
struct frame_unwind_table {
  std::vector<const frame_unwind *> list;
  size_t osabi_head = 0;
};

// Made with each vector, before its initialiser appends to it; a key of every vector, so made before the first.
const veskarch_data_key<frame_unwind_table> unwind_table_key =
    veskarch_data_key<frame_unwind_table>::pre([](objalloc &) {
      frame_unwind_table table;
      table.list = {&dummy_frame_unwind(), &inline_frame_unwind()};
      table.osabi_head = table.list.size();
      return table;
    });

frame_unwind_table &unwind_table(veskarch *arch) { return *unwind_table_key.get(arch); }

} // namespace

unwind_stop_reason frame_unwind::stop_reason(frame_info *this_frame, frame_cache_slot &this_cache) const {
  return default_frame_unwind_stop_reason(this_frame, this_cache);
}

bool frame_unwind::sniffer(frame_info *this_frame, frame_cache_slot &this_cache) const {
  return default_frame_sniffer(*this, this_frame, this_cache);
}

unwind_stop_reason default_frame_unwind_stop_reason(frame_info *this_frame, frame_cache_slot & /*this_cache*/) {
  return frame_id_eq(get_frame_id(this_frame), outer_frame_id) ? UNWIND_OUTERMOST : UNWIND_NO_REASON;
}

bool default_frame_sniffer(const frame_unwind &, frame_info *, frame_cache_slot &) { return true; }

void frame_unwind_prepend_unwinder(veskarch *arch, const frame_unwind *unwinder) {
  frame_unwind_table &table = unwind_table(arch);
  table.list.insert(table.list.begin() + table.osabi_head, unwinder);
}

void frame_unwind_append_unwinder(veskarch *arch, const frame_unwind *unwinder) {
  unwind_table(arch).list.push_back(unwinder);
}

std::span<const frame_unwind *const> frame_unwinders(veskarch *arch) { return unwind_table(arch).list; }

void frame_unwind_find_by_frame(frame_info *this_frame, frame_cache_slot &this_cache) {
  veskarch *arch = get_frame_arch(this_frame);
  for (const frame_unwind *unwinder : unwind_table(arch).list) {
    frame_prepare_for_sniffer(this_frame, unwinder);
    bool claimed = false;
    if (auto caught =
            catch_exception(RETURN_MASK_ERROR, [&] { claimed = unwinder->sniffer(this_frame, this_cache); })) {
      this_cache.reset();
      frame_cleanup_after_sniffer(this_frame);
      // A sniffer that cannot even read the pc declines.
      if (caught->error == NOT_AVAILABLE_ERROR) continue;
      throw_exception(*caught);
    }
    if (claimed) return;
    frame_cleanup_after_sniffer(this_frame);
  }
  internal_error(__FILE__, __LINE__, "%s", "frame_unwind_find_by_frame failed");
}

value_ref_ptr frame_unwind_got_optimized(frame_info *frame, int regnum) {
  type *t = register_type(frame_unwind_arch(frame), regnum);
  value_ref_ptr v = allocate_value(t);
  v->optimized_out = true;
  v->lval = lval_register;
  v->regnum = int16_t(regnum);
  v->frame_id_of_register = get_frame_id(frame);
  return v;
}

value_ref_ptr frame_unwind_got_register(frame_info *frame, int /*regnum*/, int new_regnum) {
  // The caller's register is held in this frame's register `new_regnum`; reading the value asks this frame for it.
  value_ref_ptr v = allocate_value_lazy(register_type(get_frame_arch(frame), new_regnum));
  v->lval = lval_register;
  v->regnum = int16_t(new_regnum);
  v->frame_id_of_register = get_frame_id(frame);
  return v;
}

value_ref_ptr frame_unwind_got_memory(frame_info *frame, int regnum, CORE_ADDR addr) {
  value_ref_ptr v = allocate_value_lazy(register_type(frame_unwind_arch(frame), regnum));
  v->lval = lval_memory;
  v->address = addr;
  v->stack = true;
  return v;
}

value_ref_ptr frame_unwind_got_constant(frame_info *frame, int regnum, uint64_t val) {
  veskarch *arch = frame_unwind_arch(frame);
  value_ref_ptr v = allocate_value(register_type(arch, regnum));
  std::span<uint8_t> bytes = value_contents_raw(*v);
  store_unsigned_integer(bytes.data(), bytes.size(), veskarch_byte_order(arch), val);
  return v;
}

value_ref_ptr frame_unwind_got_bytes(frame_info *frame, int regnum, std::span<const uint8_t> bytes) {
  value_ref_ptr v = allocate_value(register_type(frame_unwind_arch(frame), regnum));
  std::span<uint8_t> contents = value_contents_raw(*v);
  std::copy_n(bytes.begin(), std::min(bytes.size(), contents.size()), contents.begin());
  return v;
}

value_ref_ptr frame_unwind_got_address(frame_info *frame, int regnum, CORE_ADDR addr) {
  type *t = register_type(frame_unwind_arch(frame), regnum);
  value_ref_ptr v = allocate_value(t);
  pack_long(value_contents_raw(*v).data(), t, int64_t(addr));
  return v;
}

} // namespace vesk
