// Register values: a register of a frame as a value, and a value of any type held in one or more registers.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

namespace vesk {

class frame_info;
struct type;

value_ref_ptr value_of_register_lazy(frame_info *frame, int regnum);
/// Numbers past the raw and pseudo registers are user registers.
value_ref_ptr value_of_register(int regnum, frame_info *frame);
/// Fills a register value from its register and those after it.
void read_frame_register_value(value &v, frame_info *frame);
value_ref_ptr value_from_register(struct type *t, int regnum, frame_info *frame);
CORE_ADDR address_from_register(struct type *t, int regnum, frame_info *frame);

} // namespace vesk
