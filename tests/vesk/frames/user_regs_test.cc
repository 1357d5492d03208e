// User registers are numbered after an architecture's own, and an architecture's register of the same name wins.
#include "../arch/arch_fixture.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/user_regs.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

class user_regs_test : public testing::arch_test {};

TEST_F(user_regs_test, standard_registers_follow_the_architectures_own) {
  veskarch *arch = sparc();
  const int own = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  // SPARC names "fp", "sp" and "pc" itself; only "ps" is a user register, the fourth standard one.
  EXPECT_EQ(user_reg_map_name_to_regnum(arch, "ps"), own + 3);
  EXPECT_EQ(std::string(user_reg_map_regnum_to_name(arch, own + 3)), "ps");
  EXPECT_EQ(std::string(user_reg_map_regnum_to_name(arch, own)), "fp");
  // What follows the four standard ones is only what the architecture itself added (another test adds one).
  for (int n = own + 4; user_reg_map_regnum_to_name(arch, n) != nullptr; ++n)
    EXPECT_EQ(std::string(user_reg_map_regnum_to_name(arch, n)), "answer");
  EXPECT_EQ(user_reg_map_regnum_to_name(arch, -1), nullptr);

  const int pc = user_reg_map_name_to_regnum(arch, "pc");
  EXPECT_EQ(pc, veskarch_pc_regnum(arch));
  EXPECT_EQ(std::string(user_reg_map_regnum_to_name(arch, pc)), "pc");
  EXPECT_LT(user_reg_map_name_to_regnum(arch, "sp"), own);
  EXPECT_LT(user_reg_map_name_to_regnum(arch, "fp"), own);
}

TEST_F(user_regs_test, names_match_whole) {
  veskarch *arch = sparc();
  for (const char *name : {"p", "pcx", "", "PS"}) EXPECT_EQ(user_reg_map_name_to_regnum(arch, name), -1) << name;
}

TEST_F(user_regs_test, an_architectures_own_user_register_comes_after_the_standard_ones) {
  veskarch *arch = sparc();
  const int own = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  user_reg_add(arch, "answer", [](frame_info *) { return value_ref_ptr(); });
  EXPECT_EQ(user_reg_map_name_to_regnum(arch, "answer"), own + 4);
  EXPECT_EQ(std::string(user_reg_map_regnum_to_name(arch, own + 4)), "answer");
}

} // namespace
} // namespace vesk
