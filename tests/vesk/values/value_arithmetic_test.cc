/*
 * Checks arithmetic, comparison, pointer and set operations on debugger values: the type of a
 * result as well as its number, and the exact message when an operation is refused. Operands are
 * built from a type and a host number or raw bytes, passed to the operation, and read back with
 * value_as_long, value_as_double or value_as_address. The types come from the fixture, so a test
 * can make odd ones, such as incomplete structs or vectors of unknown length. Multi-byte numbers
 * written out by hand are big-endian.
 */
#include "vesk/values/value_arithmetic.h"

#include "vesk/commands/captured_output.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/test_types.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {
namespace {

// Each test gets its own fixture object and so its own set of types; a test may alter a type, as
// the pointer test does with void, without affecting the others.
class ValueArithmetic : public ::testing::Test {
protected:
  // Each named type is made once, so tests can compare result types by pointer. The owner keeps
  // them in deques, where adding another type leaves the pointers already handed out valid.
  test_types types;

  /// The result of A OP B, with its type.
  std::pair<type *, int64_t> binop(type *ta, int64_t a, exp_opcode op, type *tb, int64_t b) {
    value_ref_ptr x = value_from_longest(ta, a), y = value_from_longest(tb, b);
    value_ref_ptr r = value_binop(*x, *y, op);
    // The number is widened by the result's own type: the bytes ff ff ff ff come back as
    // 4294967295 for unsigned int and as -1 for int.
    return {r->type, value_as_long(*r)};
  }
};

// Sums and differences wrap at the length of the result type: 2000000000 + 2000000000 =
// 4000000000, less 2^32, is -294967296 in a four-byte int. When -1 is compared with an unsigned 0
// it first becomes 4294967295, so "less" is 0, while between two ints it is 1.
TEST_F(ValueArithmetic, IntegersPromoteWrapAndDivideAsTheRulesSay) {
  type *i = types.int_type, *u = types.unsigned_int, *c = types.char_type, *ll = types.long_long,
       *ull = types.unsigned_long_long;
  struct row {
    type *ta;
    // Takes on the operand's type when the value is made, so -8 as an unsigned int is 4294967288,
    // and half of it is 2147483644.
    int64_t a;
    exp_opcode op;
    type *tb;
    int64_t b;
    // For MIN and MAX too this is the promoted type: -5 against an unsigned 3 counts as
    // 4294967291, so the minimum is 3.
    type *result_type;
    int64_t result;
  };
  // A shift result is cut to the first operand's length: 1 << 9 is 512, whose low byte is 0 in a
  // char. A count of 65 shifts by 1. MOD equals the remainder, plus the divisor when the two
  // differ in sign: 7 by -2 leaves 1, and 1 + -2 = -1. MOD by 0 gives back the dividend. The
  // smallest 64-bit number divided by -1 would be 2^63, which does not fit, so the result is the
  // dividend again and the remainder is 0.
  for (const auto &[ta, a, op, tb, b, result_type, result] : {
           // An unsigned operand of the same length makes the operation unsigned.
           row{i, -1, BINOP_ADD, u, 0, u, 4294967295},
           row{u, 0, BINOP_SUB, i, 1, u, 4294967295},
           row{i, -1, BINOP_LESS, u, 0, u, 0},
           row{i, -1, BINOP_LESS, i, 0, i, 1},
           // The longer type wins, whatever its sign.
           row{u, 7, BINOP_ADD, ll, -8, ll, -1},
           row{i, 2000000000, BINOP_ADD, i, 2000000000, i, -294967296},
           // Shifts keep the first operand's type and shift by the count modulo 64.
           row{c, 1, BINOP_LSH, i, 9, c, 0},
           row{c, 3, BINOP_LSH, i, 5, c, 96},
           row{ll, 1, BINOP_LSH, i, 65, ll, 2},
           row{i, -8, BINOP_RSH, i, 1, i, -4},
           row{u, int64_t(0x80000000), BINOP_RSH, i, 31, u, 1},
           row{ull, -1, BINOP_RSH, i, 63, ull, 1},
           // Division truncates; REM has the dividend's sign; MOD the divisor's.
           row{i, -7, BINOP_DIV, i, 2, i, -3},
           row{i, -7, BINOP_REM, i, 2, i, -1},
           row{i, 7, BINOP_REM, i, -2, i, 1},
           row{i, 7, BINOP_MOD, i, -2, i, -1},
           row{i, -7, BINOP_MOD, i, 2, i, 1},
           row{i, -1, BINOP_MOD, i, 5, i, 4},
           row{i, 1, BINOP_MOD, i, -5, i, -4},
           row{i, 6, BINOP_MOD, i, -3, i, 0},
           row{i, 7, BINOP_MOD, i, 0, i, 7},
           row{u, 7, BINOP_MOD, u, 0, u, 7},
           row{ll, std::numeric_limits<int64_t>::min(), BINOP_DIV, ll, -1, ll, std::numeric_limits<int64_t>::min()},
           row{ll, std::numeric_limits<int64_t>::min(), BINOP_REM, ll, -1, ll, 0},
           row{ll, std::numeric_limits<int64_t>::min(), BINOP_MOD, ll, -1, ll, 0},
           row{u, -8, BINOP_DIV, u, 2, u, 2147483644},
           // Powers by repeated squaring; a negative power of a non-zero number is 0.
           row{i, 2, BINOP_EXP, i, 10, i, 1024},
           row{i, 2, BINOP_EXP, i, -1, i, 0},
           row{i, 3, BINOP_EXP, i, 0, i, 1},
           row{u, 2, BINOP_EXP, i, -1, u, 0},
           row{i, -5, BINOP_MIN, u, 3, u, 3},
           row{i, -5, BINOP_MAX, i, 3, i, 3},
           row{i, 6, BINOP_BITWISE_AND, i, 3, i, 2},
           row{i, 6, BINOP_LOGICAL_AND, i, 3, i, 1},
           row{i, 0, BINOP_LOGICAL_OR, i, 0, i, 0},
           row{i, 5, BINOP_GEQ, i, 5, i, 1},
       }) {
    const auto [got_type, got] = binop(ta, a, op, tb, b);
    EXPECT_EQ(got_type, result_type) << a << " op " << int(op) << " " << b;
    EXPECT_EQ(got, result) << a << " op " << int(op) << " " << b;
  }
}

// With a boolean on either side the result keeps the first operand's type and not the longer one:
// 1 & 3 is a one-byte bool, while 3 & 1 is an int.
TEST_F(ValueArithmetic, BooleansTakeTheFirstOperandsType) {
  EXPECT_EQ(binop(types.bool_type, 1, BINOP_BITWISE_AND, types.int_type, 3),
            std::make_pair(types.bool_type, int64_t(1)));
  EXPECT_EQ(binop(types.int_type, 3, BINOP_BITWISE_AND, types.bool_type, 1),
            std::make_pair(types.int_type, int64_t(1)));
  // Only the truth of the comparison is checked here, not its type.
  EXPECT_EQ(binop(types.bool_type, 1, BINOP_NOTEQUAL, types.bool_type, 0).second, 1);
}

TEST_F(ValueArithmetic, RefusalsNameWhatIsWrong) {
  type *i = types.int_type, *u = types.unsigned_int, *b = types.bool_type;
  // Four bytes long like an int, so the refusals below come from its type code and not from its
  // size.
  type *record = types.make(TYPE_CODE_STRUCT, 4, false, "pair");
  struct row {
    type *ta;
    exp_opcode op;
    type *tb;
    int64_t b;
    const char *message;
  };
  // Division by zero is refused for signed and unsigned operands alike. MOD has no row here, as it
  // accepts a zero divisor.
  for (const auto &[ta, op, tb, second, message] : {
           row{i, BINOP_DIV, i, 0, "Division by zero"},
           row{u, BINOP_DIV, u, 0, "Division by zero"},
           row{i, BINOP_REM, i, 0, "Division by zero"},
           row{u, BINOP_INTDIV, u, 0, "Division by zero"},
           row{b, BINOP_ADD, i, 1, "Invalid operation on booleans."},
           row{i, BINOP_CONCAT, i, 1, "Invalid binary operation on numbers."},
       }) {
    // The first operand is 0 in every row, so 0 / 0 counts as a division by zero too.
    value_ref_ptr x = value_from_longest(ta, 0), y = value_from_longest(tb, second);
    EXPECT_EQ(error_of([&] { value_binop(*x, *y, op); }), message) << message;
  }
  value_ref_ptr zero = value_from_longest(i, 0), minus_one = value_from_longest(i, -1);
  // Zero has no negative power, while another base gives 0, as 2 to the power -1 does in the table
  // above.
  EXPECT_EQ(error_of([&] { value_binop(*zero, *minus_one, BINOP_EXP); }), "Attempt to raise 0 to negative power.");
  value_ref_ptr object = allocate_value(record);
  EXPECT_EQ(error_of([&] { value_binop(*object, *zero, BINOP_ADD); }),
            "Argument to arithmetic operation not a number or boolean.");
  EXPECT_EQ(error_of([&] { value_equal(*object, *zero); }), "Invalid type combination in equality test.");
  // Structs have no order, not even against themselves, though two of them can be tested for
  // equality.
  EXPECT_EQ(error_of([&] { value_less(*object, *object); }), "Invalid type combination in ordering comparison.");
  EXPECT_EQ(error_of([&] { value_neg(*object); }), "Argument to negate operation not a number.");
  value_ref_ptr half = value_from_double(types.double_type, 0.5);
  // The kind of operand decides before the zero divisor does: the message speaks of floating point
  // and not of division.
  EXPECT_EQ(error_of([&] { value_binop(*half, *zero, BINOP_REM); }),
            "Integer-only operation on floating point number.");
  EXPECT_EQ(error_of([&] { value_complement(*half); }), "Argument to complement operation not an integer, boolean.");
}

TEST_F(ValueArithmetic, FloatsComputeInTheLongerFloatType) {
  value_ref_ptr one_and_half = value_from_double(types.double_type, 1.5), two = value_from_longest(types.int_type, 2);
  // An integer operand takes no part in choosing the type: int with double gives double, and float
  // with int gives float although both are four bytes long.
  value_ref_ptr sum = value_binop(*two, *one_and_half, BINOP_ADD);
  EXPECT_EQ(sum->type, types.double_type);
  EXPECT_EQ(value_as_double(*sum), 3.5);
  value_ref_ptr quarter = value_from_double(types.float_type, 0.25);
  EXPECT_EQ(value_binop(*quarter, *one_and_half, BINOP_MUL)->type, types.double_type);
  EXPECT_EQ(value_binop(*quarter, *two, BINOP_SUB)->type, types.float_type);
  value_ref_ptr zero = value_from_double(types.double_type, 0);
  // A floating zero divisor gives infinity, where an integer one is an error.
  EXPECT_TRUE(std::isinf(value_as_double(*value_binop(*one_and_half, *zero, BINOP_DIV))));
  // The power is stored in the float operand's format.
  EXPECT_EQ(value_as_double(*value_binop(*two, *quarter, BINOP_EXP)), float(std::pow(2.0, 0.25)));
  EXPECT_EQ(value_as_double(*value_binop(*quarter, *two, BINOP_MAX)), 2);
  // 1e300 to the power 1e300 overflows a double. That is reported as ERANGE, whose system text
  // ends the message.
  value_ref_ptr huge = value_from_double(types.double_type, 1e300);
  EXPECT_EQ(error_of([&] { value_binop(*huge, *huge, BINOP_EXP); }),
            std::string("Cannot perform exponentiation: ") + std::strerror(ERANGE));
  EXPECT_EQ(value_as_double(*value_neg(*quarter)), -0.25);
  EXPECT_TRUE(value_logical_not(*zero));
  EXPECT_FALSE(value_logical_not(*quarter));
}

// Fractions are cut towards zero, so -3.9 becomes -3. A number outside the type goes to the
// nearest bound instead of wrapping: 300 becomes 255 in an unsigned char, and 200 becomes 127 in
// char, which is signed here. NaN becomes 0.
TEST_F(ValueArithmetic, FloatsBecomeIntegersWithinTheTypesBounds) {
  struct row {
    long double number;
    type *t;
    // The largest unsigned 64-bit number, 2^64 - 1, appears in this signed column as -1.
    int64_t result;
  };
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (const auto &[number, t, result] : {
           row{3.9, types.int_type, 3},
           row{-3.9, types.int_type, -3},
           row{1e30, types.int_type, 2147483647},
           row{-1e30, types.int_type, -2147483648},
           row{300, types.unsigned_char, 255},
           row{-5, types.unsigned_char, 0},
           row{200, types.char_type, 127},
           row{1e30, types.long_long, std::numeric_limits<int64_t>::max()},
           row{-1e30, types.long_long, std::numeric_limits<int64_t>::min()},
           row{1e30, types.unsigned_long_long, -1},
           row{nan, types.int_type, 0},
       })
    EXPECT_EQ(float_to_integer(number, t), result) << double(number);
  // Without a target type the bounds are those of the host's 64 bits.
  value_ref_ptr huge = value_from_double(types.double_type, 1e30);
  // The signed bounds apply, so 1e30 stops at 2^63 - 1.
  EXPECT_EQ(value_as_long(*huge), std::numeric_limits<int64_t>::max());
}

TEST_F(ValueArithmetic, ComparisonsAcrossKinds) {
  value_ref_ptr three = value_from_longest(types.int_type, 3),
                three_and_half = value_from_double(types.double_type, 3.5);
  // The int is compared as a floating number; cutting 3.5 down to 3 would make the two equal.
  EXPECT_TRUE(value_less(*three, *three_and_half));
  EXPECT_FALSE(value_equal(*three, *three_and_half));
  type *record = types.make(TYPE_CODE_STRUCT, 2, false, "pair");
  value_ref_ptr a = allocate_value(record), b = allocate_value(record);
  EXPECT_TRUE(value_equal(*a, *b));
  // The struct has no fields, so equality rests on its raw bytes: changing one of the two is
  // enough to end it.
  value_contents_raw(*b)[1] = 7;
  EXPECT_FALSE(value_equal(*a, *b));
  type *pointer = types.pointer_to(types.int_type);
  value_ref_ptr p = value_from_pointer(pointer, 0x1000), q = value_from_pointer(pointer, 0x2000);
  EXPECT_TRUE(value_less(*p, *q));
  // A pointer can be compared with an integer as well, and equals one that holds the same address.
  value_ref_ptr address = value_from_longest(types.unsigned_int, 0x1000);
  EXPECT_TRUE(value_equal(*p, *address));
}

TEST_F(ValueArithmetic, PointerArithmeticCountsElements) {
  // Elements of 12 bytes: one step from 0x1000 leads to 0x100c, and two steps back to 0x1000 - 24.
  type *twelve = types.make(TYPE_CODE_STRUCT, 12, false, "triple");
  // A struct of length 0 is one whose size is not known, so a step over it has no width and the
  // math is refused. The tag name, when there is one, goes into the message.
  type *incomplete = types.make(TYPE_CODE_STRUCT, 0);
  incomplete->main_type->tag_name = "opaque";
  type *nameless = types.make(TYPE_CODE_STRUCT, 0);
  value_ref_ptr p = value_from_pointer(types.pointer_to(twelve), 0x1000);
  value_ref_ptr next = value_ptradd(*p, 1);
  EXPECT_EQ(value_as_address(*next), 0x100cu);
  EXPECT_EQ(value_as_address(*value_ptradd(*p, -2)), 0x1000u - 24);
  // The byte difference is divided by the element length: (0x1000 - 0x100c) / 12 = -1.
  EXPECT_EQ(value_ptrdiff(*p, *next), -1);
  EXPECT_EQ(value_ptrdiff(*value_ptradd(*p, 5), *p), 5);
  value_ref_ptr v = value_from_pointer(types.pointer_to(types.void_type), 0x10);
  // Even with length 0 a void target steps by one byte, unlike the structs of length 0: 0x10 + 3 =
  // 0x13.
  v->type->main_type->target_type->length = 0;
  EXPECT_EQ(value_as_address(*value_ptradd(*v, 3)), 0x13u);
  value_ref_ptr opaque = value_from_pointer(types.pointer_to(incomplete), 0x10);
  EXPECT_EQ(error_of([&] { value_ptradd(*opaque, 1); }),
            "Cannot perform pointer math on incomplete type \"opaque\", try casting to a known type, or void *.");
  value_ref_ptr anonymous = value_from_pointer(types.pointer_to(nameless), 0x10);
  EXPECT_EQ(error_of([&] { value_ptradd(*anonymous, 1); }),
            "Cannot perform pointer math on incomplete types, try casting to a known type, or void *.");
  value_ref_ptr to_int = value_from_pointer(types.pointer_to(types.int_type), 0x10);
  // Both are pointers, but to targets of 12 and 4 bytes, so no single element length could turn
  // the distance into a count.
  EXPECT_EQ(error_of([&] { value_ptrdiff(*p, *to_int); }),
            "First argument of `-' is a pointer and second argument is neither\n"
            "an integer nor a pointer of the same type.");
}

TEST_F(ValueArithmetic, VectorsOperateElementByElement) {
  range_bounds four{.low = 0, .high = 3}, three{.low = 0, .high = 2};
  // A vector is an array with flag_vector set, whose one field has the range type that holds the
  // index bounds. Its length is the element length times the count: 4 * (3 - 0 + 1) = 16 bytes for
  // four ints.
  auto vector_of = [&](type *element, range_bounds *bounds) {
    type *index = types.make(TYPE_CODE_RANGE, 4);
    index->main_type->set_bounds(bounds);
    type *v = types.make(TYPE_CODE_ARRAY, unsigned(element->length * (bounds->high - bounds->low + 1)));
    v->main_type->target_type = element;
    v->main_type->flag_vector = true;
    set_fields(*v->main_type, {field{.type = index}});
    return v;
  };
  type *ints = vector_of(types.int_type, &four);
  // The elements are 1, 2, 3 and -1 here, and 10, 20, 30 and 40 below, so the sums are 11, 22, 33
  // and 39.
  const uint8_t a_bytes[16] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xff, 0xff, 0xff, 0xff};
  const uint8_t b_bytes[16] = {0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40};
  value_ref_ptr a = value_from_contents(ints, a_bytes), b = value_from_contents(ints, b_bytes);
  value_ref_ptr sum = value_binop(*a, *b, BINOP_ADD);
  // The result has the operands' own vector type, not a new one that looks like it.
  EXPECT_EQ(sum->type, ints);
  for (int64_t i = 0; i < 4; ++i)
    EXPECT_EQ(value_as_long(*value_subscripted_rvalue(*sum, i, 0)),
              (std::array<int64_t, 4>{11, 22, 33, 39})[size_t(i)]);
  value_ref_ptr negated = value_neg(*a);
  EXPECT_EQ(value_as_long(*value_subscripted_rvalue(*negated, 3, 0)), 1);
  // The valid indexes are 0 to 3, and both neighbours of that range are refused.
  EXPECT_EQ(error_of([&] { value_subscripted_rvalue(*a, 4, 0); }), "no such vector element");
  EXPECT_EQ(error_of([&] { value_subscripted_rvalue(*a, -1, 0); }), "no such vector element");

  // The first differs in its element count, the second just in the sign of its elements; either is
  // enough to refuse the addition.
  value_ref_ptr shorter = allocate_value(vector_of(types.int_type, &three));
  value_ref_ptr unsigned_elements = allocate_value(vector_of(types.unsigned_int, &four));
  for (value *other : {shorter.get(), unsigned_elements.get()})
    EXPECT_EQ(error_of([&] { value_binop(*a, *other, BINOP_ADD); }),
              "Cannot perform operation on vectors with different types");
  // With no upper bound the element count is unknown, so an operation on the whole vector is
  // refused, while a single element can be read as long as the value's bytes reach it. There is
  // room for one int here: index 0 reads and index 1 does not.
  range_bounds unknown{.high_undefined = true};
  value_ref_ptr unbounded = allocate_value(vector_of(types.int_type, &unknown));
  EXPECT_EQ(error_of([&] { value_neg(*unbounded); }), "Could not determine the vector bounds");
  // An array of unknown upper bound held by the debugger ends where its bytes do.
  EXPECT_EQ(value_as_long(*value_subscripted_rvalue(*unbounded, 0, 0)), 0);
  EXPECT_EQ(error_of([&] { value_subscripted_rvalue(*unbounded, 1, 0); }), "no such vector element");
}

/// Three ints of which the compiler kept only the middle one, as pieces of a location say.
class middle_element_kept final : public lval_funcs {
public:
  // Copies the bytes that belong to V, which may be the whole array at offset 0 or one element at
  // 4 * i. The middle four bytes are a big-endian 8.
  void read(value &v) const override {
    const uint8_t bytes[12] = {0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0};
    std::memcpy(value_contents_raw(v).data(), bytes + v.offset, check_typedef(v.type)->length);
    // The flag covers the whole value although its middle may be good; check_validity gives the
    // finer answer, bit by bit.
    v.optimized_out = true;
  }
  void write(value &, const value &) const override {}
  // Bits are counted from the start of the whole array, where the kept int fills bits 32 to 63.
  // The range asked for must lie wholly inside: element 1, at offset 4, runs from 32 up to 64 and
  // passes, while element 0 starts at 0 and element 2 ends at 96, so both fail.
  bool check_validity(const value &v, int bit_offset, int bit_length) const override {
    const int start = 8 * v.offset + bit_offset;
    return start >= 32 && start + bit_length <= 64;
  }
  // Overlap is enough here, unlike above: the whole array, from 0 up to 96, is partly valid, while
  // element 0 ends at 32 and has nothing kept.
  bool check_any_valid(const value &v) const override {
    const int start = 8 * v.offset, end = start + 8 * int(check_typedef(v.type)->length);
    return start < 64 && end > 32;
  }
};

TEST_F(ValueArithmetic, AnElementOfAPartlyKeptArrayIsAsKeptAsItsOwnBytes) {
  range_bounds three{.low = 0, .high = 2};
  type *index = types.make(TYPE_CODE_RANGE, 4);
  index->main_type->set_bounds(&three);
  type *ints = types.make(TYPE_CODE_ARRAY, 12);
  ints->main_type->target_type = types.int_type;
  set_fields(*ints->main_type, {field{.type = index}});
  // Passed by address and declared ahead of the array, so that it is destroyed after the values
  // that call it.
  const middle_element_kept pieces;
  value_ref_ptr array = allocate_computed_value(ints, &pieces, nullptr);
  for (int64_t i = 0; i < 3; ++i) {
    value_ref_ptr element = value_subscripted_rvalue(*array, i, 0);
    // The array as a whole is only partly kept, yet its middle element counts as present and reads
    // as 8; its neighbours refuse to give a number.
    EXPECT_EQ(value_optimized_out(*element), i != 1) << i;
    if (i == 1)
      EXPECT_EQ(value_as_long(*element), 8);
    else
      EXPECT_EQ(error_of([&] { value_as_long(*element); }), "value has been optimized out") << i;
  }
}

TEST_F(ValueArithmetic, StringsCompareByUnsignedBytesThenLength) {
  auto string_of = [&](std::string_view text) {
    // The type's length is the number of bytes in the text, without a terminator, so the empty
    // string gets length 0.
    type *t = types.make(TYPE_CODE_STRING, unsigned(text.size()));
    return value_from_contents(t, reinterpret_cast<const uint8_t *>(text.data()));
  };
  struct row {
    const char *a, *b;
    int result;
  };
  // Bytes compare as unsigned: 0xff is 255 and sorts after 'a', which is 97, where a signed char
  // would put -1 first. When one string begins the other, the longer is greater.
  for (const auto &[a, b, result] :
       {row{"abc", "abd", -1}, row{"abc", "ab", 1}, row{"ab", "ab", 0}, row{"\xff", "a", 1}, row{"", "a", -1}}) {
    value_ref_ptr x = string_of(a), y = string_of(b);
    EXPECT_EQ(value_strcmp(*x, *y), result) << a << " " << b;
    // Equality and order must agree with the three-way result.
    EXPECT_EQ(value_equal(*x, *y), result == 0) << a << " " << b;
    EXPECT_EQ(value_less(*x, *y), result < 0) << a << " " << b;
  }
}

TEST_F(ValueArithmetic, SetMembershipReadsBitsFromTheTop) {
  range_bounds one_to_ten{.low = 1, .high = 10};
  type *index = types.make(TYPE_CODE_RANGE, 4);
  index->main_type->set_bounds(&one_to_ten);
  type *set = types.make(TYPE_CODE_SET, 2);
  set_fields(*set->main_type, {field{.type = index}});
  // Members 1, 3 and 9: bits 0, 2 and 8 counted from the most significant end.
  const uint8_t bytes[] = {0xa0, 0x80};
  value_ref_ptr members = value_from_contents(set, bytes);
  struct row {
    int64_t index;
    // 1 for a member, 0 for an index in range that is not a member, and -1 for an index outside 1
    // to 10.
    int bit;
  };
  for (const auto &[i, bit] :
       {row{1, 1}, row{2, 0}, row{3, 1}, row{8, 0}, row{9, 1}, row{10, 0}, row{0, -1}, row{11, -1}})
    EXPECT_EQ(value_bit_index(set, bytes, i), bit) << i;
  value_ref_ptr three = value_from_longest(types.int_type, 3), four = value_from_longest(types.int_type, 4),
                eleven = value_from_longest(types.int_type, 11);
  EXPECT_TRUE(value_in(*three, *members));
  EXPECT_FALSE(value_in(*four, *members));
  // An index out of range raises an error here, whereas value_bit_index reports it as -1.
  EXPECT_EQ(error_of([&] { value_in(*eleven, *members); }), "First argument of 'IN' not in range");
  EXPECT_EQ(error_of([&] { value_in(*three, *four); }), "Second argument of 'IN' has wrong type");
  value_ref_ptr half = value_from_double(types.double_type, 0.5);
  EXPECT_EQ(error_of([&] { value_in(*half, *members); }), "First argument of 'IN' has wrong type");
  // With no index range to take bounds from, the answer is -2, distinct from the -1 of an index
  // out of range.
  type *unbounded = types.make(TYPE_CODE_SET, 2);
  EXPECT_EQ(value_bit_index(unbounded, bytes, 1), -2);
  // An index range wider than the set's one byte: members past that byte are outside it, never read.
  type *short_set = types.make(TYPE_CODE_SET, 1);
  // The range still runs to 10, but one byte holds bits 0 to 7: member 8 is the last that fits,
  // and 9 would be bit 8.
  set_fields(*short_set->main_type, {field{.type = index}});
  const uint8_t one_byte[] = {0xa0};
  value_ref_ptr few = value_from_contents(short_set, one_byte);
  EXPECT_EQ(value_bit_index(short_set, one_byte, 8), 0);
  EXPECT_EQ(value_bit_index(short_set, one_byte, 9), -1);
  value_ref_ptr nine = value_from_longest(types.int_type, 9);
  EXPECT_TRUE(value_in(*three, *few));
  EXPECT_EQ(error_of([&] { value_in(*nine, *few); }), "First argument of 'IN' not in range");
}

TEST_F(ValueArithmetic, ClassObjectsGoToUserDefinedOperators) {
  type *record = types.make(TYPE_CODE_STRUCT, 4, false, "counter");
  type *reference = types.make(TYPE_CODE_REF, 4);
  reference->main_type->target_type = record;
  // One struct operand on either side is enough, and a reference counts as the struct it refers
  // to.
  EXPECT_TRUE(binop_types_user_defined_p(BINOP_ADD, types.int_type, record));
  EXPECT_TRUE(binop_types_user_defined_p(BINOP_LESS, reference, types.int_type));
  // Assignment and concatenation are not handed to user-defined operators, even between two
  // structs.
  EXPECT_FALSE(binop_types_user_defined_p(BINOP_ASSIGN, record, record));
  EXPECT_FALSE(binop_types_user_defined_p(BINOP_CONCAT, record, record));
  EXPECT_FALSE(binop_types_user_defined_p(BINOP_ADD, types.int_type, types.int_type));
  value_ref_ptr object = allocate_value(record);
  EXPECT_TRUE(unop_user_defined_p(UNOP_NEG, *object));
  // Taking an address stays built in, while negation may be a user's operator.
  EXPECT_FALSE(unop_user_defined_p(UNOP_ADDR, *object));
}

} // namespace
} // namespace vesk
