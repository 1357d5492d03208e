#include "tail_call_slots.h"

#include <gtest/gtest.h>

namespace {

using standin::fill_tail_call_slots;

TEST(tail_call_slots, moves_the_instruction_before_a_tail_call_into_its_slot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      // With a register window, to a name and through a register.
      {"\tadd %i0, 1, %i0\n\trestore\n\tcall g\n\tnop\n.Ltmp1:\n", "\tadd %i0, 1, %i0\n\tcall g\n\trestore\n.Ltmp1:\n"},
      {"\tmov\t%i2, %i0\n\trestore\n\tjmp %i2\n\tnop\n", "\tmov\t%i2, %i0\n\tjmp %i2\n\trestore\n"},
      // Without one, %o7 is given back after the call has set it.
      {"\tmov\t%o7, %g1\n\tmov\t%g1, %o7\n\tcall mk\n\tnop\n", "\tmov\t%o7, %g1\n\tcall mk\n\tmov\t%g1, %o7\n"},
      // Two in a row, and one that ends the text without a line end.
      {"\trestore\n\tcall f\n\tnop\n\trestore\n\tcall g\n\tnop", "\tcall f\n\trestore\n\tcall g\n\trestore"},
  };
  for (const auto &[assembly, filled] : cases) EXPECT_EQ(fill_tail_call_slots(assembly), filled) << assembly;
}

TEST(tail_call_slots, leaves_every_other_slot_empty) {
  const std::string_view cases[] = {
      // Returns, a struct's return past the caller's unimp among them, which reads %o7 after the restore.
      "\trestore\n\tretl\n\tnop\n",
      "\trestore\n\tjmp %o7+12\n\tnop\n",
      "\trestore\n\tjmp %i7\n\tnop\n",
      // Ordinary calls, and a call whose slot something else fills.
      "\tcall __cxa_atexit\n\tnop\n\trestore\n",
      "\tmov\t%i0, %o0\n\tcall g\n\tnop\n",
      "\trestore\n\tcall g\n\tmov\t1, %o0\n",
      "\trestore %i0, 1, %o0\n\tcall g\n\tnop\n",
      // Apart, or cut short.
      "\trestore\n.Ltmp0:\n\tcall g\n\tnop\n",
      "\trestore\n\tcall g\n",
      "\tmov\t%g1, %o7\n\tjmp %o0\n\tnop\n",
      // What inline assembly says is left alone.
      "\t!APP\n\trestore\n\tcall g\n\tnop\n\t!NO_APP\n",
  };
  for (const std::string_view assembly : cases) EXPECT_EQ(fill_tail_call_slots(assembly), assembly) << assembly;
}

} // namespace
