// IEEE-695 debugging records: their bytes, worked out from the format, what the reader makes of them and of damage,
// and what survives being written and read back.
#include "corvel/debuginfo/ieee/reader.h"
#include "corvel/debuginfo/ieee/writer.h"
#include "corvel/debuginfo/ieee/writer_state.h"
#include "corvel/debuginfo/model/failure.h"
#include "corvel/debuginfo/printers/printers.h"
#include "libquarn/ascii.h"
#include "libquarn/configuration.h"
#include "libquarn/output_stream.h"
#include "orx/core/section.h"
#include "orx/targets/targets.h"
#include "support/byte_damage.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

using namespace ieee;

/// Bytes written out as numbers, and names as their text after a length byte.
struct bytes {
  // An int gives its low byte, and a text gives a length byte and its characters: 'P' is the
  // single byte 0x50, while the text "v" is 01 76. Texts have to stay below 128 characters to be
  // valid names in the records, where longer names need a prefix of two or three bytes.
  bytes(std::initializer_list<std::variant<int, std::string_view>> items) {
    for (const auto &item : items) {
      if (const int *value = std::get_if<int>(&item)) {
        all.push_back(uint8_t(*value));
      } else {
        const std::string_view text = std::get<std::string_view>(item);
        all.push_back(uint8_t(text.size()));
        all.insert(all.end(), text.begin(), text.end());
      }
    }
  }
  bytes(byte_vector from) : all(std::move(from)) {}

  bytes operator+(const bytes &more) const {
    byte_vector joined = all;
    joined.insert(joined.end(), more.all.begin(), more.all.end());
    return joined;
  }
  bool operator==(const bytes &) const = default;

  byte_vector all;
};

// GoogleTest finds this through the argument's namespace, so a failed case shows its records as
// hexadecimal bytes.
void PrintTo(const bytes &value, std::ostream *out) {
  for (const uint8_t byte : value.all) *out << format("%02x ", unsigned(byte));
}

/// An object with a code section at 0x1000 and a data section at 0x2000, for the addresses that records describe.
struct object {
  object() {
    add(".text", 0x1000, 0x100, SEC_CODE | SEC_ALLOC | SEC_HAS_CONTENTS);
    add(".data", 0x2000, 0x100, SEC_ALLOC | SEC_HAS_CONTENTS);
  }

  void add(std::string_view name, orx_vma vma, orx_size_type size, section_flags flags) {
    asection *const section = orx_make_section_with_flags(file, name, flags);
    section->vma = vma;
    section->size = size;
    // Records name a section by this number, which counts from 1: .text is 1, .data is 2 and a
    // section added next is 3. The expression d2 02 therefore stands for 0x2000, the start of
    // .data.
    section->target_index = section->index + 1;
  }

  // The library must be declared before the file, which is built from it and destroyed first. The
  // file's name t.o begins the reader's messages and, without its suffix, names the block for
  // address ranges that no unit covers.
  orx_library library = orx_init(rtems_configuration);
  orx file{library, "t.o", library.default_target()};
};

/// The declarations of what `records` hold, or the messages that they gave.
std::string read(const bytes &records, const orx *file = nullptr) {
  const object fallback;
  debug_handle model;
  captured_output messages(standard_error());
  // The model must keep nothing of the records, which are wiped before it is printed.
  byte_vector copy = records.all;
  const bool read = parse_ieee(model, file ? *file : fallback.file, copy);
  std::ranges::fill(copy, 0xee);
  // A failed parse returns the messages alone. A parse that complained but went on returns its
  // messages followed by the declarations, as for the unsupported operator c0 below.
  if (!read) return messages.take();
  output_stream out;
  EXPECT_TRUE(print_debugging_info(out, model));
  std::string text = out.buffer();
  // Expected texts can then be single lines; a newline and two spaces of indentation show up in
  // them as three spaces.
  std::ranges::replace(text, '\n', ' ');
  // The unit that most records here begin.
  if (text.starts_with("u:")) text.erase(0, 2);
  return messages.take() + std::string(ascii::trim(text));
}

// The head of a unit, BB1 "u", and its end, for records that need a unit.
const bytes unit_start = {0xf8, 1, 0, std::string_view("u")};
const bytes block_end = {0xf9};

TEST(ieee_records, numbers_and_names_take_their_shortest_form) {
  // A number below 128 is its own byte. A larger one is 0x80 plus the count of its bytes, then
  // those bytes from the highest: 256 takes two, giving 82 01 00, and the largest 64-bit value
  // takes eight after 88.
  const std::pair<uint64_t, bytes> numbers[] = {
      {0, {0x00}},
      {127, {0x7f}},
      {128, {0x81, 0x80}},
      {256, {0x82, 0x01, 0x00}},
      {0x123456, {0x83, 0x12, 0x34, 0x56}},
      {~uint64_t{0}, {0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto &[value, expected] : numbers) {
    ieee_buflist out;
    out.number(value);
    EXPECT_EQ(bytes(out.bytes()), expected) << value;
  }
  // A length up to 127 is one byte, one that needs a full byte follows de, and one that needs two
  // follows df: 300 is 0x12c, hence df 01 2c.
  const std::pair<size_t, bytes> lengths[] = {{127, {0x7f}}, {128, {0xde, 0x80}}, {300, {0xdf, 0x01, 0x2c}}};
  for (const auto &[length, prefix] : lengths) {
    ieee_buflist out;
    out.id(std::string(length, 'n'));
    const byte_vector written = out.bytes();
    EXPECT_EQ(bytes(byte_vector(written.begin(), written.end() - long(length))), prefix) << length;
    EXPECT_EQ(written.size(), prefix.all.size() + length);
  }

  ieee_buflist out;
  captured_output messages(standard_error());
  // Two length bytes hold at most 65535, so one character more is refused with a message and an
  // exception.
  EXPECT_THROW(out.id(std::string(65536, 'n')), debug_failure);
  EXPECT_EQ(messages.take(), "IEEE string length overflow: 65536\n");
}

TEST(ieee_records, numbers_and_expressions_are_read_as_they_are_written) {
  // A global variable of type int whose address is the expression.
  const auto global_at = [](const bytes &expression) {
    // The unit's head fills bytes 0 to 4, the name v bytes 5 to 8, the ATN record 9 to 13, and e2
    // ce 21 bytes 14 to 16, so the expression begins at 0x11. The offsets in the messages count on
    // from there: the operator c0 after one number is at 0x12.
    return read(unit_start + bytes{0xf0, 0x21, std::string_view("v"), 0xf1, 0xce, 0x21, 0x10, 0x08, 0xe2, 0xce, 0x21} +
                expression + block_end);
  };
  // Expressions are in postfix order: 10 04 a6 subtracts to 0xc, 10 04 a5 adds to 0x14, and d2 02
  // 04 a5 adds 4 to the start of section 2. The number 80, with no value bytes, is 0. Two values
  // left at the end are a mismatch, and the eleventh number in a row overflows the stack, at 0x11
  // + 10 = 0x1b.
  const std::pair<bytes, std::string_view> cases[] = {
      {{0x7f}, "typedef int32 int; int v /* 0x7f */;"},
      {{0x80}, "typedef int32 int; int v /* 0x0 */;"},
      {{0x82, 0x01, 0x00}, "typedef int32 int; int v /* 0x100 */;"},
      {{0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "typedef int32 int; int v /* 0xffffffffffffffff */;"},
      {{0x10, 0x04, 0xa6}, "typedef int32 int; int v /* 0xc */;"},
      {{0x10, 0x04, 0xa5}, "typedef int32 int; int v /* 0x14 */;"},
      {{0xd2, 0x02, 0x04, 0xa5, 0x90}, "typedef int32 int; int v /* 0x2004 */;"},
      {{0x10, 0x04}, "t.o: 0x11: expression stack mismatch (0x10)\n"},
      {{0xa5}, "t.o: 0x11: expression stack underflow (0xa5)\n"},
      {{0xd2, 0x07}, "t.o: 0x11: unknown section (0xd2)\n"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "t.o: 0x1b: expression stack overflow (0xa)\n"},
      {{0x10, 0xc0, 0x04, 0xa5},
       "t.o: 0x12: unsupported IEEE expression operator (0xc0)\ntypedef int32 int; int v /* 0x14 */;"},
  };
  for (const auto &[expression, expected] : cases)
    EXPECT_EQ(global_at(expression), expected) << testing::PrintToString(expression);
}

TEST(ieee_records, damage_gives_the_first_message_and_no_more) {
  // Seventeen BB3 blocks opened one inside the other and not closed, more than the reader's stack
  // takes.
  std::vector<uint8_t> deep;
  for (int i = 0; i < 17; ++i) deep.insert(deep.end(), {0xf8, 3, 0, 0});
  // With a unit's head in front, the case's own records start at byte 5: in f0 21 0, f2 82 1 0, ce
  // 21 'Q' the type code is byte 14, so the message says 0xe. Rows with an empty text are accepted
  // input, such as no records at all. The whole text is compared, so a second message would fail a
  // case.
  const std::pair<bytes, std::string_view> cases[] = {
      {{}, ""},
      {{0xf8, 3, 0, 0}, "t.o: blocks left on stack at end\n"},
      {{0xf9}, "t.o: 0x1: stack underflow (0x0)\n"},
      {deep, "t.o: stack overflow\n"},
      {{0x05}, "t.o: 0x0: unexpected number (0x5)\n"},
      {{0xf1}, "t.o: unexpected end of debugging information\n"},
      {{0xf1, 0x00}, "t.o: 0x0: unexpected record type (0xf1)\n"},
      {{0xe0}, "t.o: 0x0: unexpected record type (0xe0)\n"},
      {{0xf8, 7, 0, 0}, "t.o: 0x1: unknown BB type (0x7)\n"},
      {{0xf8, 3, 0, 0x90}, "t.o: 0x3: invalid string length (0x90)\n"},
      {{0xf8, 3, 0, 5, 'a'}, "t.o: unexpected end of debugging information\n"},
      {{0xf8, 3, 0, 0xdf, 0}, "t.o: unexpected end of debugging information\n"},
      {{0xf0, 0x82, 1}, "t.o: unexpected end of debugging information\n"},
      {{0xf0, 0xff}, "t.o: 0x1: invalid number (0xff)\n"},
      {{0xf0, 5, 0}, "t.o: 0x1: illegal variable index (0x5)\n"},
      {{0xf0, 0x84, 0x80, 0, 0, 0x20, 0}, "t.o: 0x1: illegal variable index (0x84)\n"},
      {{0xf2, 5, 0xce}, "t.o: 0x1: illegal type index (0x5)\n"},
      {{0xf2, 0x82, 1, 0, 0xce, 0x21, 0x50, 0x10}, "t.o: 0x5: undefined variable in TY (0x21)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0x20, 0x21}, "t.o: 0xc: unknown TY code (0x20)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'Q'}, "t.o: 0xe: unknown TY code (0x51)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'f'},
       "t.o: 0xe: Pascal file name not supported (0x66)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'n', 3, 0x10},
       "t.o: 0x9: unsupported qualifier (0x82)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'P', 25},
       "t.o: 0xf: BCD float type not supported (0x19)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'P', 0x81, 0xff},
       "t.o: 0xf: unknown builtin type (0x81)\n"},
      {unit_start + bytes{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21, 'P', 30},
       "t.o: 0xf: unknown builtin type (0x1e)\n"},
      {unit_start + bytes{0xf1, 0xce, 0x21, 0x10, 8}, "t.o: 0x7: undefined variable in ATN (0x21)\n"},
      {unit_start + bytes{0xf1, 0xce, 5, 0x10, 8}, "t.o: 0x7: illegal variable index (0x5)\n"},
      {unit_start + bytes{0xf1, 0xce, 5, 0, 9, 1} + block_end, ""},
      {unit_start + bytes{0xf1, 0xce, 0, 0x10, 13}, "t.o: 0x9: unknown ATN type (0xd)\n"},
      {unit_start + bytes{0xf1, 0xce, 0, 0x10, 8, 0xf9}, "t.o: 0xa: missing required ASN (0xf9)\n"},
      {unit_start + bytes{0xf1, 0xce, 0, 0, 11} + block_end, "t.o: 0x9: unsupported ATN11 (0xb)\n"},
      {unit_start + bytes{0xf1, 0xce, 0, 0, 62, 80, 1, std::string_view("x")},
       "t.o: 0x9: unexpected string in C++ misc (0x3e)\n"},
      {unit_start + bytes{0xf1, 0xce, 0, 0, 63, 1, 1, 0xf9}, "t.o: 0xc: bad misc record (0xf9)\n"},
      {unit_start + bytes{0xf1, 0xce, 0, 0, 64, 1, 1, 0xf1, 0xce, 0, 1, 65, 0}, "t.o: 0xc: bad ATN65 record (0xf1)\n"},
  };
  for (const auto &[records, expected] : cases) EXPECT_EQ(read(records), expected) << testing::PrintToString(records);
}

TEST(ieee_records, types_are_read_by_their_codes) {
  // TY 256 named "t" with the given code and operands, then a global variable of it.
  const auto typed = [](const bytes &code) {
    // The type is number 256, written 82 01 00 because it is above 127. The variable v, name 0x22,
    // refers to it with kind 8 and address 0, so the printed declaration of v shows what became of
    // the type.
    return read(unit_start + bytes{0xf0, 0x21, std::string_view("t"), 0xf2, 0x82, 1, 0, 0xce, 0x21} + code +
                bytes{0xf0, 0x22, std::string_view("v"), 0xf1, 0xce, 0x22, 0x82, 1, 0, 8, 0xe2, 0xce, 0x22, 0} +
                block_end);
  };
  // Type 0x10 is the built-in int and 0x30 a pointer to it, so 'P' 0x30 gives int **. 'Z' takes
  // the highest index, 9 for ten elements, while 'C' takes the lower bound and one past the upper,
  // so 1 and 11 give [1:10]. Fields of 'S' are placed in bytes, 4 becoming bit 32, and those of
  // 'G' in bits.
  const std::pair<bytes, std::string_view> cases[] = {
      {{'!', 2}, "int16 v /* 0x0 */;"},
      {{'T', 0x10}, "typedef int32 int; typedef int t; t v /* 0x0 */;"},
      {{'P', 0x30}, "typedef int32 int; int **v /* 0x0 */;"},
      {{'A', 3, 1, 5}, "typedef uint8 unsigned char; typedef int32 int; unsigned char v[1:5] /* 0x0 */;"},
      {{'Z', 3, 9}, "typedef uint8 unsigned char; typedef int32 int; unsigned char v[10] /* 0x0 */;"},
      {{'C', 3, 1, 11}, "typedef uint8 unsigned char; typedef int32 int; unsigned char v[1:10] /* 0x0 */;"},
      {{'R', 2, 5, 1, 4}, "range (int32):2:5 v /* 0x0 */;"},
      {{'E', 4, std::string_view("a"), std::string_view("b")}, "enum t { a, b }; enum t v /* 0x0 */;"},
      {{'N', std::string_view("a"), 0x81, 0x80, std::string_view(""), 3}, "enum t { a = 128 }; enum t v /* 0x0 */;"},
      {{'S', 8, std::string_view("x"), 0x10, 0, std::string_view("y"), 0x10, 4},
       "typedef int32 int; struct t { /* size 8 id 1 */   int x; /* bitpos 0 */   int y; /* bitpos 32 */ }; "
       "struct t /* id 1 */ v /* 0x0 */;"},
      {{'U', 4, std::string_view("x"), 0x10, 0},
       "typedef int32 int; union t { /* size 4 id 1 */   int x; /* bitpos 0 */ }; "
       "union t /* id 1 */ v /* 0x0 */;"},
      {{'G', 4, std::string_view("x"), 0x10, 5, 3},
       "typedef int32 int; struct t { /* size 4 id 1 */   int x; /* bitsize 3, bitpos 5 */ }; "
       "struct t /* id 1 */ v /* 0x0 */;"},
      {{'n', 1, 0x10}, "typedef int32 int; int const v /* 0x0 */;"},
      {{'n', 2, 0x10}, "typedef int32 int; int volatile v /* 0x0 */;"},
      {{'s', 4, 0x10}, "typedef int32 int; set { int } v /* 0x0 */;"},
      {{'c', 0}, "complex float v /* 0x0 */;"},
      {{'d', 0}, "complex double v /* 0x0 */;"},
      {{'V'}, "void v /* 0x0 */;"},
      {{'X', 0, 0x10, 2, std::string_view("a"), std::string_view("b")},
       "typedef int32 int; int (v) (/* unknown */) /* 0x0 */;"},
      {{'x', 0x41, 0, 0, 0x10, 2, 0x10, 0x21, 0},
       "typedef int32 int; typedef void void; int (v) (int, ...) /* 0x0 */;"},
      {{'x', 0x41, 0, 0, 0x10, 0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0},
       "typedef int32 int; int (v) (/* unknown */) /* 0x0 */;"},
      {{'g', 0, 3}, "uint32 v /* 0x0 */;"},
      {{'x', 0x41, 0, 0, 0x10, 0x83, 0xff, 0xff, 0xff}, "t.o: unexpected end of debugging information\n"},
  };
  // In an 'x' record the count includes the type 0x21 that stands for the ellipsis, so 2 gives
  // (int, ...), and eight ff bytes, -1, mean unknown arguments. A count of 0xffffff with too few
  // types behind it has to stop at the end of the data.
  for (const auto &[code, expected] : cases) EXPECT_EQ(typed(code), expected) << testing::PrintToString(code);
}

TEST(ieee_records, a_type_referred_to_before_its_record_resolves_to_it) {
  // A variable of type 300 first, then TY 300: a pointer to int.
  const bytes records = unit_start + bytes{0xf0, 0x21, std::string_view("v"),
                                           0xf1, 0xce, 0x21,
                                           0x82, 1,    0x2c,
                                           8,    0xe2, 0xce,
                                           0x21, 0,    0xf0,
                                           0x22, 0,    0xf2,
                                           0x82, 1,    0x2c,
                                           0xce, 0x22, 'P',
                                           0x10} +
                        block_end;
  // 82 01 2c is 300. The typedef of int comes after v because the built-in int is first referred
  // to by the pointer's record, which follows the variable's.
  EXPECT_EQ(read(records), "int32 *v /* 0x0 */; typedef int32 int;");
}

TEST(ieee_records, fields_of_a_bit_field_type_are_placed_in_bits) {
  // TY 256 'g' of 3 bits, then a structure with a field of it at 5 and a field of int at byte 4.
  const bytes records = unit_start +
                        bytes{0xf0,
                              0x21,
                              0,
                              0xf2,
                              0x82,
                              1,
                              0,
                              0xce,
                              0x21,
                              'g',
                              1,
                              3,
                              0x10,
                              0xf0,
                              0x22,
                              std::string_view("s"),
                              0xf2,
                              0x82,
                              1,
                              1,
                              0xce,
                              0x22,
                              'S',
                              8,
                              std::string_view("b"),
                              0x82,
                              1,
                              0,
                              5,
                              std::string_view("i"),
                              0x10,
                              4} +
                        block_end;
  // One operand has two units: 5 is taken as bits for b, whose type has a bit size, and 4 as bytes
  // for i, giving bit 32.
  EXPECT_EQ(read(records), "typedef int32 int; struct s { /* size 8 id 1 */   int b; /* bitsize 3, bitpos 5 */   "
                           "int i; /* bitpos 32 */ };");
}

TEST(ieee_records, functions_blocks_and_statics_nest) {
  // BB4 f from 0x1000 with a static; a nested block with another; a static at module level; BB6 of the C++ records.
  const auto statik = [](int name) { return bytes{0xf1, 0xce, name, 0x10, 3, 0xe2, 0xce, name, 0}; };
  // f starts at 0x1000 and its end record holds 0x100b, the last address inside it, so the printed
  // end is 0x100c. The nested block runs from 0x1004 to 0x1007 in the same way. The static a is
  // printed within f, while b from the nested block and c from after f are printed at the unit's
  // level.
  const bytes records = unit_start +
                        bytes{0xf0,
                              0x21,
                              std::string_view("a"),
                              0xf0,
                              0x22,
                              std::string_view("b"),
                              0xf0,
                              0x23,
                              std::string_view("c"),
                              0xf8,
                              4,
                              0,
                              std::string_view("f"),
                              0,
                              0x10,
                              0x82,
                              0x10,
                              0} +
                        statik(0x21) + bytes{0xf8, 6, 0, 0, 0, 0, 0x82, 0x10, 4} + statik(0x22) +
                        bytes{0xf9, 0x82, 0x10, 7, 0xf9, 0x82, 0x10, 0x0b} + statik(0x23) +
                        bytes{0xf8, 6, 0, std::string_view("__XRYCPP"), 0, 0, 0, 0xf9, 0} + block_end;
  // The nested block has no variables of its own, so it is not shown.
  EXPECT_EQ(read(records), "typedef int32 int; int f () { /* 0x1000 */   static int a /* 0x0 */; } /* 0x100c */ "
                           "static int b /* 0x0 */; static int c /* 0x0 */;");

  // Only the whole name marks the C++ records' procedure.
  const bytes prefix = unit_start + bytes{0xf8, 6, 0, std::string_view("__X"), 0, 0x10, 0x82, 0x10, 0} +
                       bytes{0xf9, 0x82, 0x10, 3} + block_end;
  // __X is just the beginning of __XRYCPP, so this BB6 block is an ordinary function, and a static
  // one. Its last address 0x1003 is again printed as the end 0x1004.
  EXPECT_EQ(read(prefix), "typedef int32 int; static int __X () { /* 0x1000 */ } /* 0x1004 */");
}

TEST(ieee_records, register_numbers_follow_the_architecture) {
  object m68k, i960, sparc;
  // Copies leave the shared default structure unchanged, and they must live as long as the files
  // that point to them. sparc keeps the architecture of the default target.
  orx_arch_info m68k_info = orx_default_arch_struct, i960_info = orx_default_arch_struct;
  m68k_info.arch = orx_arch_m68k;
  i960_info.arch = orx_arch_i960;
  m68k.file.arch_info = &m68k_info;
  i960.file.arch_info = &i960_info;
  const bytes records =
      unit_start + bytes{0xf0, 0x21, std::string_view("r"), 0xf1, 0xce, 0x21, 0x10, 2, 17} + block_end;
  // Register 17 of the record becomes 19 for m68k and 16 for i960, and stays 17 for the default
  // target.
  EXPECT_EQ(read(records, &m68k.file), "typedef int32 int; register int r /* 0x13 */;");
  EXPECT_EQ(read(records, &i960.file), "typedef int32 int; register int r /* 0x10 */;");
  EXPECT_EQ(read(records, &sparc.file), "typedef int32 int; register int r /* 0x11 */;");
}

TEST(ieee_records, source_files_nest) {
  // The first f9 closes b.h before v is named, so v belongs to a.c and b.h is printed empty after
  // it. The second closes a.c, and block_end closes the unit.
  const bytes records = unit_start +
                        bytes{0xf8, 5,    0,    std::string_view("a.c"), 0xf8, 5,    0,    std::string_view("b.h"),
                              0xf9, 0xf0, 0x21, std::string_view("v"),   0xf1, 0xce, 0x21, 0x10,
                              1,    4,    0xf9} +
                        block_end;
  EXPECT_EQ(read(records), "a.c: typedef int32 int; int v /* 0x4 */;  b.h:");
}

// The C++ records after a structure s of one int x; the record is an ATN 62 of the given items.
bytes after_structure(const bytes &items, int count) {
  // The items begin at 0x1f, after 5 bytes of unit head, 16 for the structure, 3 for the empty
  // name 0x22 and 7 for the ATN record. An asn() takes 4 bytes and atn65() of a one-letter name 7,
  // which explains the offsets 0x23, after one asn(), and 0x2e, after the three items of a class
  // head. The count has to match the number of asn() and atn65() items passed in.
  return unit_start + bytes{0xf0, 0x21, std::string_view("s"),
                            0xf2, 0x82, 1,
                            0,    0xce, 0x21,
                            'S',  4,    std::string_view("x"),
                            0x10, 0,    0xf0,
                            0x22, 0,    0xf1,
                            0xce, 0x22, 0,
                            62,   80,   count} +
         items + block_end;
}

// The value is a single byte, which is a complete number only up to 127; the letters and flags
// used here stay below that. The name 0x22 is the one that after_structure defines.
bytes asn(int value) { return {0xe2, 0xce, 0x22, value}; }
bytes atn65(std::string_view name) { return {0xf1, 0xce, 0x22, 0, 65, name}; }

TEST(ieee_records, cxx_records_make_classes) {
  const bytes head = asn('T') + asn('o') + atn65("s");
  // Field x is printed only when a 'd' item names it, so the first class is empty. The value after
  // 'd' or 'm' holds the visibility, 0 for public, 1 for private and 3 unknown, plus 4 for static;
  // 0x20 makes a method const, and f with 0x10 is not printed. A 'd' takes 4 items, 'z' and 'm' 5
  // and 'v' 6, so the second row counts 3 + 4 + 5 = 12.
  const std::pair<bytes, std::string_view> cases[] = {
      {after_structure(head, 3), "typedef int32 int; class s { /* size 4 id 1 */ };"},
      {after_structure(
           head + asn('d') + asn(1) + atn65("x") + atn65("x") + asn('z') + atn65("") + asn(0) + atn65("") + asn(0), 12),
       "typedef int32 int; class s { /* size 4 vtable self  id 1 */   int x; /* bitpos 0 */ };"},
      {after_structure(head + asn('m') + asn(0x10) + atn65("f") + atn65("f__1s") + asn(0) + asn('m') + asn(0x20) +
                           atn65("g") + atn65("g__1s") + asn(0) + asn('m') + asn(0x4) + atn65("g") + atn65("g__1si") +
                           asn(0),
                       18),
       "typedef int32 int; class s { /* size 4 id 1 */  public:   void (g) (/* unknown */) const /* g__1s  */;   "
       "static void (g) (/* unknown */) /* g__1si */; }; typedef void void;"},
      {after_structure(asn('T') + asn('o') + atn65("q"), 3), "t.o: 0x23: undefined C++ object (0xe2)\n"},
      {after_structure(head + asn('d') + asn(0) + atn65("y") + atn65("y"), 7),
       "t.o: 0x23: C++ data member not found in container (0xe2)\n"},
      {after_structure(head + asn('d') + asn(3) + atn65("x") + atn65("x"), 7),
       "t.o: 0x23: unknown C++ visibility (0xe2)\n"},
      {after_structure(head + asn('d') + asn(4) + atn65("k") + atn65("s_k"), 7),
       "typedef int32 int; class s { /* size 4 id 1 */  public:   static void k; /* s_k */ }; typedef void void;"},
      {after_structure(head + asn('v') + asn(4) + atn65("f") + atn65("f__1s") + asn(1) + asn(0), 9),
       "t.o: 0x23: C++ static virtual method (0xe2)\n"},
      {after_structure(head + asn('q'), 4), "t.o: 0x2e: unrecognized C++ object spec (0xe2)\n"},
      {after_structure(asn('B') + atn65("f") + asn(0), 3), "t.o: 0x23: C++ default values not in a function (0xf1)\n"},
      {after_structure(asn('R') + asn(5) + atn65("v"), 3), "t.o: 0x23: C++ reference not found (0xe2)\n"},
      {after_structure(asn('Y'), 1), "t.o: 0x1f: unrecognized C++ misc record (0xe2)\n"},
  };
  for (const auto &[records, expected] : cases) EXPECT_EQ(read(records), expected) << testing::PrintToString(records);
}

/// Records written for a handful of types, with the unit's name index 32 used up. Each case's slots leave one type,
/// which is taken as used.
struct written_types {
  // The order matters: the unit is started, slots puts types into it, the empty tag takes the type
  // left over, and finish() returns the whole sequence, with the global block ahead of the unit's
  // own.
  explicit written_types(std::function<void(ieee_writer &)> slots) {
    ieee_writer writer(where.file);
    writer.start_compilation_unit("u.c");
    slots(writer);
    writer.tag({});
    records = writer.finish();
  }

  /// What the global block holds between its head and its closing entry, which takes 12 bytes here.
  bytes global_records() const {
    const bytes head{0xf8, 2, 0, 0};
    // Sixteen is the 4 bytes of the head and the 12 of the closing entry. Records that do not open
    // with BB2 have no global block and give an empty result.
    if (records.size() < 16 || !std::equal(head.all.begin(), head.all.end(), records.begin())) return {};
    const bytes unit{0xf8, 1, 0, std::string_view("u")};
    // The unit's BB1 block comes straight after the global block, so its head shows where that one
    // ends.
    const auto end = std::search(records.begin(), records.end(), unit.all.begin(), unit.all.end());
    return byte_vector(records.begin() + 4, end - 12);
  }

  object where;
  byte_vector records;
};

TEST(ieee_records, types_are_written_by_their_codes) {
  using slots = std::function<void(ieee_writer &)>;
  const auto two_ints = [](ieee_writer &w) {
    w.int_type(4, false);
    w.int_type(4, false);
  };
  // NN 33 with the empty name, then TY 256 of that name index.
  const bytes unnamed{0xf0, 0x21, 0, 0xf2, 0x82, 1, 0, 0xce, 0x21};
  const std::pair<slots, bytes> cases[] = {
      {[](ieee_writer &w) {
         // Signed integers of 1, 2 and 4 bytes are the built-in types 2, 4 and 6, and the unsigned
         // one of 4 bytes is 7. A pointer to a built-in type is its number plus 0x20, so the first
         // pointer is 0x26 without a record, and only the second needs one, which becomes 256.
         w.int_type(4, false);
         w.pointer_type();
         w.pointer_type();
       },
       unnamed + bytes{'P', 0x26}},
      {[](ieee_writer &w) {
         w.int_type(4, true);
         w.const_type();
       },
       unnamed + bytes{'n', 1, 7}},
      {[](ieee_writer &w) {
         w.int_type(2, false);
         w.volatile_type();
       },
       unnamed + bytes{'n', 2, 4}},
      {[](ieee_writer &w) {
         w.int_type(1, false);
         w.set_type(false);
       },
       unnamed + bytes{'s', 4, 2}},
      {[&](ieee_writer &w) {
         // The array takes two types, its element and its index. Bounds from 0 to 9 are written as
         // 'Z' with the highest index, those from 1 to 10 in the next case as 'C' with 10 + 1 =
         // 11.
         two_ints(w);
         w.array_type(0, 9, false);
       },
       unnamed + bytes{'Z', 6, 9}},
      {[&](ieee_writer &w) {
         two_ints(w);
         w.array_type(1, 10, false);
       },
       unnamed + bytes{'C', 6, 1, 11}},
      {[](ieee_writer &w) {
         // A negative bound is written as its 64-bit two's complement, eight ff bytes for -1. The
         // 0 and 4 after the bounds say unsigned and four bytes.
         w.int_type(4, true);
         w.range_type(-1, 5);
       },
       unnamed + bytes{'R', 0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 5, 0, 4}},
      {[&](ieee_writer &w) {
         // One argument and an ellipsis make a count of 2, with 0x21 for the ellipsis. In the next
         // case std::nullopt, an unknown argument list, is written as the count -1.
         two_ints(w);
         w.function_type(debug_argument_count{1, true});
       },
       unnamed + bytes{'x', 0x41, 0, 0, 6, 2, 6, 0x21, 0}},
      {[](ieee_writer &w) {
         w.float_type(8);
         w.function_type(std::nullopt);
       },
       unnamed + bytes{'x', 0x41, 0, 0, 11, 0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0}},
      {[](ieee_writer &w) { w.complex_type(4); }, unnamed + bytes{'c', 0}},
      {[](ieee_writer &w) { w.complex_type(16); }, unnamed + bytes{'d', 0}},
      {[](ieee_writer &w) {
         // The writer gets a pointer to the members and is still used after this lambda returns,
         // so they are static. Values that count up from 0 take 'E', with names alone.
         static const debug_enum_type members{{{"a", 0}, {"b", 1}}};
         w.enum_type("e", &members);
       },
       bytes{0xf0, 0x21, std::string_view("e"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'E', 4, std::string_view("a"),
             std::string_view("b")}},
      {[](ieee_writer &w) {
         // The jump from 0 to 200 needs 'N', which has a value after each name; 200 is above 127
         // and becomes 81 c8.
         static const debug_enum_type members{{{"a", 0}, {"b", 200}}};
         w.enum_type("e", &members);
       },
       bytes{0xf0, 0x21, std::string_view("e"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'N', std::string_view("a"), 0,
             std::string_view("b"), 0x81, 200}},
      {[](ieee_writer &w) {
         // The false makes this a union, hence 'U'. The field has no bit size, so bit position 32
         // is written as byte 4.
         w.start_struct_type({"s", 1, false, 4});
         w.int_type(4, false);
         w.struct_field({.name = "f", .bitpos = 32});
         w.end_struct_type();
       },
       bytes{0xf0, 0x21, std::string_view("s"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'U', 4, std::string_view("f"), 6, 4}},
      {[](ieee_writer &w) {
         // The structure has name 0x21 and type 256 from its start, so the 'g' type made for its
         // 3-bit field takes 0x22 and 257, yet is written first, ahead of the structure that
         // refers to it. Field g fills its int with 32 bits and stays a plain type 6 at byte 0,
         // while f keeps its position 5 in bits.
         w.start_struct_type({"s", 1, true, 4});
         w.int_type(4, false);
         w.struct_field({.name = "f", .bitpos = 5, .bitsize = 3});
         w.int_type(4, false);
         w.struct_field({.name = "g", .bitpos = 0, .bitsize = 32});
         w.end_struct_type();
       },
       bytes{0xf0,
             0x22,
             0,
             0xf2,
             0x82,
             1,
             1,
             0xce,
             0x22,
             'g',
             1,
             3,
             6,
             0xf0,
             0x21,
             std::string_view("s"),
             0xf2,
             0x82,
             1,
             0,
             0xce,
             0x21,
             'S',
             4,
             std::string_view("f"),
             0x82,
             1,
             1,
             5,
             std::string_view("g"),
             6,
             0}},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(written_types(cases[i].first).global_records(), cases[i].second) << "case " << i;
}

TEST(ieee_records, typedefs_of_built_in_names_are_not_written) {
  // The pointer to int needs no record either: 16 is built in, and so is its pointer, 16 + 32.
  // That leaves one TY record in the block, though size_t is defined twice.
  const written_types types([](ieee_writer &w) {
    w.int_type(4, false);
    w.typdef("int");
    w.int_type(4, true);
    w.typdef("size_t");
    w.int_type(4, true);
    w.typdef("size_t");
    w.typedef_type("int");
    w.pointer_type();
    w.typedef_type("size_t");
  });
  // The pointer to "int" points to 16; "size_t" is written once, as 'T' of 7, and stands for 7 when referred to.
  EXPECT_EQ(types.global_records(),
            (bytes{0xf0, 0x21, std::string_view("size_t"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'T', 7}));

  // The same unit with int alone. No type then needs the global block, so its head and closing
  // entry, 16 bytes, are missing as well as the records that it held.
  ieee_writer writer(types.where.file);
  writer.start_compilation_unit("u.c");
  writer.int_type(4, false);
  writer.typdef("int");
  writer.typedef_type("int");
  EXPECT_EQ(writer.finish().size(), types.records.size() - types.global_records().all.size() - 16) << "no global block";
}

TEST(ieee_records, tags_never_defined_are_written_empty_and_differing_enumerations_locally) {
  // They come in the order of the tag table's walk, by the hash of the name (buckets 72 "t", 245 "b", 3485 "a" of
  // 4051), and under one name the newest first.
  const written_types undefined([](ieee_writer &w) {
    // Types are numbered in the order of these calls, from 256 for a to 259 for the second t,
    // whereas names are numbered as the empty definitions are written.
    w.tag_type("a", 1, DEBUG_KIND_STRUCT);
    w.tag_type("b", 2, DEBUG_KIND_UNION);
    w.tag_type("t", 3, DEBUG_KIND_STRUCT);
    w.tag_type("t", 4, DEBUG_KIND_CLASS);
  });
  EXPECT_EQ(undefined.global_records(),
            (bytes{0xf0, 0x21, std::string_view("t"), 0xf2, 0x82, 1, 3, 0xce, 0x21, 'S', 0,
                   0xf0, 0x22, std::string_view("t"), 0xf2, 0x82, 1, 2, 0xce, 0x22, 'S', 0,
                   0xf0, 0x23, std::string_view("b"), 0xf2, 0x82, 1, 1, 0xce, 0x23, 'U', 0,
                   0xf0, 0x24, std::string_view("a"), 0xf2, 0x82, 1, 0, 0xce, 0x24, 'S', 0}));
  const written_types undefined_enumeration([](ieee_writer &w) { w.tag_type("c", 0, DEBUG_KIND_ENUM); });
  EXPECT_EQ(undefined_enumeration.global_records(),
            (bytes{0xf0, 0x21, std::string_view("c"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'E', 0}));

  static const debug_enum_type first{{{"a", 0}, {"b", 1}}}, second{{{"a", 0}, {"b", 5}}};
  // Both enumerations are called e. The first becomes type 256 in the global block; the second has
  // another value for b, so it gets type 257 in the unit's own BB1 block, as 'N', since 0 and 5 do
  // not count up by one.
  const written_types enumerations([](ieee_writer &w) {
    w.enum_type("e", &first);
    w.tag({});
    w.enum_type("e", &second);
  });
  EXPECT_EQ(enumerations.global_records(), (bytes{0xf0, 0x21, std::string_view("e"), 0xf2, 0x82, 1, 0, 0xce, 0x21, 'E',
                                                  4, std::string_view("a"), std::string_view("b")}));
  const bytes local = bytes{0xf8,
                            1,
                            0,
                            std::string_view("u"),
                            0xf0,
                            0x22,
                            std::string_view("e"),
                            0xf2,
                            0x82,
                            1,
                            1,
                            0xce,
                            0x22,
                            'N',
                            std::string_view("a"),
                            0,
                            std::string_view("b"),
                            5,
                            0xf9};
  const auto &records = enumerations.records;
  EXPECT_NE(std::search(records.begin(), records.end(), local.all.begin(), local.all.end()), records.end());
}

TEST(ieee_records, unsupported_sizes_stop_the_writer) {
  const object where;
  ieee_writer writer(where.file);
  captured_output messages(standard_error());
  EXPECT_THROW(writer.int_type(3, false), debug_failure);
  EXPECT_THROW(writer.float_type(6), debug_failure);
  EXPECT_THROW(writer.complex_type(2), debug_failure);
  EXPECT_EQ(messages.take(), "IEEE unsupported integer type size 3\nIEEE unsupported float type size 6\n"
                             "IEEE unsupported complex type size 2\n");
}

/// A model of one unit u.c, made by `build`, written over `where`'s sections.
std::optional<byte_vector> write_unit(const object &where, const std::function<void(debug_handle &)> &build) {
  // The filename is set before build runs, so that what it records falls into unit u.c. The result
  // also depends on the sections of where, because ranges that the unit leaves uncovered are
  // written too.
  debug_handle model;
  model.debug_set_filename("u.c");
  build(model);
  return write_ieee_debugging_info(model, where.file);
}

TEST(ieee_records, a_global_variable_makes_its_unit_and_address_blocks) {
  const object where;
  const auto records = write_unit(where, [](debug_handle &model) {
    EXPECT_TRUE(model.debug_record_variable("x", {DEBUG_GLOBAL, model.debug_make_int_type(4, false), 0x2000}));
  });
  const bytes scope{0xf8, 10, 0, std::string_view("u"), 0, 0, std::string_view("Ostrel trasker")};
  // BB1 is empty, and BB3 holds x as type 6 at 0x2000. x takes 4 bytes, so unit u covers section 2
  // from 0x2000 for 4. The rest goes to the block named after t.o: the whole of .text, its size
  // 0x100 written 82 01 00, and .data from 0x2004 for 0x100 - 4 = 0xfc, written 81 fc.
  const bytes expected = bytes{0xf8, 1, 0, std::string_view("u"), 0xf9} +
                         bytes{0xf8,
                               3,
                               0,
                               std::string_view("u"),
                               0xf0,
                               0x21,
                               std::string_view("x"),
                               0xf1,
                               0xce,
                               0x21,
                               6,
                               8,
                               0xe2,
                               0xce,
                               0x21,
                               0x82,
                               0x20,
                               0x00,
                               0xf9} +
                         scope + bytes{0xf8, 11, 0, 0, 2, 2, 0x82, 0x20, 0, 0xf9, 4, 0xf9} +
                         bytes{0xf8, 10, 0, std::string_view("t"), 0, 0, std::string_view("Ostrel trasker")} +
                         bytes{0xf8, 11, 0, 0, 1, 1, 0x82, 0x10, 0, 0xf9, 0x82, 1, 0} +
                         bytes{0xf8, 11, 0, 0, 2, 2, 0x82, 0x20, 4, 0xf9, 0x81, 0xfc, 0xf9};
  EXPECT_EQ(bytes(records.value()), expected);

  // An empty model gives an empty vector and not an empty optional, which round_trip takes as a
  // failure to write.
  debug_handle empty;
  EXPECT_EQ(write_ieee_debugging_info(empty, object().file), byte_vector()) << "nothing to write";
}

/// The BB11 blocks of the records, as section index, start and size.
std::vector<std::tuple<uint64_t, orx_vma, orx_vma>> section_parts(const byte_vector &records) {
  std::vector<std::tuple<uint64_t, orx_vma, orx_vma>> parts;
  // Decodes one number and moves at past it: 82 20 00 has two value bytes and gives 0x2000, while
  // 04 is 4. The checked access throws if the records end inside a number.
  const auto number = [&](size_t &at) {
    const uint8_t first = records.at(at++);
    if (first < 0x80) return uint64_t{first};
    uint64_t value = 0;
    for (int i = 0; i < first - 0x80; ++i) value = value << 8 | records.at(at++);
    return value;
  };
  // Steps byte by byte, so it need not understand the blocks in between. f8 0b 00 00 02 02 82 20
  // 00 f9 04 gives section 2, start 0x2000 and size 4: the byte after the empty name is skipped,
  // and so is the f9 that closes the block ahead of its size.
  for (size_t at = 0; at + 4 < records.size(); ++at) {
    if (records[at] != 0xf8 || records[at + 1] != 11 || records[at + 2] != 0 || records[at + 3] != 0) continue;
    size_t next = at + 5;
    const uint64_t section = number(next);
    const orx_vma low = number(next);
    ++next;
    parts.emplace_back(section, low, number(next));
  }
  return parts;
}

TEST(ieee_records, address_ranges_are_merged_and_gaps_covered) {
  const auto parts_of = [](std::initializer_list<std::pair<orx_vma, orx_vma>> blocks) {
    object where;
    where.add(".big", 0x10000, 0x2000, SEC_CODE | SEC_ALLOC);
    return section_parts(write_unit(where, [&](debug_handle &model) {
                           for (const auto &[low, high] : blocks) {
                             EXPECT_TRUE(model.debug_record_function("f", model.debug_make_void_type(), true, low));
                             EXPECT_TRUE(model.debug_end_function(high));
                           }
                         }).value());
  };
  using parts = std::vector<std::tuple<uint64_t, orx_vma, orx_vma>>;
  // The unit's parts, then those that no unit covers, in .text, .data and .big.
  EXPECT_EQ(parts_of({{0x10100, 0x10200}, {0x11100, 0x11200}}),
            (parts{{3, 0x10100, 0x1100}, {1, 0x1000, 0x100}, {2, 0x2000, 0x100}, {3, 0x11200, 0xe00}}));
  // In the first case the gap from 0x10200 to 0x11100, 0xf00 long, is swallowed into one part of
  // 0x1100; here a gap of 0x1001 keeps the parts separate and is listed by itself. Likewise 0x100
  // bytes ahead of the first function go unlisted, but 0x101 are listed. The last part runs to the
  // end of .big, 0x12000 - 0x11300 = 0xd00.
  EXPECT_EQ(parts_of({{0x10101, 0x10200}, {0x11201, 0x11300}}), (parts{{3, 0x10101, 0xff},
                                                                       {3, 0x11201, 0xff},
                                                                       {1, 0x1000, 0x100},
                                                                       {2, 0x2000, 0x100},
                                                                       {3, 0x10000, 0x101},
                                                                       {3, 0x10200, 0x1001},
                                                                       {3, 0x11300, 0xd00}}));
}

TEST(ieee_records, only_the_last_line_of_an_address_is_written_and_included_files_nest) {
  const object where;
  const auto records = write_unit(where, [](debug_handle &model) {
    EXPECT_TRUE(model.debug_record_line(1, 0x20));
    EXPECT_TRUE(model.debug_record_line(2, 0x20));
    EXPECT_TRUE(model.debug_start_source("u.h"));
    EXPECT_TRUE(model.debug_record_line(3, 0x24));
    EXPECT_TRUE(model.debug_start_source("u.c"));
    EXPECT_TRUE(model.debug_record_line(4, 0x28));
  });
  // An ATN of kind 7 holds the line, and the ASN after it the address. Both must be below 128 to
  // fit the single byte given here.
  const auto line = [](int name, int number, int address) {
    return bytes{0xf1, 0xce, name, 0, 7, number, 0, 0xe2, 0xce, name, address};
  };
  // Each run of lines gets a new unnamed index, so the return to u.c uses 0x23 and not 0x21 again.
  const bytes expected = bytes{0xf8, 5, 0, std::string_view("u.c"), 0xf0, 0x21, 0} + line(0x21, 2, 0x20) +
                         bytes{0xf8, 5, 0, std::string_view("u.h"), 0xf0, 0x22, 0} + line(0x22, 3, 0x24) +
                         bytes{0xf9, 0xf0, 0x23, 0} + line(0x23, 4, 0x28) + bytes{0xf9};
  const auto found = std::search(records->begin(), records->end(), expected.all.begin(), expected.all.end());
  EXPECT_NE(found, records->end()) << testing::PrintToString(bytes(*records));
}

/// The declarations of `model` after it was written as records and read back.
std::string round_trip(debug_handle &model) {
  const object where;
  const auto records = write_ieee_debugging_info(model, where.file);
  if (!records) return "(not written)";
  return read(*records, &where.file);
}

TEST(ieee_records, references_come_back_through_their_cxx_records) {
  debug_handle model;
  model.debug_set_filename("u.c");
  const debug_type integer = model.debug_make_int_type(4, false);
  const debug_type reference = model.debug_make_reference_type(integer);
  EXPECT_TRUE(model.debug_record_variable("g", {DEBUG_GLOBAL, reference, 0x2000}));
  EXPECT_TRUE(model.debug_record_function("f", reference, true, 0x1000));
  EXPECT_TRUE(model.debug_record_parameter({"a", integer, DEBUG_PARM_STACK, 8}));
  EXPECT_TRUE(model.debug_record_parameter({"b", reference, DEBUG_PARM_STACK, 12}));
  EXPECT_TRUE(model.debug_end_function(0x1010));
  model.debug_tag_type("s", model.debug_make_object_type(true, 4, {{{.name = "r", .type = reference}}}, false));

  // The 'B' record of the function: ATN 62 with 80 and 4 items, 'B', the function, no default values, parameter 2.
  const byte_vector records = write_ieee_debugging_info(model, object().file).value();
  // The record is found by its count of 4, and the function's name index n is then read from it,
  // not assumed. The 17 bytes compared are n and 'B', 7 for the ATN 65 with f, and two ASNs of 4.
  // Parameters count from 1, so 2 is b, the reference.
  const bytes defaults{62, 80, 4, 0xe2, 0xce};
  const auto found = std::search(records.begin(), records.end(), defaults.all.begin(), defaults.all.end());
  ASSERT_LT(found + 22, records.end());
  const int n = found[defaults.all.size()];
  EXPECT_EQ(bytes(byte_vector(found + 5, found + 22)),
            (bytes{n, 'B', 0xf1, 0xce, n, 0, 65, std::string_view("f"), 0xe2, 0xce, n, 0, 0xe2, 0xce, n, 2}));

  EXPECT_EQ(
      round_trip(model),
      "*global*: typedef int32 signed long; class s { /* size 4 id 1 */  public:   signed long &r; /* bitpos 0 */ "
      "}; typedef void void; u: signed long &g /* 0x2000 */; signed long &f () { /* 0x1000 */   signed long a "
      "/* 0x8 */;   signed long &b /* 0xc */; } /* 0x1010 */");
}

TEST(ieee_records, arrays_come_back_with_their_bounds) {
  debug_handle model;
  model.debug_set_filename("u.c");
  const debug_type integer = model.debug_make_int_type(4, false), index = model.debug_make_int_type(4, false);
  // The bounds start at 0, start at 1, hold a single element, and start below 0. Those from 0 are
  // printed as a count, 0 to 9 as [10] and 0 to 0 as [1], the others as a pair.
  const struct {
    std::string_view name;
    orx_signed_vma lower, upper;
  } arrays[] = {{"a", 0, 9}, {"b", 1, 10}, {"c", 0, 0}, {"d", -3, 3}};
  orx_vma address = 0x2000;
  for (const auto &[name, lower, upper] : arrays) {
    const debug_type array = model.debug_make_array_type(integer, index, lower, upper, false);
    EXPECT_TRUE(model.debug_record_variable(name, {DEBUG_GLOBAL, array, address}));
    address += 0x100;
  }
  EXPECT_EQ(round_trip(model), "*global*: typedef int32 signed long; typedef int32 int; typedef void void; u: signed "
                               "long a[10] /* 0x2000 */; signed long b[1:10] /* 0x2100 */; signed long c[1] /* 0x2200 "
                               "*/; signed long d[-3:3] /* 0x2300 */;");
}

TEST(ieee_records, damage_to_written_records_is_read_or_reported) {
  debug_handle model;
  model.debug_set_filename("u.c");
  const debug_type reference = model.debug_make_reference_type(model.debug_make_int_type(4, false));
  EXPECT_TRUE(model.debug_record_function("f", reference, true, 0x1000));
  EXPECT_TRUE(model.debug_record_parameter({"b", reference, DEBUG_PARM_STACK, 12}));
  EXPECT_TRUE(model.debug_record_line(3, 0x1000));
  EXPECT_TRUE(model.debug_end_function(0x1010));
  model.debug_tag_type("s", model.debug_make_object_type(true, 4, {{{.name = "r", .type = reference}}}, true));
  const object where;
  byte_vector records = write_ieee_debugging_info(model, where.file).value();
  // The records are damaged in place and the lambda reads them by reference, with a new model and
  // a new capture on each run, so nothing carries over. Damage may leave records that can still be
  // read; the return then ends that run alone.
  for_each_damage(records, [&] {
    debug_handle again;
    captured_output messages(standard_error());
    if (parse_ieee(again, where.file, records)) return;
    // The reader's own message, or the model's for a record out of place.
    EXPECT_NE(messages.take(), "");
  });
}

TEST(ieee_records, a_class_record_counts_its_items) {
  const object where;
  // The calls nest: the method's type is built between the start of the method and the variant
  // that takes it, and the method is ended before the class.
  ieee_writer writer(where.file);
  writer.start_compilation_unit("u.c");
  writer.start_class_type({"c", 1, true, 4}, debug_vptr::own);
  writer.class_start_method("m");
  writer.void_type();
  writer.function_type(debug_argument_count{});
  // Being virtual, the method takes 6 items: 'v', its flags, two names, the offset and one more
  // value. The other counts are 3 for 'T', 'o' and the class name, and 5 for the class's own
  // virtual table, 'z' with two names and two values.
  writer.class_method_variant({.physname = "m__1c", .voffset = 2});
  writer.class_end_method();
  writer.end_class_type();
  writer.tag({});
  const byte_vector records = writer.finish();
  // ATN 62 of the class record, whose name index follows that of the structure: type 0, 62, 80 and the count,
  // 3 + 6 + 5.
  const bytes head{0xf1, 0xce, 0x22, 0, 62, 80, 14};
  EXPECT_NE(std::search(records.begin(), records.end(), head.all.begin(), head.all.end()), records.end());
}

} // namespace
} // namespace corvel
