#include "float_branches.h"

#include <gtest/gtest.h>

namespace {

using standin::separate_float_branches;

TEST(float_branches, a_branch_right_after_a_floating_point_operation_waits_a_nop) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      // clang's nop after the comparison, and an operation scheduled between it and the branch.
      {"\tfcmpd %f0, %f2\n\tnop\n\tfmuld %f0, %f4, %f0\n\tfbug .LBB0_2\n\tnop\n",
       "\tfcmpd %f0, %f2\n\tnop\n\tfmuld %f0, %f4, %f0\n\tnop\n\tfbug .LBB0_2\n\tnop\n"},
      // An annulled branch, and what describes the code between: the nop goes just before the branch.
      {"\tfaddd %f2, %f0, %f0\n\t.loc 1 4 7\n.Ltmp3:\n\t! comment\n\tfbule,a .LBB1_1\n",
       "\tfaddd %f2, %f0, %f0\n\t.loc 1 4 7\n.Ltmp3:\n\t! comment\n\tnop\n\tfbule,a .LBB1_1\n"},
      {"\tfcmps %f0, %f1\n\tfbe .L1", "\tfcmps %f0, %f1\n\tnop\n\tfbe .L1"},
      // Neither an integer instruction, a load into a floating-point register nor a branch of the integer codes needs
      // it.
      {"\tfcmpd %f0, %f2\n\tnop\n\tfbug .LBB0_2\n", "\tfcmpd %f0, %f2\n\tnop\n\tfbug .LBB0_2\n"},
      {"\tldd [%sp+96], %f0\n\tfbne .L2\n", "\tldd [%sp+96], %f0\n\tfbne .L2\n"},
      {"\tfaddd %f0, %f2, %f0\n\tbne .L2\n", "\tfaddd %f0, %f2, %f0\n\tbne .L2\n"},
      // The program's own assembly stays as written, and the assembler speaks of it.
      {"!APP\n\tfaddd %f0, %f2, %f0\n\tfbne .L2\n!NO_APP\n", "!APP\n\tfaddd %f0, %f2, %f0\n\tfbne .L2\n!NO_APP\n"},
  };
  for (const auto &[assembly, separated] : cases) EXPECT_EQ(separate_float_branches(assembly), separated) << assembly;
}

} // namespace
