#include "vesk/values/register_values.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <map>

namespace vesk {
namespace {

/// One frame of four 4-byte registers on a big-endian target: r0 = 0x11223344, r1 = 0x55667788, r2 not saved;
/// register 4 on is a user register.
class fake_frames final : public value_frame_services {
public:
  frame_info *frame = reinterpret_cast<frame_info *>(&storage);
  frame_id id{.stack_addr = 0x100, .stack_status = FID_STACK_VALID};

  frame_id get_frame_id(frame_info *) override { return id; }
  frame_info *frame_find_by_id(const frame_id &) override { return frame; }
  int num_raw_and_pseudo_registers(veskarch *) override { return 4; }
  int register_size(veskarch *, int) override { return 4; }
  struct type *register_type(veskarch *, int) override { return get_builtin_type(nullptr).builtin_int; }
  value_ref_ptr frame_register_value(frame_info *, int regnum) override {
    if (regnum == 2) return allocate_optimized_out_value(register_type(nullptr, regnum));
    value_ref_ptr v = allocate_value(register_type(nullptr, regnum));
    store_unsigned_integer(value_contents_raw(*v).data(), 4, ORX_ENDIAN_BIG, regnum == 0 ? 0x11223344 : 0x55667788);
    return v;
  }
  value_ref_ptr value_of_user_reg(int regnum, frame_info *) override {
    return value_from_longest(get_builtin_type(nullptr).builtin_int, 1000 + regnum);
  }

private:
  int storage = 0;
};

class register_values : public ::testing::Test {
protected:
  register_values() { set_frame_services(frames); }
  ~register_values() override { set_frame_services(saved_); }
  value_frame_services &saved_ = frame_services();
  fake_frames frames;
  const builtin_type &b = get_builtin_type(nullptr);
};

TEST_F(register_values, ValuesAreAssembledFromTheirRegisters) {
  // A short in a 4-byte register of a big-endian target is its last two bytes.
  value_ref_ptr half = value_from_register(b.builtin_short, 0, frames.frame);
  EXPECT_EQ(value_as_long(*half), 0x3344);
  EXPECT_EQ(half->lval, lval_register);
  value_ref_ptr wide = value_from_register(b.builtin_long_long, 0, frames.frame);
  EXPECT_EQ(value_as_long(*wide), 0x1122334455667788);
  // When the second register was not saved, the whole value is missing.
  value_ref_ptr lost = value_from_register(b.builtin_long_long, 1, frames.frame);
  EXPECT_TRUE(lost->optimized_out);
  // Bad debugging information may place a value in more registers than follow its first: an error, not a read past
  // the registers.
  try {
    value_from_register(b.builtin_long_long, 3, frames.frame);
    ADD_FAILURE() << "a value past the last register was read";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Bad debug information detected: Attempt to read 8 bytes from registers.");
  }

  EXPECT_EQ(value_as_long(*value_of_register(1, frames.frame)), 0x55667788);
  EXPECT_EQ(value_as_long(*value_of_register(6, frames.frame)), 1006);
  // A lazy register value is read when first needed, through the frame found again by its id.
  value_ref_ptr lazy = value_of_register_lazy(frames.frame, 0);
  EXPECT_TRUE(lazy->lazy);
  EXPECT_EQ(value_as_long(*lazy), 0x11223344);
}

} // namespace
} // namespace vesk
