/*
 * Evaluates small DWARF expressions against an artificial target and checks the stack, the kind of
 * location, the recorded pieces and the exact error texts. `test_context` supplies registers,
 * memory and types whose contents follow from their numbers, so expected results can be worked out
 * by hand. `run` turns an evaluation into a string, either the top of the stack or the error, and
 * most tables of cases go through it. The last tests leave the evaluator aside and check the
 * functions that recognise simple blocks by their shape. Operands are big-endian, and untyped
 * numbers have 32 bits.
 */
#include "vesk/readers/dwarf/expression.h"

#include "formats/dwarf/operation_constants.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vesk {
namespace {

using bytes = std::vector<uint8_t>;

/// A client with registers r<n> = 0x1000 * n, memory that holds each address's low byte at that address, a frame
/// base of DW_OP_breg30 0 and a CFA of 0x8000.
class test_context : public dwarf_expr_context {
public:
  CORE_ADDR read_addr_from_reg(int regnum) override { return CORE_ADDR(0x1000) * CORE_ADDR(regnum); }
  // Four bytes read at 16 are 10 11 12 13, which as a big-endian number is 0x10111213 = 269554195.
  // Two bytes give 0x1011 = 4113.
  void read_mem(uint8_t *buffer, CORE_ADDR address, size_t length) override {
    for (size_t i = 0; i < length; ++i) buffer[i] = uint8_t(address + i);
  }
  std::vector<uint8_t> get_frame_base() override { return frame_base; }
  CORE_ADDR get_frame_cfa() override { return 0x8000; }
  // The base is far from the other values, so a result such as 0x40000 + 16 = 262160 shows that
  // the offset went through here.
  CORE_ADDR get_tls_address(CORE_ADDR offset) override { return 0x40000 + offset; }
  // The called expression runs in the same context and leaves its result on the caller's stack.
  // Offset 0x2a yields an expression that calls 0x2a again, an endless recursion for the nesting
  // limit to stop; other offsets push 7.
  void dwarf_call(uint64_t die_offset) override {
    ++calls;
    eval(die_offset == 0x2a ? bytes{DW_OP_call2, 0, 0x2a} : bytes{DW_OP_lit7});
  }
  // Small numbers stand in for DIE offsets: 1 and 2 are the 32-bit integers, signed and unsigned,
  // and 3 is a 16-bit one for cases where sizes must differ. Null means that there is no such
  // type.
  struct type *get_base_type(uint64_t die_offset) override {
    const builtin_type &b = get_builtin_type(arch);
    switch (die_offset) {
    case 1: return b.builtin_int32;
    case 2: return b.builtin_uint32;
    case 3: return b.builtin_uint16;
    default: return nullptr;
    }
  }
  void push_dwarf_reg_entry_value(call_site_parameter_kind kind, call_site_parameter_u kind_u,
                                  int deref_size) override {
    // Keeps the request for the tests to inspect and pushes 0x77, so that the expression still has
    // a result, 119.
    entry = {kind, kind_u.dwarf_reg, deref_size};
    push_address(0x77, false);
  }

  // With register 30 at 0x1e000, `DW_OP_fbreg 8` comes to 122880 + 8 = 122888.
  bytes frame_base{DW_OP_breg0 + 30, 0};
  int calls = 0;
  struct {
    int kind = -1, reg = 0, deref = 0;
  } entry;
};

/// The top of the stack as an unsigned number, or the error's message.
std::string run(const bytes &expression, test_context &context) {
  std::string outcome;
  // Fetching the result happens under the same guard as the evaluation, so an error from either
  // comes back as text. "empty" tells an expression that left nothing from one that left 0.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        context.eval(expression);
        outcome = context.stack.empty() ? "empty" : std::to_string(context.fetch_address(0));
      }))
    return caught->message;
  return outcome;
}
// For cases where nothing but the outcome matters; the context is gone on return.
std::string run(const bytes &expression) {
  test_context context;
  return run(expression, context);
}

TEST(DwarfExpressions, ComputeWhatEachOperationSays) {
  // Results are printed as unsigned 32-bit addresses, so -1 appears as 4294967295. Operands count
  // from the instruction after them: `DW_OP_skip, 0, 1` passes over one byte, and the loop's
  // 0xfffa is -6, from offset 7 back to `DW_OP_lit1` at 1. Division is signed, -12 / 3 = -4,
  // printed as 4294967292. `DW_OP_pick` counts from the top, starting at 0.
  const std::vector<std::pair<bytes, std::string>> cases{
      {{DW_OP_lit0 + 5}, "5"},
      {{DW_OP_const1u, 0xff}, "255"},
      {{DW_OP_const1s, 0xff}, "4294967295"},
      {{DW_OP_const2u, 0x12, 0x34}, "4660"},
      {{DW_OP_const4u, 0x12, 0x34, 0x56, 0x78}, "305419896"},
      {{DW_OP_constu, 0xe5, 0x8e, 0x26}, "624485"},
      {{DW_OP_consts, 0x7f}, "4294967295"},
      {{DW_OP_addr, 0, 0, 0x10, 0}, "4096"},
      {{DW_OP_breg0 + 2, 0x7c}, "8188"},
      {{DW_OP_bregx, 3, 4}, "12292"},
      {{DW_OP_fbreg, 8}, "122888"},
      {{DW_OP_call_frame_cfa}, "32768"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_dup, DW_OP_plus, DW_OP_plus}, "5"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_over}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_pick, 2}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_drop}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_swap}, "1"},
      // rot: the top becomes the third, the second the top.
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_rot}, "2"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_rot, DW_OP_drop}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lit3, DW_OP_rot, DW_OP_drop, DW_OP_drop}, "3"},
      {{DW_OP_lit0 + 16, DW_OP_deref}, "269554195"},
      {{DW_OP_lit0 + 16, DW_OP_deref_size, 2}, "4113"},
      {{DW_OP_lit0 + 16, DW_OP_GNU_deref_type, 2, 2}, "4113"},
      {{DW_OP_consts, 0x79, DW_OP_abs}, "7"},
      {{DW_OP_lit7, DW_OP_neg}, "4294967289"},
      {{DW_OP_lit0, DW_OP_not}, "4294967295"},
      {{DW_OP_lit7, DW_OP_plus_uconst, 0x80, 0x01}, "135"},
      {{DW_OP_lit0 + 12, DW_OP_lit0 + 10, DW_OP_and}, "8"},
      {{DW_OP_lit0 + 12, DW_OP_lit0 + 10, DW_OP_or}, "14"},
      {{DW_OP_lit0 + 12, DW_OP_lit0 + 10, DW_OP_xor}, "6"},
      {{DW_OP_lit0 + 12, DW_OP_lit3, DW_OP_minus}, "9"},
      {{DW_OP_lit0 + 12, DW_OP_lit3, DW_OP_mul}, "36"},
      {{DW_OP_consts, 0x74, DW_OP_lit3, DW_OP_div}, "4294967292"},
      // Untyped DW_OP_mod is unsigned: 0xfffffff9 % 3.
      {{DW_OP_consts, 0x79, DW_OP_lit3, DW_OP_mod}, "0"},
      {{DW_OP_lit1, DW_OP_lit0 + 31, DW_OP_shl}, "2147483648"},
      // shr is logical and shra arithmetic, whatever the type's sign.
      {{DW_OP_consts, 0x70, DW_OP_lit1, DW_OP_shr}, "2147483640"},
      {{DW_OP_consts, 0x70, DW_OP_lit1, DW_OP_shra}, "4294967288"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_lt}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_gt}, "0"},
      {{DW_OP_lit2, DW_OP_lit2, DW_OP_le}, "1"},
      {{DW_OP_lit1, DW_OP_lit2, DW_OP_ge}, "0"},
      {{DW_OP_lit2, DW_OP_lit2, DW_OP_eq}, "1"},
      {{DW_OP_lit2, DW_OP_lit2, DW_OP_ne}, "0"},
      {{DW_OP_skip, 0, 1, DW_OP_lit1, DW_OP_lit2}, "2"},
      {{DW_OP_lit1, DW_OP_bra, 0, 1, DW_OP_lit3, DW_OP_lit4}, "4"},
      {{DW_OP_lit0, DW_OP_bra, 0, 1, DW_OP_lit3}, "3"},
      // A loop: count 3 down to 0.
      {{DW_OP_lit3, DW_OP_lit1, DW_OP_minus, DW_OP_dup, DW_OP_bra, 0xff, 0xfa}, "0"},
      {{DW_OP_nop, DW_OP_lit1}, "1"},
      {{DW_OP_lit0 + 16, DW_OP_GNU_push_tls_address}, "262160"},
      {{DW_OP_call2, 0, 5}, "7"},
      {{DW_OP_GNU_const_type, 2, 4, 0, 0, 1, 0}, "256"},
      {{DW_OP_GNU_const_type, 3, 2, 0xff, 0xfe, DW_OP_GNU_convert, 0}, "65534"},
      {{DW_OP_consts, 0x7f, DW_OP_GNU_reinterpret, 2}, "4294967295"},
      {{}, "empty"},
  };
  for (const auto &[expression, outcome] : cases) {
    // A new context for each case keeps one expression's stack out of the next.
    test_context context;
    EXPECT_EQ(run(expression, context), outcome) << testing::PrintToString(expression);
    // Memory is the kind of location unless an operation says otherwise, and this holds for the
    // empty expression too.
    EXPECT_EQ(context.location, DWARF_VALUE_MEMORY) << testing::PrintToString(expression);
  }
}

TEST(DwarfExpressions, RefuseBadStacksTypesAndOperations) {
  // Two different limits show up here. The recursive call is stopped by its nesting depth, and the
  // branches back to the expression's start by the number of operations: 0xfffd is -3, the length
  // of the `DW_OP_skip` itself. Of the bad branch targets, 0x8000 is negative and leads before the
  // start, while 9 leads past the end. Comparisons want equal types, so an untyped 1 does not
  // compare with a `uint32` constant although both have 32 bits.
  const std::vector<std::pair<bytes, std::string>> cases{
      {{DW_OP_plus}, "Asked for position 0 of stack, stack only has 0 elements on it."},
      {{DW_OP_drop}, "dwarf expression stack underflow"},
      {{DW_OP_lit1, DW_OP_pick, 3}, "Asked for position 3 of stack, stack only has 1 elements on it."},
      {{DW_OP_lit1, DW_OP_swap}, "Not enough elements for DW_OP_swap.  Need 2, have 1."},
      {{DW_OP_lit1, DW_OP_lit1, DW_OP_rot}, "Not enough elements for DW_OP_rot.  Need 3, have 2."},
      {{DW_OP_lit1, DW_OP_GNU_const_type, 2, 4, 0, 0, 0, 1, DW_OP_lt}, "Incompatible types on DWARF stack"},
      {{DW_OP_GNU_const_type, 9, 1, 0}, "Could not find type for DW_OP_GNU_const_type"},
      {{DW_OP_GNU_const_type, 1, 2, 0, 0}, "DW_OP_GNU_const_type has different sizes for type and data"},
      // A size of 0 would read the type's bytes from beyond the operand.
      {{DW_OP_GNU_const_type, 1, 0}, "DW_OP_GNU_const_type has different sizes for type and data"},
      {{DW_OP_lit1, DW_OP_GNU_reinterpret, 3}, "DW_OP_GNU_reinterpret has wrong size"},
      {{DW_OP_reg0 + 1, DW_OP_lit1},
       "DWARF-2 expression error: DW_OP_reg operations must be used either alone or "
       "in conjunction with DW_OP_piece or DW_OP_bit_piece."},
      {{DW_OP_regx, 5, DW_OP_GNU_uninit},
       "DWARF-2 expression error: `DW_OP_regx' operations must be used either "
       "alone or in conjunction with DW_OP_piece or DW_OP_bit_piece."},
      {{DW_OP_lit1, DW_OP_stack_value, DW_OP_lit1},
       "DWARF-2 expression error: `DW_OP_stack_value' operations must "
       "be used either alone or in conjunction with DW_OP_piece or "
       "DW_OP_bit_piece."},
      {{DW_OP_GNU_uninit, DW_OP_lit1}, "DWARF-2 expression error: DW_OP_GNU_uninit must always be the very last op."},
      {{DW_OP_implicit_value, 4, 1, 2}, "DW_OP_implicit_value: too few bytes available."},
      {{DW_OP_GNU_entry_value, 3, DW_OP_reg0}, "DW_OP_GNU_entry_value: too few bytes available."},
      {{DW_OP_GNU_entry_value, 2, DW_OP_lit1, DW_OP_lit2},
       "DWARF-2 expression error: DW_OP_GNU_entry_value is supported only for single DW_OP_reg* or for "
       "DW_OP_breg*(0)+DW_OP_deref*"},
      {{DW_OP_xderef}, "Unhandled dwarf expression opcode 0x18"},
      {{DW_OP_push_object_address}, "Unhandled dwarf expression opcode 0x97"},
      {{0x02}, "Unhandled dwarf expression opcode 0x2"},
      {{0xff}, "Unhandled dwarf expression opcode 0xff"},
      {{DW_OP_call2, 0, 0x2a}, "DWARF-2 expression error: Loop detected (257)."},
      {{DW_OP_skip, 0xff, 0xfd}, "DWARF-2 expression error: Loop detected (1000000 operations)."},
      {{DW_OP_lit1, DW_OP_bra, 0xff, 0xfc}, "DWARF-2 expression error: Loop detected (1000000 operations)."},
      {{DW_OP_constu, 0x80}, "DWARF expression error: ran off end of buffer reading uleb128 value"},
      {{DW_OP_consts, 0xff}, "DWARF expression error: ran off end of buffer reading sleb128 value"},
      {{DW_OP_addr, 0, 0}, "DWARF expression error: ran off end of buffer reading operand"},
      {{DW_OP_const8u, 1, 2, 3}, "DWARF expression error: ran off end of buffer reading operand"},
      {{DW_OP_skip, 0}, "DWARF expression error: ran off end of buffer reading operand"},
      {{DW_OP_skip, 0x80, 0}, "DWARF expression error: branch target outside the expression"},
      {{DW_OP_lit1, DW_OP_bra, 0, 9}, "DWARF expression error: branch target outside the expression"},
      {{DW_OP_pick}, "DWARF expression error: ran off end of buffer reading operand"},
  };
  for (const auto &[expression, message] : cases)
    EXPECT_EQ(run(expression), message) << testing::PrintToString(expression);
}

TEST(DwarfExpressions, MarkOnlyTruncatedExpressionsAsDamaged) {
  // The flag separates two sorts of failure: operands missing from the end of the block, here
  // three of four bytes, and a complete expression that makes no sense.
  test_context cut, bad;
  run({DW_OP_const4u, 1}, cut);
  run({DW_OP_plus}, bad);
  EXPECT_TRUE(cut.truncated);
  EXPECT_FALSE(bad.truncated);
}

TEST(DwarfExpressions, RelocateAddressesButNotThreadOffsets) {
  test_context context;
  // The offset is where the object file was loaded relative to its linked addresses: 0x10 + 0x100
  // = 272.
  context.offset = 0x100;
  EXPECT_EQ(run({DW_OP_addr, 0, 0, 0, 0x10}, context), "272");
  test_context tls;
  tls.offset = 0x100;
  // The same operand is an offset into thread-local storage when the TLS operation follows, so it
  // must stay 0x10. Relocated, it would give 262416 and not 262160.
  EXPECT_EQ(run({DW_OP_addr, 0, 0, 0, 0x10, DW_OP_GNU_push_tls_address}, tls), "262160");
}

TEST(DwarfExpressions, DescribeWhereTheObjectLives) {
  test_context reg;
  run({DW_OP_reg0 + 5}, reg);
  EXPECT_EQ(reg.location, DWARF_VALUE_REGISTER);
  // For a register location the stack holds the register's number, 5, and not its contents,
  // 0x5000.
  EXPECT_EQ(reg.fetch_address(0), 5u);

  test_context uninit;
  // The uninitialised mark is one of the few operations allowed after a register, provided that it
  // comes last.
  run({DW_OP_reg0 + 5, DW_OP_GNU_uninit}, uninit);
  EXPECT_EQ(uninit.location, DWARF_VALUE_REGISTER);
  EXPECT_FALSE(uninit.initialized);

  test_context stack;
  run({DW_OP_lit3, DW_OP_stack_value}, stack);
  EXPECT_EQ(stack.location, DWARF_VALUE_STACK);

  test_context literal;
  // The block is a named object so that its bytes still exist when `data` is read back below.
  const bytes block{DW_OP_implicit_value, 2, 0xab, 0xcd};
  run(block, literal);
  EXPECT_EQ(literal.location, DWARF_VALUE_LITERAL);
  EXPECT_EQ(bytes(literal.data.begin(), literal.data.end()), (bytes{0xab, 0xcd}));

  // A lone implicit pointer is one piece of an address's size.
  test_context pointer;
  run({DW_OP_GNU_implicit_pointer, 0, 0, 0, 0x40, 4}, pointer);
  ASSERT_EQ(pointer.pieces.size(), 1u);
  EXPECT_EQ(pointer.pieces[0].location, DWARF_VALUE_IMPLICIT_POINTER);
  // Piece sizes are counted in bits: an address of 4 bytes gives 32.
  EXPECT_EQ(pointer.pieces[0].size, 32u);
  EXPECT_EQ(pointer.pieces[0].ptr.die, 0x40u);
  EXPECT_EQ(pointer.pieces[0].ptr.offset, 4);

  test_context frame;
  // A reference size of -1 marks the context of a frame description, where there are no DIEs for
  // an implicit pointer to refer to.
  frame.ref_addr_size = -1;
  EXPECT_EQ(run({DW_OP_GNU_implicit_pointer, 0, 0, 0, 0x40, 4}, frame),
            "DWARF-2 expression error: DW_OP_GNU_implicit_pointer is not allowed in frame context");
}

TEST(DwarfExpressions, RecordPiecesAndPopWhatTheyConsumed) {
  test_context context;
  // Five pieces in a row, one for each kind of location. A piece takes the location before it off
  // the stack and resets the kind, or else the second piece would still count as a register.
  // `DW_OP_piece` gives bytes and `DW_OP_bit_piece` gives bits, here 3 bits at offset 2.
  run({DW_OP_reg0 + 3, DW_OP_piece, 4, DW_OP_lit0 + 16, DW_OP_piece, 2, DW_OP_implicit_value, 1, 9, DW_OP_piece, 1,
       DW_OP_lit5, DW_OP_stack_value, DW_OP_bit_piece, 3, 2, DW_OP_piece, 1},
      context);
  ASSERT_EQ(context.pieces.size(), 5u);
  // The pieces now carry the values, and nothing may be left over for a later reader to take as
  // the object's address.
  EXPECT_TRUE(context.stack.empty());
  const auto &p = context.pieces;
  EXPECT_EQ(p[0].location, DWARF_VALUE_REGISTER);
  EXPECT_EQ(p[0].regno, 3);
  EXPECT_EQ(p[0].size, 32u);
  EXPECT_EQ(p[1].location, DWARF_VALUE_MEMORY);
  EXPECT_EQ(p[1].mem.addr, 16u);
  EXPECT_EQ(p[1].size, 16u);
  EXPECT_EQ(p[2].location, DWARF_VALUE_LITERAL);
  EXPECT_EQ(p[2].literal.size(), 1u);
  EXPECT_EQ(p[3].location, DWARF_VALUE_STACK);
  EXPECT_EQ(value_as_long(*p[3].value), 5);
  EXPECT_EQ(p[3].size, 3u);
  EXPECT_EQ(p[3].offset, 2u);
  // A piece with nothing on the stack has no location.
  EXPECT_EQ(p[4].location, DWARF_VALUE_OPTIMIZED_OUT);

  test_context fb;
  run({DW_OP_fbreg, 4}, fb);
  // An address formed from the frame base is known to lie on the stack, and the stack entry
  // remembers that.
  EXPECT_TRUE(fb.fetch_in_stack_memory(0));
}

/// The bytes of entry 0 widened to `length`, in hexadecimal; "none" when it is not widened.
std::string widened(const bytes &expression, size_t length) {
  // With nothing on the stack the evaluation's own outcome is passed on, so a case that breaks
  // shows its error text and not a wrong number.
  test_context context;
  const std::string outcome = run(expression, context);
  if (context.stack.empty()) return outcome;
  const value_ref_ptr wide = context.fetch_widened(0, length);
  if (!wide) return "none";
  std::string hex;
  // Bytes are printed in the target's order, which is big-endian, so the text reads like the
  // number itself.
  for (const uint8_t byte : value_contents(*wide))
    hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
  return hex;
}

TEST(DwarfExpressions, WidenANarrowNumberToItsObject) {
  // In 32 bits both `DW_OP_consts` -1 and `DW_OP_constu` 0xffffffff are the same pattern, yet they
  // widen differently, to all ones and to 00000000ffffffff. That requires the written constant to
  // be kept beside the narrow value. The constant 0x81 80 80 80 10 is 1 + (0x10 << 28) =
  // 0x100000001. Adding 0 to it is arithmetic in the generic type and leaves 1. Length 16 is
  // refused as wider than a target integer, and lengths 4 and 2 because nothing needs widening.
  const std::vector<std::tuple<bytes, size_t, std::string>> cases{
      // Constants keep the number that was written, beyond the 32 bits of the generic type.
      {{DW_OP_consts, 0}, 8, "0000000000000000"},
      {{DW_OP_consts, 0x7f}, 8, "ffffffffffffffff"},
      {{DW_OP_constu, 0xff, 0xff, 0xff, 0xff, 0x0f}, 8, "00000000ffffffff"},
      {{DW_OP_constu, 0x81, 0x80, 0x80, 0x80, 0x10}, 8, "0000000100000001"},
      {{DW_OP_const8u, 0, 0, 0, 1, 0, 0, 0, 2}, 8, "0000000100000002"},
      {{DW_OP_const8s, 0xff, 0xff, 0xff, 0xfe, 0, 0, 0, 0}, 8, "fffffffe00000000"},
      {{DW_OP_const4u, 0x80, 0, 0, 0}, 8, "0000000080000000"},
      {{DW_OP_const1s, 0x80}, 8, "ffffffffffffff80"},
      {{DW_OP_lit0 + 9}, 8, "0000000000000009"},
      // Copies and moves keep the constant.
      {{DW_OP_constu, 0x81, 0x80, 0x80, 0x80, 0x10, DW_OP_dup}, 8, "0000000100000001"},
      {{DW_OP_constu, 0x81, 0x80, 0x80, 0x80, 0x10, DW_OP_lit1, DW_OP_swap}, 8, "0000000100000001"},
      // A computed number is extended by its type, the signed generic one.
      {{DW_OP_lit1, DW_OP_neg}, 8, "ffffffffffffffff"},
      {{DW_OP_breg0 + 1, 0}, 8, "0000000000001000"},
      {{DW_OP_constu, 0x81, 0x80, 0x80, 0x80, 0x10, DW_OP_lit0, DW_OP_plus}, 8, "0000000000000001"},
      // Only what is narrower than the object, within a target integer.
      {{DW_OP_lit1}, 4, "none"},
      {{DW_OP_lit1}, 2, "none"},
      {{DW_OP_lit1}, 16, "none"},
  };
  for (const auto &[expression, length, expected] : cases) EXPECT_EQ(widened(expression, length), expected) << expected;

  // A stack piece as wide as a 64-bit object holds its whole number.
  test_context pieces;
  run({DW_OP_consts, 0x7f, DW_OP_stack_value, DW_OP_piece, 8, DW_OP_lit3, DW_OP_stack_value, DW_OP_piece, 4}, pieces);
  ASSERT_EQ(pieces.pieces.size(), 2u);
  // The size of the piece decides the width: 8 bytes widen the constant -1 to a 64-bit value,
  // while the 4-byte piece keeps the generic type.
  EXPECT_EQ(check_typedef(pieces.pieces[0].value->type)->length, 8u);
  EXPECT_EQ(value_as_long(*pieces.pieces[0].value), -1);
  EXPECT_EQ(check_typedef(pieces.pieces[1].value->type)->length, 4u);
}

TEST(DwarfExpressions, BoundTheOperationsOfAnEvaluationWithItsNestedOnes) {
  // A loop that ends: 200,000 rounds of four operations count down to zero, twice in one context.
  const bytes countdown{DW_OP_constu, 0xc0, 0x9a, 0x0c, DW_OP_lit1, DW_OP_minus, DW_OP_dup, DW_OP_bra, 0xff, 0xfa};
  test_context twice;
  EXPECT_EQ(run(countdown, twice), "0");
  EXPECT_EQ(run(countdown, twice), "0");
  // A frame base that loops counts against the expression that asked for it.
  test_context fb;
  // The frame base is an expression of its own, evaluated in the midst of `DW_OP_fbreg`. This one
  // jumps back to itself forever, and the error shows that nested work has no unlimited allowance.
  fb.frame_base = {DW_OP_skip, 0xff, 0xfd};
  EXPECT_EQ(run({DW_OP_fbreg, 0}, fb), "DWARF-2 expression error: Loop detected (1000000 operations).");
  // The bound is the context's: a loop that would end is stopped past it.
  test_context few;
  few.max_steps = 1000;
  // 0xe8 0x07 is 1000 rounds, about 4000 operations, so this loop ends by itself but not within
  // the bound of 1000.
  EXPECT_EQ(run({DW_OP_constu, 0xe8, 0x07, DW_OP_lit1, DW_OP_minus, DW_OP_dup, DW_OP_bra, 0xff, 0xfa}, few),
            "DWARF-2 expression error: Loop detected (1000 operations).");
}

TEST(DwarfExpressions, AskForEntryValuesOfRegistersOnly) {
  test_context reg;
  // The operand is a block of its own: a length, then a lone register operation. The block is
  // matched by shape to learn the register, 8, and the result is the 0x77 pushed by the context. A
  // `deref` of -1 means that the register's value itself is wanted.
  EXPECT_EQ(run({DW_OP_GNU_entry_value, 1, DW_OP_reg0 + 8}, reg), "119");
  EXPECT_EQ(reg.entry.kind, CALL_SITE_PARAMETER_DWARF_REG);
  EXPECT_EQ(reg.entry.reg, 8);
  EXPECT_EQ(reg.entry.deref, -1);
  test_context deref;
  run({DW_OP_GNU_entry_value, 3, DW_OP_breg0 + 9, 0, DW_OP_deref}, deref);
  EXPECT_EQ(deref.entry.reg, 9);
  // Plain `DW_OP_deref` names no size, so the size of an address, 4, is passed on.
  EXPECT_EQ(deref.entry.deref, 4);
  test_context param;
  run({DW_OP_GNU_parameter_ref, 0, 0, 0, 0x30}, param);
  EXPECT_EQ(param.entry.kind, CALL_SITE_PARAMETER_PARAM_OFFSET);
}

TEST(DwarfExpressions, RefuseInAContextThatHasNoFrame) {
  // Overrides nothing, so the cases meet the default behaviour of the base class, which is to
  // refuse what needs a frame, a compilation unit or a table of types.
  struct frameless : dwarf_expr_context {};
  const std::vector<std::pair<bytes, std::string>> cases{
      {{DW_OP_fbreg, 0}, "DW_OP_fbreg is invalid in this context"},
      {{DW_OP_call_frame_cfa}, "DW_OP_call_frame_cfa is invalid in this context"},
      {{DW_OP_call2, 0, 0}, "DW_OP_call* is invalid in this context"},
      {{DW_OP_lit0, DW_OP_GNU_push_tls_address}, "DW_OP_GNU_push_tls_address is invalid in this context"},
      {{DW_OP_GNU_addr_index, 0}, "DW_OP_GNU_addr_index is invalid in this context"},
      {{DW_OP_GNU_const_type, 1, 0}, "Support for typed DWARF is not supported in this context"},
  };
  for (const auto &[expression, message] : cases) {
    frameless context;
    std::string got;
    // The helper `run` takes a `test_context`, so the error is caught here directly. If nothing is
    // thrown, `got` stays empty and the comparison fails.
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { context.eval(expression); })) got = caught->message;
    EXPECT_EQ(got, message);
  }
}

TEST(DwarfExpressions, ReadBoundedLeb128) {
  // Three encodings lie back to back: 0xe5 0x8e 0x26 is 101 + (14 << 7) + (38 << 14) = 624485,
  // then 0x7f is -1 as a signed number, and the last byte announces a successor that does not
  // exist.
  const bytes data{0xe5, 0x8e, 0x26, 0x7f, 0x80};
  EXPECT_EQ(safe_read_uleb128(data, 0).value, 624485u);
  // `next` is the index of the byte after the number, ready to be the start of the following read.
  EXPECT_EQ(safe_read_uleb128(data, 0).next, 3u);
  EXPECT_EQ(safe_read_sleb128(data, 3).value, -1);
  EXPECT_EQ(safe_skip_leb128(data, 0), 3u);
  EXPECT_EQ(catch_exception(RETURN_MASK_ERROR, [&] { safe_skip_leb128(data, 4); })->message,
            "DWARF expression error: ran off end of buffer reading leb128 value");
}

TEST(DwarfExpressions, RecogniseOneOperationBlocks) {
  EXPECT_EQ(dwarf_block_to_dwarf_reg(bytes{DW_OP_reg0 + 4}), 4);
  // The register is a LEB128 number: 1 + (1 << 7) = 129.
  EXPECT_EQ(dwarf_block_to_dwarf_reg(bytes{DW_OP_regx, 0x81, 0x01}), 129);
  // Cut short, the block is answered with -1 and no exception, so callers can try a block without
  // guarding against errors. An extra operation gives -1 too: the whole block must be the one
  // operation.
  EXPECT_EQ(dwarf_block_to_dwarf_reg(bytes{DW_OP_regx, 0x81}), -1);
  EXPECT_EQ(dwarf_block_to_dwarf_reg(bytes{DW_OP_reg0 + 4, DW_OP_nop}), -1);
  EXPECT_EQ(dwarf_block_to_dwarf_reg(bytes{}), -1);
  const auto deref = dwarf_block_to_dwarf_reg_deref(bytes{DW_OP_bregx, 40, 0, DW_OP_deref_size, 2});
  ASSERT_TRUE(deref);
  EXPECT_EQ(deref->dwarf_reg, 40);
  EXPECT_EQ(deref->deref_size, 2);
  // The offset has to be 0: with 4 the block reads from beside the address in the register and is
  // no plain dereference.
  EXPECT_FALSE(dwarf_block_to_dwarf_reg_deref(bytes{DW_OP_breg0 + 1, 4, DW_OP_deref}));
  // Without a dereference the block is only an address, which this function does not accept.
  EXPECT_FALSE(dwarf_block_to_dwarf_reg_deref(bytes{DW_OP_breg0 + 1, 0}));
  EXPECT_EQ(dwarf_block_to_fb_offset(bytes{DW_OP_fbreg, 0x70}), -16);
  EXPECT_FALSE(dwarf_block_to_fb_offset(bytes{DW_OP_fbreg}));
  // The recogniser does not know which register is the stack pointer and leaves that to the
  // caller's predicate. Register 13 fails it, whatever the offset.
  const auto is_sp = [](int reg) { return reg == 14; };
  EXPECT_EQ(dwarf_block_to_sp_offset(bytes{DW_OP_breg0 + 14, 0x20}, is_sp), 32);
  EXPECT_FALSE(dwarf_block_to_sp_offset(bytes{DW_OP_breg0 + 13, 0x40}, is_sp));
}

TEST(DwarfExpressions, RecogniseARegisterPlusAConstantAsAValue) {
  // The byte 0x7f is the signed offset -1. `DW_OP_stack_value` makes the sum the object's value;
  // without it, the same bytes say where the object is stored.
  const auto sum = dwarf_block_to_register_sum(bytes{DW_OP_breg0 + 25, 0x7f, DW_OP_stack_value});
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->dwarf_reg, 25);
  EXPECT_EQ(sum->offset, -1);
  // A location in memory, a value with more operations and an offset cut short are not such sums.
  EXPECT_FALSE(dwarf_block_to_register_sum(bytes{DW_OP_breg0 + 25, 0x7f}));
  EXPECT_FALSE(dwarf_block_to_register_sum(bytes{DW_OP_breg0 + 25, 0x7f, DW_OP_lit1, DW_OP_plus, DW_OP_stack_value}));
  EXPECT_FALSE(dwarf_block_to_register_sum(bytes{DW_OP_bregx, 25, 0x80}));
}

TEST(DwarfExpressions, RecogniseAConstantValue) {
  EXPECT_EQ(dwarf_block_to_constant(bytes{DW_OP_lit0 + 6, DW_OP_stack_value}), 6);
  // Signedness follows the operation: 0x7f under `DW_OP_consts` is -1, and the byte 0xfe is -2
  // under `DW_OP_const1s` but 254 under `DW_OP_const1u`.
  EXPECT_EQ(dwarf_block_to_constant(bytes{DW_OP_consts, 0x7f, DW_OP_stack_value}), -1);
  EXPECT_EQ(dwarf_block_to_constant(bytes{DW_OP_constu, 0x80, 0x01, DW_OP_stack_value}), 128);
  EXPECT_EQ(dwarf_block_to_constant(bytes{DW_OP_const1s, 0xfe, DW_OP_stack_value}), -2);
  EXPECT_EQ(dwarf_block_to_constant(bytes{DW_OP_const1u, 0xfe, DW_OP_stack_value}), 254);
  // A constant in memory's stead (no DW_OP_stack_value), one with more operations and one cut short give none.
  EXPECT_FALSE(dwarf_block_to_constant(bytes{DW_OP_lit0 + 6}));
  EXPECT_FALSE(dwarf_block_to_constant(bytes{DW_OP_lit1, DW_OP_lit2, DW_OP_plus, DW_OP_stack_value}));
  EXPECT_FALSE(dwarf_block_to_constant(bytes{DW_OP_consts, 0x80, DW_OP_stack_value}));
  // Reading a register needs a frame, so its value is no constant even with an offset of 0.
  EXPECT_FALSE(dwarf_block_to_constant(bytes{DW_OP_breg0 + 25, 0, DW_OP_stack_value}));
}

TEST(DwarfExpressions, RecogniseBlocksOfRegisterPiecesOnly) {
  // The first piece takes three bytes. The second takes four, as `DW_OP_regx` has its register in
  // a separate operand.
  const bytes pair{DW_OP_reg0 + 25, DW_OP_piece, 4, DW_OP_regx, 24, DW_OP_piece, 4};
  const auto pieces = dwarf_block_to_register_pieces(pair);
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 2u);
  EXPECT_EQ((*pieces)[0].dwarf_reg, 25);
  EXPECT_EQ((*pieces)[0].bytes, 4u);
  // `begin` and `end` are positions in the block, half open, so 0 to 3 and 3 to 7 adjoin without a
  // gap. `bytes` is the size of the object's part and has nothing to do with them.
  EXPECT_EQ((*pieces)[0].begin, 0u);
  EXPECT_EQ((*pieces)[0].end, 3u);
  EXPECT_EQ((*pieces)[1].dwarf_reg, 24);
  EXPECT_EQ((*pieces)[1].begin, 3u);
  EXPECT_EQ((*pieces)[1].end, 7u);
  // An empty piece, a register without its piece, a piece cut short and no pieces at all are not such blocks.
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{DW_OP_piece, 4, DW_OP_reg0 + 24, DW_OP_piece, 4}));
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{DW_OP_reg0 + 25, DW_OP_piece, 4, DW_OP_reg0 + 24}));
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{DW_OP_reg0 + 25, DW_OP_piece}));
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{DW_OP_reg0 + 25}));
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{}));
}

TEST(DwarfExpressions, RecogniseBlocksOfRegisterOrEmptyPieces) {
  // The low word of a pair given up: an empty piece, then the high word's register.
  const auto pieces = dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_piece, 4, DW_OP_reg0 + 26, DW_OP_piece, 4});
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 2u);
  // -1 stands for no register, so test for it before using the number.
  EXPECT_EQ((*pieces)[0].dwarf_reg, -1);
  EXPECT_EQ((*pieces)[0].bytes, 4u);
  EXPECT_EQ((*pieces)[1].dwarf_reg, 26);
  EXPECT_EQ((*pieces)[1].begin, 2u);
  EXPECT_EQ((*pieces)[1].end, 5u);
  EXPECT_TRUE(
      dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_reg0 + 25, DW_OP_piece, 4, DW_OP_regx, 24, DW_OP_piece, 4}));
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_reg0 + 25, DW_OP_piece, 4, DW_OP_reg0 + 24}));
  // The operation is there but its size is missing, which is damage and not an empty piece.
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_piece}));
  // An address taken from a register is a place in memory, and neither a register nor an empty
  // piece.
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_breg0 + 25, 0, DW_OP_piece, 4}));
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{}));
}

TEST(DwarfExpressions, RecogniseConstantPiecesAmongRegisterPieces) {
  // A structure whose count the compiler knows: a register's member, then the constant 6, then a large constant.
  const auto pieces = dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_reg0 + 9, DW_OP_piece, 4, DW_OP_lit0 + 6,
                                                                    DW_OP_stack_value, DW_OP_piece, 4, DW_OP_constu,
                                                                    0x90, 0x03, DW_OP_stack_value, DW_OP_piece, 4});
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 3u);
  EXPECT_EQ((*pieces)[0].dwarf_reg, 9);
  EXPECT_FALSE((*pieces)[0].constant);
  // A constant piece has no register either, just like an empty one. What tells the two apart is
  // whether `constant` is set.
  EXPECT_EQ((*pieces)[1].dwarf_reg, -1);
  EXPECT_EQ((*pieces)[1].constant, 6);
  EXPECT_EQ((*pieces)[1].bytes, 4u);
  // 0x90 0x03 is 16 + (3 << 7) = 400, a constant too large for the `DW_OP_lit` operations.
  EXPECT_EQ((*pieces)[2].constant, 400);
  // The pieces take 3, 4 and 6 bytes of the block, which adds up to 13, its full length.
  EXPECT_EQ((*pieces)[2].end, 13u);
  // A constant with no stack value, or one that ends the block without its piece, is no piece.
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_lit0 + 6, DW_OP_piece, 4}));
  EXPECT_FALSE(dwarf_block_to_register_or_empty_pieces(bytes{DW_OP_lit0 + 6, DW_OP_stack_value}));
  // Register pieces alone take no constant.
  EXPECT_FALSE(dwarf_block_to_register_pieces(bytes{DW_OP_lit0 + 6, DW_OP_stack_value, DW_OP_piece, 4}));
}

} // namespace
} // namespace vesk
