// The bounds of functions known only from the linker's symbols, and the one-entry cache of the last answer.
#include "../readers/linked_program.h"

#include "vesk/readers/symbol_file.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/section_map.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class function_bounds : public testing::linked_program_test {
protected:
  /// Links and reads a program of three functions without sizes, `start`, `alpha` (two instructions) and `beta`,
  /// with the cache of the last answer empty.
  objfile *load(std::string_view name) {
    const std::string program = testing::link_program(
        dir_, name, "  .text\n  .global start, alpha, beta\nstart: nop\nalpha: nop\n  nop\nbeta: nop\n  retl\n  nop\n");
    EXPECT_FALSE(program.empty());
    clear_pc_function_cache();
    return symbol_file_add(program, 0, nullptr, 0);
  }
};

TEST_F(function_bounds, SymbolsWithoutSizesEndAtTheNextSymbolOrTheSection) {
  // No sizes: each function ends where the next symbol of its section starts, the last at the section's end.
  ASSERT_NE(load("bounds"), nullptr);
  const CORE_ADDR alpha = lookup_minimal_symbol("alpha").address(), beta = lookup_minimal_symbol("beta").address();
  struct lookup {
    CORE_ADDR pc;
    const char *name;
    CORE_ADDR start, end;
  };
  for (const lookup &l : {lookup{alpha + 4, "alpha", alpha, beta}, lookup{alpha, "alpha", alpha, beta},
                          lookup{beta + 8, "beta", beta, beta + 12}, lookup{alpha + 4, "alpha", alpha, beta}}) {
    SCOPED_TRACE(l.pc);
    std::string_view name;
    CORE_ADDR start = 1, end = 1;
    ASSERT_TRUE(find_pc_partial_function(l.pc, &name, &start, &end));
    EXPECT_EQ(name, l.name);
    EXPECT_EQ(start, l.start);
    EXPECT_EQ(end, l.end);
  }
  // Outside every section there is no function, though a symbol comes before the address.
  std::string_view name = "x";
  CORE_ADDR start = 1, end = 1;
  EXPECT_FALSE(find_pc_partial_function(beta + 0x1000, &name, &start, &end));
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  // Once the symbols are gone, and the cache with them, nothing is found.
  free_all_objfiles();
  clear_pc_function_cache();
  EXPECT_FALSE(find_pc_partial_function(alpha + 4, &name, &start, &end));
}

TEST_F(function_bounds, AnAnswerKeptIsForgottenWhenTheSymbolsMove) {
  objfile *record = load("moving");
  ASSERT_NE(record, nullptr);
  const CORE_ADDR alpha = lookup_minimal_symbol("alpha").address(), beta = lookup_minimal_symbol("beta").address();
  std::string_view name;
  CORE_ADDR start = 0, end = 0;
  ASSERT_TRUE(find_pc_partial_function(alpha + 4, &name, &start, &end));
  ASSERT_EQ(start, alpha);
  // Moved by one instruction, the function now starts where its second one was, inside the bounds asked last.
  std::vector<CORE_ADDR> offsets = record->section_offsets;
  offsets[size_t(record->sect_index_text)] += 4;
  ASSERT_TRUE(objfile_relocate(*record, offsets));
  ASSERT_TRUE(find_pc_partial_function(alpha + 4, &name, &start, &end));
  EXPECT_EQ(name, "alpha");
  EXPECT_EQ(start, alpha + 4);
  EXPECT_EQ(end, beta + 4);
}

} // namespace
} // namespace vesk
