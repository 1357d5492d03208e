/*
 * Checks where a function's body is taken to start, which depends both on the installed prologue
 * analyzer and on the line table. The fixture installs an analyzer with fixed prologue lengths and
 * builds one unit with f, a helper inlined at the end of f, and main. The expected addresses
 * follow from adding the prologue length to the entry and then moving on to the start of a line.
 */
#include "vesk/symbols/function_start.h"

#include "symtab_fixture.h"
#include "vesk/symbols/line_lookup.h"

namespace vesk {
namespace {

/// Prologues of four bytes; main's goes on for four more.
class four_byte_prologues : public prologue_analyzer {
public:
  // Off by default, so that main is handled like other functions until a test turns it on.
  bool main_hook = false;
  CORE_ADDR skip_prologue(veskarch *, CORE_ADDR pc) const override { return pc + 4; }
  bool skip_main_prologue_p(veskarch *) const override { return main_hook; }
  CORE_ADDR skip_main_prologue(veskarch *, CORE_ADDR pc) const override { return pc + 4; }
};

class function_starts : public testing::symtab_test {
protected:
  function_starts() {
    // The installed analyzer is a global pointer to a member of this fixture, so the destructor
    // must reset it before the member goes away.
    installed_prologue_analyzer() = &analyzer_;
    builder_.start_symtab("main.c", {}, 0x100);
    subfile &sub = *builder_.current_subfile();
    for (auto [line, pc] : std::vector<std::pair<int, CORE_ADDR>>{
             {10, 0x100}, {11, 0x108}, {12, 0x110}, {13, 0x118}, {0, 0x120}, {20, 0x200}, {21, 0x208}, {0, 0x210}})
      builder_.record_line(sub, line, pc);
    f_ = open_function("f", 0x100);
    // The helper is opened inside f and closed before it, so its block, 0x118 to 0x120, nests in
    // f's.
    inlined_ = open_function("helper", 0x118, false);
    inlined_->is_inlined = true;
    inlined_->line = 42;
    close_scope(0x120);
    close_scope(0x120);
    main_ = open_function("main", 0x200);
    close_scope(0x210);
    unit_ = builder_.end_symtab(0x210, *record_, 0);
  }
  ~function_starts() override { installed_prologue_analyzer() = nullptr; }

  four_byte_prologues analyzer_;
  symbol *f_ = nullptr, *inlined_ = nullptr, *main_ = nullptr;
  symtab *unit_ = nullptr;
};

TEST_F(function_starts, APrologueEndsAtTheNextLine) {
  ASSERT_NE(unit_, nullptr);
  // The address lies in the helper's block too, but an inlined copy does not count as the function
  // of an address.
  EXPECT_EQ(find_pc_function(0x11c), f_);
  const symtab_and_line entry = find_function_start_sal(f_, false);
  EXPECT_EQ(entry.pc, 0x100u);
  EXPECT_EQ(entry.line, 10);
  const symtab_and_line past = find_function_start_sal(f_, true);
  EXPECT_EQ(past.pc, 0x108u);
  EXPECT_EQ(past.line, 11);
  EXPECT_EQ(past.end, 0x110u);
  EXPECT_EQ(past.symtab, unit_);

  const struct {
    CORE_ADDR pc;
    bool explicit_pc;
    CORE_ADDR expected;
  } cases[] = {{0x100, false, 0x108}, {0x108, false, 0x108}, {0x10c, false, 0x10c}, {0x100, true, 0x100}};
  for (const auto &c : cases) {
    symtab_and_line sal = find_pc_line(c.pc, false);
    sal.pc = c.pc;
    sal.explicit_pc = c.explicit_pc;
    skip_prologue_sal(sal);
    EXPECT_EQ(sal.pc, c.expected) << std::hex << c.pc;
  }
  EXPECT_TRUE(in_prologue(nullptr, 0x104, 0));
  EXPECT_FALSE(in_prologue(nullptr, 0x10c, 0));
  EXPECT_EQ(skip_prologue_using_sal(nullptr, 0x100), 0x108u);
}

TEST_F(function_starts, ValidLocationsNeedNoSkipButMainsHookStillApplies) {
  ASSERT_NE(unit_, nullptr);
  unit_->locations_valid = true;
  // Where the unit's variable locations hold from the entry on, there is no need to skip, and the
  // entry itself is the result.
  EXPECT_EQ(find_function_start_sal(f_, true).pc, 0x100u);
  EXPECT_EQ(find_function_start_sal(main_, true).pc, 0x200u);
  analyzer_.main_hook = true;
  // Past the usual prologue to the next line, then past main's own.
  EXPECT_EQ(find_function_start_sal(main_, true).pc, 0x20cu);
}

TEST_F(function_starts, AStopAtAnInlinedBodyShowsItsCallSite) {
  ASSERT_NE(unit_, nullptr);
  // A prologue that ends inside the inlined body.
  class long_prologue : public prologue_analyzer {
  public:
    CORE_ADDR skip_prologue(veskarch *, CORE_ADDR pc) const override { return pc + 0x18; }
  } analyzer;
  installed_prologue_analyzer() = &analyzer;
  const symtab_and_line sal = find_function_start_sal(f_, true);
  EXPECT_EQ(sal.pc, 0x118u);
  EXPECT_EQ(sal.line, 42);
  EXPECT_EQ(sal.symtab, unit_);
}

} // namespace
} // namespace vesk
