#include "tail_call_slots.h"

#include <gtest/gtest.h>

namespace {

using standin::fill_tail_call_slots;
using standin::unfillable_tail_call;

/// The filled assembly, or the function whose tail call cannot be filled.
std::string filled(std::string_view assembly) {
  auto result = fill_tail_call_slots(assembly);
  if (auto *text = std::get_if<std::string>(&result)) return std::move(*text);
  return "unfillable in " + std::get<unfillable_tail_call>(result).function;
}

TEST(tail_call_slots, moves_the_instruction_before_a_tail_call_into_its_slot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      // With a register window, to a name and through a register, plain or with an offset.
      {"\tadd %i0, 1, %i0\n\trestore\n\tcall g\n\tnop\n.Ltmp1:\n", "\tadd %i0, 1, %i0\n\tcall g\n\trestore\n.Ltmp1:\n"},
      {"\tmov\t%i2, %i0\n\trestore\n\tjmp %i2\n\tnop\n", "\tmov\t%i2, %i0\n\tjmp %i2\n\trestore\n"},
      {"\trestore\n\tjmp %i2+8\n\tnop\n.Ltmp3:\n.Lfunc_end3:\n", "\tjmp %i2+8\n\trestore\n.Ltmp3:\n.Lfunc_end3:\n"},
      {"\trestore\n\tjmp %i2+-12\n\tnop\n", "\tjmp %i2+-12\n\trestore\n"},
      {"\trestore\n\tcall %i1\n\tnop\n", "\tcall %i1\n\trestore\n"},
      // Without one, %o7 is given back after the call has set it; the next block is reached only by a branch.
      {"\tmov\t%o7, %g1\n\tmov\t%g1, %o7\n\tcall mk\n\tnop\n", "\tmov\t%o7, %g1\n\tcall mk\n\tmov\t%g1, %o7\n"},
      {"\tmov\t%g1, %o7\n\tcall .umul\n\tnop\n.LBB0_2:\n\tretl\n\tnop\n",
       "\tcall .umul\n\tmov\t%g1, %o7\n.LBB0_2:\n\tretl\n\tnop\n"},
      // What describes the code may lie between; it stays where it is, and so do comments at the ends of lines.
      {"\trestore\n\t.loc\t1 5 3\n.Ltmp4:\n\n\t!DEBUG_VALUE: f:x <- $i0\n\t.cfi_restore %o7\n\tcall g\n\tnop\n",
       "\t.loc\t1 5 3\n.Ltmp4:\n\n\t!DEBUG_VALUE: f:x <- $i0\n\t.cfi_restore %o7\n\tcall g\n\trestore\n"},
      {"\trestore ! back\n\tcall g\n.Ltmp2:\n\tnop ! slot\n", "\tcall g\n.Ltmp2:\n\trestore ! back\n"},
      // A restore that carries a value into the caller's window does so from the slot as well.
      {"\trestore %i0, 1, %o0\n\tcall g\n\tnop\n", "\tcall g\n\trestore %i0, 1, %o0\n"},
      // One in each of two blocks, the second ending the text without a line end.
      {"\trestore\n\tcall f\n\tnop\n.LBB0_2:\n\trestore\n\tcall g\n\tnop",
       "\tcall f\n\trestore\n.LBB0_2:\n\tcall g\n\trestore"},
      // The program's own assembly at file scope ends, and the functions after it are clang's again.
      {"\t! Start of file scope inline assembly\n\trestore\n\tcall g\n\tnop\n\t! End of file scope inline assembly\n"
       "f:\n\trestore\n\tcall g\n\tnop\n",
       "\t! Start of file scope inline assembly\n\trestore\n\tcall g\n\tnop\n\t! End of file scope inline assembly\n"
       "f:\n\tcall g\n\trestore\n"},
  };
  for (const auto &[assembly, expected] : cases) EXPECT_EQ(filled(assembly), expected) << assembly;
}

TEST(tail_call_slots, leaves_every_other_slot_empty) {
  const std::string_view cases[] = {
      // Returns, a struct's return past the caller's unimp among them, which reads %o7 after the restore.
      "\trestore\n\tretl\n\tnop\n",
      "\trestore\n\tjmp %o7+12\n\tnop\n",
      "\trestore\n\tjmp %i7+8\n\tnop\n",
      // Ordinary calls; a copy into %o7 before one, which the call sets again, whose return is reached with or
      // without a label for the debugger between.
      "\tcall __cxa_atexit\n\tnop\n\trestore\n",
      "\tmov\t%i0, %o0\n\tcall g\n\tnop\n",
      "\tmov\t%g1, %o7\n\tcall f\n\tnop\n\tadd %o0, 1, %o0\n",
      "\tmov\t%g1, %o7\n\tcall f\n\tnop\n.Ltmp3:\n\t.loc\t1 4 2\n\tmov\t%o0, %i0\n",
      "\tmov\t%g1, %o7\n.LBB1_2:\n\tcall f\n\tnop\n\tmov\t%o0, %i0\n",
      // A jump leaves %o7 as the copy set it.
      "\tmov\t%g1, %o7\n\tjmp %o0\n\tnop\n",
      // What the program's own assembly says, inline or at file scope.
      "\t!APP\n\trestore\n\tcall g\n\tnop\n\t!NO_APP\n",
      "                                        ! Start of file scope inline assembly\n restore\n call g\n nop\n\n"
      "                                        ! End of file scope inline assembly\n",
  };
  for (const std::string_view assembly : cases) EXPECT_EQ(filled(assembly), assembly) << assembly;
}

TEST(tail_call_slots, refuses_a_tail_call_that_it_cannot_make_whole) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      // A call from the caller's window that comes back to the code after it.
      {"f:\n\tsave %sp, -96, %sp\n\trestore\n\tcall g\n\tnop\n\tmov\t%o0, %i0\n", "f"},
      // A slot that holds something else, or none.
      {"f2:\n\trestore\n\tcall g\n\tmov\t1, %o0\n", "f2"},
      {"f3:\n\trestore\n\tcall g\n", "f3"},
      // A block between, which other code may reach.
      {"f4:\n\trestore\n.LBB4_2:\n\tcall g\n\tnop\n", "f4"},
      {"f5:\n\tmov\t%g1, %o7\n.LBB5_2:\n\tcall g\n\tnop\n.Lfunc_end5:\n", "f5"},
      // A restore that would set the caller's return address, or the register that the jump then reads.
      {"f6:\n\trestore %g0, %o0, %o7\n\tcall g\n\tnop\n", "f6"},
      {"f7:\n\trestore %g0, %o0, %g1\n\tjmp %g1\n\tnop\n", "f7"},
      // The function is named as the source names it.
      {"_ZThn8_N5multi3tagEv:\n\trestore\n\tcall _ZN5multi3tagEv\n\tmov\t1, %o0\n",
       "non-virtual thunk to multi::tag()"},
  };
  for (const auto &[assembly, function] : cases)
    EXPECT_EQ(filled(assembly), "unfillable in " + std::string(function)) << assembly;
}

} // namespace
