#include "vesk/values/register_values.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_services.h"

#include <algorithm>

namespace vesk {

value_ref_ptr value_of_register_lazy(frame_info *frame, int regnum) {
  value_frame_services &frames = frame_services();
  veskarch *arch = frames.frame_arch(frame);
  if (regnum >= frames.num_raw_and_pseudo_registers(arch))
    internal_error(__FILE__, __LINE__, "regnum < gdbarch_num_regs (gdbarch) + gdbarch_num_pseudo_regs (gdbarch)");
  const frame_id id = frames.get_frame_id(frame);
  if (id.stack_status == FID_STACK_INVALID && !id.special_addr_p)
    internal_error(__FILE__, __LINE__, "frame_id_p (get_frame_id (frame))");
  value_ref_ptr v = allocate_value_lazy(frames.register_type(arch, regnum));
  v->lval = lval_register;
  v->regnum = int16_t(regnum);
  v->frame_id_of_register = id;
  return v;
}

value_ref_ptr value_of_register(int regnum, frame_info *frame) {
  value_frame_services &frames = frame_services();
  if (regnum >= frames.num_raw_and_pseudo_registers(frames.frame_arch(frame)))
    return frames.value_of_user_reg(regnum, frame);
  value_ref_ptr v = value_of_register_lazy(frame, regnum);
  read_frame_register_value(*v, frame);
  return v;
}

namespace {

/// An empty register value of T, placed at the end of the register on a big-endian target when T is shorter: the
/// architecture's default, which the frames' services stand for here.
value_ref_ptr empty_register_value(struct type *t, int regnum, frame_info *frame) {
  value_frame_services &frames = frame_services();
  veskarch *arch = frames.frame_arch(frame);
  const int length = int(check_typedef(t)->length);
  value_ref_ptr v = allocate_value(t);
  v->lval = lval_register;
  v->frame_id_of_register = frames.get_frame_id(frame);
  v->regnum = int16_t(regnum);
  const int size = frames.register_size(arch, regnum);
  if (get_type_layout(arch).order == ::byte_order::big && length < size) v->offset = size - length;
  return v;
}

} // namespace

namespace {

/// The bytes of V from its register at its offset on, and from the registers after it.
void copy_registers(value &v, frame_info *frame) {
  value_frame_services &frames = frame_services();
  veskarch *arch = frames.frame_arch(frame);
  int offset = v.offset, regnum = v.regnum;
  const int length = int(check_typedef(v.type)->length);
  // Whole registers before the offset are skipped.
  while (regnum < frames.num_raw_and_pseudo_registers(arch) && offset >= frames.register_size(arch, regnum)) {
    offset -= frames.register_size(arch, regnum);
    ++regnum;
  }
  for (int done = 0; done < length; ++regnum, offset = 0) {
    // A value that the debugging information places in more registers than there are from its first on.
    if (regnum >= frames.num_raw_and_pseudo_registers(arch))
      error("Bad debug information detected: Attempt to read %d bytes from registers.", length);
    value_ref_ptr reg = frames.frame_register_value(frame, regnum);
    if (!reg || reg->optimized_out || (!reg->lazy && value_entirely_optimized_out(*reg))) {
      v.optimized_out = true;
      return;
    }
    if (reg->lazy) value_fetch_lazy(*reg);
    const int size = frames.register_size(arch, regnum);
    const int count = std::min(length - done, size - offset);
    if (count <= 0) internal_error(__FILE__, __LINE__, "reg_len > 0");
    value_contents_copy(v, v.embedded_offset + done, *reg, offset, count);
    done += count;
  }
}

} // namespace

void read_frame_register_value(value &v, frame_info *frame) {
  if (v.lval != lval_register) internal_error(__FILE__, __LINE__, "VALUE_LVAL (value) == lval_register");
  value_contents_all_raw(v);
  // The contents are filled in place: the value counts as fetched while they are.
  const bool was_lazy = v.lazy;
  v.lazy = false;
  try {
    copy_registers(v, frame);
  } catch (...) {
    v.lazy = was_lazy;
    throw;
  }
}

value_ref_ptr value_from_register(struct type *t, int regnum, frame_info *frame) {
  value_frame_services &frames = frame_services();
  struct type *resolved = check_typedef(t);
  if (frames.convert_register_p(frame, regnum, resolved)) {
    value_ref_ptr v = allocate_value(t);
    v->lval = lval_register;
    v->frame_id_of_register = frames.get_frame_id(frame);
    v->regnum = int16_t(regnum);
    bool optimized = false, unavailable = false;
    if (!frames.register_to_value(frame, regnum, resolved, value_contents_raw(*v).data(), &optimized, &unavailable)) {
      if (optimized) v->optimized_out = true;
      if (unavailable) mark_value_bytes_unavailable(*v, 0, int(resolved->length));
    }
    return v;
  }
  value_ref_ptr v = frames.shape_register_value(t, regnum, frame);
  if (!v) v = empty_register_value(t, regnum, frame);
  read_frame_register_value(*v, frame);
  return v;
}

CORE_ADDR address_from_register(struct type *t, int regnum, frame_info *frame) {
  value_ref_ptr v = value_from_register(t, regnum, frame);
  // The variable is what is missing, not a register: say so as a location would.
  if (v->optimized_out || value_optimized_out(*v)) error("value has been optimized out");
  return value_as_address(*v);
}

} // namespace vesk
