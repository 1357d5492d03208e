/*
 * Checks the text that locexpr_describe_location_1 writes for a variable's DWARF expression: a
 * phrase for common locations, a disassembly for others, an error for bytes that cannot be
 * decoded. Most tests go through describe, which sets up the symbol and context and lets an error
 * pass to its caller. The nesting test builds its input with nested_entry_values and, past the
 * bound, makes the call itself, because it needs the text written before the error.
 */
#include "vesk/readers/dwarf/location_description.h"

#include "formats/dwarf/operation_constants.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct description_case {
  const char *what;
  std::vector<uint8_t> exp;
  bool always_disassemble;
  const char *text;
};

std::string describe(const std::vector<uint8_t> &exp, bool all) {
  symbol sym;
  sym.ginfo.name = "v";
  location_description_context context;
  context.always_disassemble = all;
  context.objfile_name = "prog";
  // Any type offset is answered with int, so the typed constant's 0x2a shows as int [0x2a].
  context.type_name = [](uint64_t) { return std::string("int"); };
  string_file out;
  locexpr_describe_location_1(sym, 0x1000, out, exp, context);
  return out.string();
}

// Branch operands are read high byte first and count from the end of the operation's three bytes:
// DW_OP_bra at 1 ends at 4 and adds 1 to reach 5; DW_OP_skip at 5 ends at 8 and adds 0xfffd, or
// -3, to reach 5 too.
TEST(LocationDescription, CommonLocationsHavePhrasesAndTheRestIsDisassembled) {
  // Without an architecture, registers are named by their numbers.
  const description_case cases[] = {
      {"a register", {DW_OP_reg5}, false, "a variable in $5"},
      {"a register by number", {DW_OP_regx, 0x81, 0x01}, false, "a variable in $129"},
      {"a base register", {DW_OP_breg14, 8}, false, "a variable at offset 8 from base reg $14"},
      {"a constant", {DW_OP_lit3, DW_OP_stack_value}, false, "the constant 3"},
      {"a register and an empty piece",
       {DW_OP_reg3, DW_OP_piece, 4, DW_OP_piece, 4},
       false,
       "a variable in $3 [4-byte piece], and an empty 4-byte piece"},
      {"a bit piece", {DW_OP_reg1, DW_OP_bit_piece, 3, 2}, false, "a variable in $1 [3-bit piece, offset 2 bits]"},
      {"a thread-local variable",
       {DW_OP_addr, 0, 0, 0, 0x10, DW_OP_GNU_push_tls_address},
       false,
       "a thread-local variable at offset 0x10 in the thread-local storage for `prog'"},
      {"a computed address",
       {DW_OP_breg14, 4, DW_OP_deref, DW_OP_plus_uconst, 12},
       false,
       "a complex DWARF expression:\n     0: DW_OP_breg14 4 [$14]\n     2: DW_OP_deref\n     3: DW_OP_plus_uconst "
       "12\n"},
      {"everything disassembled",
       {DW_OP_reg3, DW_OP_piece, 4},
       true,
       "a complex DWARF expression:\n     0: DW_OP_reg3 [$3]\n     1: DW_OP_piece 4 (bytes)\n"},
      {"a typed constant's bytes are skipped",
       {DW_OP_GNU_const_type, 0x2a, 4, 1, 2, 3, 4, DW_OP_stack_value},
       false,
       "a complex DWARF expression:\n     0: DW_OP_GNU_const_type<int [0x2a]>\n     7: DW_OP_stack_value\n"},
      {"an entry value disassembles its block deeper",
       {DW_OP_GNU_entry_value, 1, DW_OP_reg8, DW_OP_stack_value},
       false,
       "a complex DWARF expression:\n     0: DW_OP_GNU_entry_value\n       2: DW_OP_reg8 [$8]\n     3: "
       "DW_OP_stack_value\n"},
      {"branches name their targets",
       {DW_OP_lit1, DW_OP_bra, 0, 1, DW_OP_lit2, DW_OP_skip, 0xff, 0xfd},
       false,
       "a complex DWARF expression:\n     0: DW_OP_lit1\n     1: DW_OP_bra 5\n     4: DW_OP_lit2\n     5: DW_OP_skip "
       "to "
       "5\n"},
  };
  for (const description_case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(describe(c.exp, c.always_disassemble), c.text);
  }
}

TEST(LocationDescription, DamagedExpressionsAreErrors) {
  struct damage {
    std::vector<uint8_t> exp;
    const char *message;
  };
  // DW_OP_breg14 and its offset take bytes 0 and 1, so the unknown opcode is reported at 2.
  for (const damage &d :
       {damage{{DW_OP_reg1, DW_OP_piece}, "DWARF expression error: ran off end of buffer reading uleb128 value"},
        damage{{DW_OP_breg14, 4, DW_OP_const4u, 1, 2}, "DWARF expression error: ran off end of buffer reading operand"},
        damage{{DW_OP_breg14, 4, 0x01}, "Unrecognized DWARF opcode 0x01 at 2"}}) {
    SCOPED_TRACE(d.message);
    try {
      describe(d.exp, false);
      // FAIL returns from the whole test, so later rows are not tried.
      FAIL();
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, d.message);
    }
  }
}

/// DEPTH entry values, each around the next, the innermost around DW_OP_reg24.
std::vector<uint8_t> nested_entry_values(int depth) {
  std::vector<uint8_t> exp{DW_OP_reg24};
  for (int i = 0; i < depth; ++i) {
    std::vector<uint8_t> outer{DW_OP_GNU_entry_value};
    // Writes the length as a uleb128, seven bits a byte, lowest first, with the top bit set while
    // more follow: 129 becomes 0x81 0x01.
    for (size_t length = exp.size();; length >>= 7) {
      outer.push_back(uint8_t((length & 0x7f) | (length >= 0x80 ? 0x80 : 0)));
      if (length < 0x80) break;
    }
    outer.insert(outer.end(), exp.begin(), exp.end());
    exp = std::move(outer);
  }
  return exp;
}

TEST(LocationDescription, EntryValuesNestedTooDeeplyStopTheDisassembly) {
  // Each level is a line indented two more than the one around it: the heading, 64 levels and the register.
  const std::string deepest = describe(nested_entry_values(64), false);
  EXPECT_EQ(std::count(deepest.begin(), deepest.end(), '\n'), 66);
  // The wrapped blocks are 1, 3, 5 and so on up to 127 bytes, so each level adds two bytes and the
  // register sits at 128. Offsets are right-aligned in four columns, hence 4 - 3 for three digits.
  EXPECT_TRUE(deepest.ends_with("\n" + std::string(2 + 2 * 64 + 4 - 3, ' ') + "128: DW_OP_reg24 [$24]\n"));

  // Past the bound the disassembly stops, whatever the depth: what it printed is the bound's levels.
  std::vector<std::string> printed;
  for (const int depth : {65, 20'000}) {
    SCOPED_TRACE(depth);
    symbol sym;
    sym.ginfo.name = "g";
    location_description_context context;
    // Declared outside the try so that what was printed before the error can still be counted.
    string_file out;
    try {
      locexpr_describe_location_1(sym, 0x1000, out, nested_entry_values(depth), context);
      FAIL();
    } catch (const vesk_exception &e) {
      EXPECT_TRUE(e.message.starts_with("DWARF expression error: entry values nested more than 64 deep at "))
          << e.message;
    }
    // The heading and 65 entry values: the 65th operation is still printed, and the error comes in
    // place of its block.
    EXPECT_EQ(std::count(out.string().begin(), out.string().end(), '\n'), 66);
    printed.push_back(out.string());
  }
  // Only sizes are compared: the deeper expression has longer length fields and so other offsets,
  // but padding keeps the lines equally long.
  EXPECT_EQ(printed[0].size(), printed[1].size());
}

} // namespace
} // namespace vesk
