// Ada values and types as the Ada printers show them, over types built in memory the way the compiler's debugging
// information describes them: arrays with their low bounds, strings with their repeats, enumerations, characters,
// fixed-point and floating values, records with variant parts, and the type forms of ptype and whatis.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_type_print.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_value_print.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Checks the exact text the Ada printers give for values and types that the tests assemble by
// hand. A typical test builds a type, encodes its contents as big-endian bytes and passes both to
// print, or the type alone to ptype; the two helpers collect the output in a string_file for
// comparison. Encoded names such as ___XF, ___XDLU, ___XVN and ___XP steer much of the printing,
// so the names given to types are part of the input. The fixture makes Ada the current language
// while a test runs and then puts back the language it saved.
class AdaPrinting : public testing::console_test {
protected:
  // What use_c_language returns is kept before the current language is pointed at Ada, because the
  // destructor writes that saved value back.
  AdaPrinting() {
    saved_ = testing::use_c_language();
    current_language() = &ada_language();
  }
  // The current language outlives the fixture, so without this a later test in the same process
  // would start out in Ada.
  ~AdaPrinting() override { current_language() = saved_; }

  type *integer() { return arch_integer_type(nullptr, 32, false, "integer"); }
  type *character() { return arch_integer_type(nullptr, 8, true, "character"); }
  // The bounds go into a range over the signed 32-bit integer(). A name is written straight into
  // the main type, and a null name leaves the array unnamed.
  type *array_of(type *element, int64_t low, int64_t high, const char *name = nullptr) {
    type *a = create_array_type(nullptr, element, create_range_type(nullptr, integer(), low, high));
    if (name != nullptr) a->main_type->name = name;
    return a;
  }
  /// The bytes of big-endian 32-bit integers.
  static std::vector<uint8_t> words(std::vector<int32_t> numbers) {
    // The conversion to uint32_t comes before the shift, so a negative number is taken as its
    // two's complement bits: -2 becomes ff ff ff fe, and 0x1000 becomes 00 00 10 00.
    std::vector<uint8_t> bytes;
    for (int32_t n : numbers)
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(uint32_t(n) >> shift));
    return bytes;
  }
  std::string print(type *t, const std::vector<uint8_t> &bytes, value_print_options options = {}) {
    // value_from_contents gets a pointer and no size, so contents shorter than the type are first
    // padded with zeros to the type's length. Longer contents keep their size, since resize is
    // given the larger of the two.
    std::vector<uint8_t> padded = bytes;
    padded.resize(std::max<size_t>(padded.size(), t->length));
    value_ref_ptr v = value_from_contents(t, padded.data());
    string_file stream;
    ada_value_print(*v, stream, options);
    return stream.string();
  }
  // A show of 1 opens up the outermost type, while 0 or less prints its name where it has one:
  // integer() gives "<4-byte integer>" with 1 and "integer" with 0.
  std::string ptype(type *t, int show = 1) {
    string_file stream;
    ada_print_type(t, "", stream, show, 0, default_ptype_flags());
    return stream.string();
  }

  const language_defn *saved_ = nullptr;
};

TEST_F(AdaPrinting, ArraysShowTheirLowBoundOnlyWhenItIsNotTheFirst) {
  EXPECT_EQ(print(array_of(integer(), 1, 3), words({1, 2, 3})), "(1, 2, 3)");
  // Ada readers assume a first index of 1, so a low bound of 0 has to be stated. It is written
  // once, before the first element, and the others follow from it.
  EXPECT_EQ(print(array_of(integer(), 0, 2), words({1, 2, 3})), "(0 => 1, 2, 3)");
  value_print_options indexed;
  // With this option every element carries its own index, whatever the low bound.
  indexed.print_array_indexes = true;
  EXPECT_EQ(print(array_of(integer(), 0, 1), words({1, 2}), indexed), "(0 => 1, 1 => 2)");
  EXPECT_EQ(print(array_of(integer(), 1, 12), words(std::vector<int32_t>(12, 7))), "(7 <repeats 12 times>)");
  EXPECT_EQ(ptype(array_of(integer(), 1, 3)), "array (1 .. 3) of integer");
}

TEST_F(AdaPrinting, StringsCollapseRunsAndEscapeWhatIsNotPrintable) {
  struct row {
    std::string bytes, shown;
  };
  // A run long enough to collapse leaves the quoted string and stands alone in single quotes,
  // joined to its neighbours by commas. Inside a string a double quote is doubled, and the
  // unprintable code 7 appears as its two hex digits in brackets and quotes.
  for (const row &r : {row{"abc", "\"abc\""}, row{std::string(12, 'x'), "'x' <repeats 12 times>"},
                       row{"ab" + std::string(12, 'x'), "\"ab\", 'x' <repeats 12 times>"}, row{"a\"b", "\"a\"\"b\""},
                       row{std::string("a\007", 2), "\"a[\"07\"]\""}}) {
    const std::vector<uint8_t> bytes(r.bytes.begin(), r.bytes.end());
    // The high bound equals the number of bytes, so with a low bound of 1 the array covers the
    // row's text exactly.
    EXPECT_EQ(print(array_of(character(), 1, int64_t(bytes.size())), bytes), r.shown) << r.shown;
  }
  // A string read from memory up to its NUL does not show the NUL.
  string_file text;
  const uint8_t terminated[] = {'a', 'b', 0};
  // The length of 3 counts the terminator, so it is ada_printstr that has to drop the NUL from the
  // output.
  ada_printstr(text, character(), terminated, 3, "", false, value_print_options{});
  EXPECT_EQ(text.string(), "\"ab\"");
  // Each character takes two bytes here: 00 41 is printable and shows as A, while 26 3a shows as
  // four hex digits, the width of its type.
  type *wide = arch_integer_type(nullptr, 16, true, "wide_character");
  EXPECT_EQ(print(array_of(wide, 1, 2), {0x00, 0x41, 0x26, 0x3a}), "\"A[\"263a\"]\"");
}

TEST_F(AdaPrinting, LongRunsAreCountedToTheirEnd) {
  type *wide = arch_integer_type(nullptr, 16, true, "wide_character");
  // Expands pairs of character and count into big-endian bytes, so {0x2600, 2049} yields 4098
  // bytes that repeat 26 00.
  auto wides = [](std::vector<std::pair<uint16_t, size_t>> runs) {
    std::vector<uint8_t> bytes;
    for (auto [c, n] : runs)
      for (size_t k = 0; k < n; ++k) bytes.insert(bytes.end(), {uint8_t(c >> 8), uint8_t(c)});
    return bytes;
  };
  // The run is (1 << 21) + 3 = 2097155 characters long, and the y after it shows that counting
  // stops at the first different character rather than at the end of the array.
  std::vector<uint8_t> narrow((1u << 21) + 3, 'x');
  narrow.push_back('y');
  EXPECT_EQ(print(array_of(character(), 1, int64_t(narrow.size())), narrow), "'x' <repeats 2097155 times>, \"y\"");
  // Characters that differ only in their second byte, just past the first block of bytes compared.
  const std::vector<uint8_t> second = wides({{0x2600, 2049}, {0x2601, 1}});
  // Both characters start with the byte 26, so a comparison of first bytes alone would merge them
  // into one run of 2050. The differing byte is at offset 4099.
  EXPECT_EQ(print(array_of(wide, 1, 2050), second), "'[\"2600\"]' <repeats 2049 times>, \"[\"2601\"]\"");
  // 3 + 5000 + 1 makes the 5004 elements of the array. The three A's are too few to collapse and
  // stay a plain string, so the long run has to begin at the fourth character.
  const std::vector<uint8_t> first = wides({{0x0041, 3}, {0x263a, 5000}, {0x0041, 1}});
  EXPECT_EQ(print(array_of(wide, 1, 5004), first), "\"AAA\", '[\"263a\"]' <repeats 5000 times>, \"A\"");
  value_print_options few;
  // Four b's exceed the threshold of 3 and collapse. The run is counted to its end although its
  // last b is the fifth character and print_max is 4; the two c's left over become the ellipsis.
  few.repeat_count_threshold = 3;
  few.print_max = 4;
  const std::string text = "abbbbcc";
  EXPECT_EQ(print(array_of(character(), 1, 7), std::vector<uint8_t>(text.begin(), text.end()), few),
            "\"a\", 'b' <repeats 4 times>...");
}

TEST_F(AdaPrinting, ScalarsInAdaForm) {
  // A character value shows its code first and then the literal.
  EXPECT_EQ(print(character(), {65}), "65 'A'");
  // A signed character's negative code is shown in the character's own width.
  EXPECT_EQ(print(arch_integer_type(nullptr, 8, false, "character"), {0xfe}), "-2 '[\"fe\"]'");
  // The literal named QU41 stands for the character with hex code 41, which is 65, so it prints
  // like a character value. The other literal loses the pck__letters__ prefix, and 3, which
  // belongs to neither, prints as a bare number.
  type *letters = arch_type(nullptr, TYPE_CODE_ENUM, 4, "pck__letters");
  allocate_fields(*letters->main_type, 2);
  letters->main_type->fields[0].name = "QU41";
  letters->main_type->fields[0].loc.enumval = 65;
  letters->main_type->fields[1].name = "pck__letters__other";
  letters->main_type->fields[1].loc.enumval = 70;
  EXPECT_EQ(print(letters, words({65})), "65 'A'");
  EXPECT_EQ(print(letters, words({70})), "other");
  EXPECT_EQ(print(letters, words({3})), "3");
  EXPECT_EQ(ptype(letters), "('A' => 65, other => 70)");

  // The type's name selects this form: an ordinary unsigned integer of the same size would not be
  // shown in hex behind a type name.
  EXPECT_EQ(print(arch_integer_type(nullptr, 32, true, "system__address"), words({0x1000})), "(system.address) 0x1000");
  // A null reference has nothing to follow, so the printer has to answer without reading the
  // target.
  EXPECT_EQ(print(lookup_reference_type(integer()), words({0})), "(null)");

  // The name holds two fractions: a delta of 1/10 and a small of 1/16. The stored integer counts
  // smalls, so 24 prints as 24 / 16 = 1.5.
  type *fixed = arch_integer_type(nullptr, 32, false, "pck__fix___XF_1_10_1_16");
  EXPECT_EQ(print(fixed, words({24})), "1.5");
  // With one fraction in the name the small equals the delta, so a stored 1 means 0.1.
  type *short_fixed = arch_integer_type(nullptr, 16, false, "pck__tenth___XF_1_10");
  // Eleven significant digits for a type shorter than 4 bytes, seventeen for the others.
  EXPECT_EQ(print(short_fixed, {0, 1}), "0.1");
  EXPECT_EQ(print(arch_integer_type(nullptr, 32, false, "pck__tenths___XF_1_10"), words({1})), "0.10000000000000001");
  // The small is mentioned where it differs from the delta, as 0.0625 does from 0.1; the next type
  // has the same value for both and shows the delta alone.
  EXPECT_EQ(ptype(fixed), "delta 0.1 <'small = 0.0625>");
  EXPECT_EQ(ptype(short_fixed), "delta 0.1");

  const builtin_type &b = get_builtin_type(nullptr);
  // The bits are copied out with memcpy and emitted from the highest byte down, so the result is
  // big-endian whatever the byte order of the host. 1.0 becomes 3f f0 followed by six zero bytes.
  auto doubles = [](double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::vector<uint8_t> bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(uint8_t(bits >> shift));
    return bytes;
  };
  // An Ada real literal needs a digit on both sides of the point, so whole numbers gain ".0", and
  // it goes before the exponent when there is one.
  EXPECT_EQ(print(b.builtin_double, doubles(1.0)), "1.0");
  EXPECT_EQ(print(b.builtin_double, doubles(1e20)), "1.0e+20");
  EXPECT_EQ(print(b.builtin_double, doubles(2.5)), "2.5");
  EXPECT_EQ(print(b.builtin_double, doubles(std::numeric_limits<double>::infinity())), "Inf");
  EXPECT_EQ(print(b.builtin_double, doubles(-std::numeric_limits<double>::infinity())), "-Inf");
  // Just the start is compared, which leaves open what the printer writes after "NaN".
  EXPECT_TRUE(print(b.builtin_double, doubles(std::nan(""))).starts_with("NaN"));
  // A component aligned by a wrapper record: the number lies at the wrapped component's place, 4 bytes in.
  type *aligner = arch_composite_type(nullptr, "pck__pad", TYPE_CODE_STRUCT);
  append_composite_type_field(aligner, "F", b.builtin_double);
  // Appending put F at the start of the record. Moving it to bit 32 means the length must be set
  // by hand as well: 4 bytes of padding and 8 of number make 12. Both are done before the pad
  // becomes a field of the holder.
  aligner->main_type->fields[0].loc.bitpos = 32;
  aligner->length = 12;
  type *holder = arch_composite_type(nullptr, "pck__holder", TYPE_CODE_STRUCT);
  append_composite_type_field(holder, "w", aligner);
  // The four zero bytes fill the padding. A printer that read the component at offset 0 would take
  // half of its bytes from there and not show 2.5.
  std::vector<uint8_t> padded = {0, 0, 0, 0};
  const std::vector<uint8_t> number = doubles(2.5);
  padded.insert(padded.end(), number.begin(), number.end());
  EXPECT_EQ(print(holder, padded), "(w => 2.5)");
  // The same with a one-byte component at byte 1: the contents are 0 then 1, so reading the
  // padding by mistake would print false.
  type *flag_aligner = arch_composite_type(nullptr, "pck__flag_pad", TYPE_CODE_STRUCT);
  append_composite_type_field(flag_aligner, "F", arch_boolean_type(nullptr, 8, true, "boolean"));
  flag_aligner->main_type->fields[0].loc.bitpos = 8;
  flag_aligner->length = 2;
  type *flag_holder = arch_composite_type(nullptr, "pck__flag_holder", TYPE_CODE_STRUCT);
  append_composite_type_field(flag_holder, "f", flag_aligner);
  EXPECT_EQ(print(flag_holder, {0, 1}), "(f => true)");
  // A range type as the wrapped component: the word at offset 0 is 0, outside 1 .. 10, and the 7
  // follows at offset 4.
  type *range_aligner = arch_composite_type(nullptr, "pck__range_pad", TYPE_CODE_STRUCT);
  append_composite_type_field(range_aligner, "F", create_range_type(nullptr, integer(), 1, 10));
  range_aligner->main_type->fields[0].loc.bitpos = 32;
  range_aligner->length = 8;
  type *range_holder = arch_composite_type(nullptr, "pck__range_holder", TYPE_CODE_STRUCT);
  append_composite_type_field(range_holder, "r", range_aligner);
  EXPECT_EQ(print(range_holder, words({0, 7})), "(r => 7)");
  // An access value in a pad: the padding holds a null address, so the expected 0x1000 proves that
  // the second word was read.
  type *access_aligner = arch_composite_type(nullptr, "pck__access_pad", TYPE_CODE_STRUCT);
  append_composite_type_field(access_aligner, "F", lookup_pointer_type(integer()));
  access_aligner->main_type->fields[0].loc.bitpos = 32;
  access_aligner->length = 8;
  type *access_holder = arch_composite_type(nullptr, "pck__access_holder", TYPE_CODE_STRUCT);
  append_composite_type_field(access_holder, "p", access_aligner);
  EXPECT_EQ(print(access_holder, words({0, 0x1000})), "(p => 0x1000)");
}

TEST_F(AdaPrinting, TypesOfScalarsInAdaForm) {
  type *byte = arch_integer_type(nullptr, 8, true, "unsigned_8");
  // An unsigned base with a low bound of 0 makes the type modular, and the modulus is the high
  // bound plus one: 255 + 1 = 256. The signed base on the next line gives a plain range.
  EXPECT_EQ(ptype(create_range_type(nullptr, byte, 0, 255)), "mod 256");
  EXPECT_EQ(ptype(create_range_type(nullptr, integer(), 1, 10)), "range 1 .. 10");
  // The bounds come from the type's name, not from its 32 bits: 1 and 10 here, while an m after
  // the digits makes a bound negative, so 5m is -5.
  EXPECT_EQ(ptype(arch_integer_type(nullptr, 32, false, "t___XDLU_1__10")), "range 1 .. 10");
  EXPECT_EQ(ptype(arch_integer_type(nullptr, 32, false, "t___XDLU_5m__0")), "range -5 .. 0");
  // A bound held in a variable the program does not have is unknown.
  EXPECT_EQ(ptype(arch_integer_type(nullptr, 32, false, "t___XDL_1")), "range 1 .. ?");
  EXPECT_EQ(ptype(integer()), "<4-byte integer>");
  EXPECT_EQ(ptype(integer(), 0), "integer");
  EXPECT_EQ(ptype(arch_boolean_type(nullptr, 8, true, "boolean")), "(false, true)");
  EXPECT_EQ(ptype(get_builtin_type(nullptr).builtin_double), "<8-byte float>");
  type *colors = arch_type(nullptr, TYPE_CODE_ENUM, 4, "pck__color");
  for (auto [name, value] : {std::pair{"pck__color__a", 0}, {"pck__color__b", 1}, {"pck__color__d", 10}}) {
    field &f = append_field(*colors->main_type, field{});
    f.name = name;
    f.loc.enumval = value;
  }
  // A literal shows its value when that is not one more than the value before it, counting from 0:
  // a and b are 0 and 1, then d would be 2 but is 10.
  EXPECT_EQ(ptype(colors), "(a, b, d => 10)");
  EXPECT_EQ(ptype(colors, -1), "pck.color");
}

TEST_F(AdaPrinting, SubprogramTypes) {
  type *procedure = alloc_type_arch(nullptr);
  procedure->main_type->code = TYPE_CODE_FUNC;
  // The void target is what makes this a procedure; a type with another target prints as a
  // function with its return type.
  procedure->main_type->target_type = get_builtin_type(nullptr).builtin_void;
  procedure->length = 1;
  // The parameters are left without names, so the printer numbers them a1 and a2. A subprogram
  // with no parameters shows no parentheses at all.
  allocate_fields(*procedure->main_type, 2);
  procedure->main_type->fields[0].type = integer();
  procedure->main_type->fields[1].type = arch_type(nullptr, TYPE_CODE_FLT, 4, "float");
  EXPECT_EQ(ptype(procedure), "procedure (a1: integer; a2: float)");
  EXPECT_EQ(ptype(lookup_function_type(integer())), "function return integer");
}

TEST_F(AdaPrinting, APackedArrayHeldInAModularIntegerIsReadFromItsSignificantBits) {
  // Five 4-bit elements in the low 20 bits of a 32-bit modular integer: with big-endian bits they start at bit 12.
  type *nibble = create_range_type(nullptr, arch_integer_type(nullptr, 8, true, "unsigned_8"), 0, 15);
  // The shadow array supplies what the integer cannot express: the bounds 1 .. 5 and the element
  // type.
  type *shadow = array_of(nibble, 1, 5, "pck__pm");
  // The high bound tells how many bits count: (1 << 20) - 1 needs 20 bits, which is five elements
  // of 4 bits.
  type *packed = create_range_type(nullptr, arch_integer_type(nullptr, 32, true, "unsigned_32"), 0, (1 << 20) - 1);
  packed->main_type->name = "pck__pm___XP4";
  // type_specific holds different things for different types, and this tag says which. It is set
  // along with the link that leads from the packed type to its shadow.
  packed->main_type->type_specific_field = TYPE_SPECIFIC_OMBRIN_STUFF;
  packed->main_type->type_specific.ombrin_descriptive_type = shadow;
  ASSERT_TRUE(ada_is_constrained_packed_array_type(packed));
  // The contents are the nibbles 0 0 0 1 2 3 4 5. Skipping 32 - 20 = 12 bits drops the three
  // leading zeros and leaves the five elements.
  EXPECT_EQ(print(packed, {0x00, 0x01, 0x23, 0x45}), "(1, 2, 3, 4, 5)");
  EXPECT_EQ(ptype(packed), "array (1 .. 5) of mod 16 <packed: 4-bit elements>");
}

TEST_F(AdaPrinting, AVariantPartIsFixedToTheDiscriminant) {
  // record k, a: integer; case k is when 1 => x: integer; when 2 .. 3 => y, z: integer; end case; c: integer; end
  type *x = arch_composite_type(nullptr, "pck__rec__k___XVN__S1", TYPE_CODE_STRUCT);
  append_composite_type_field(x, "x", integer());
  type *yz = arch_composite_type(nullptr, "pck__rec__k___XVN__R2T3", TYPE_CODE_STRUCT);
  append_composite_type_field(yz, "y", integer());
  append_composite_type_field(yz, "z", integer());
  // The choices are read from the names of the union's fields: S1 selects the single value 1, and
  // R2T3 the range 2 .. 3.
  type *variants = arch_composite_type(nullptr, "pck__rec__k___XVN", TYPE_CODE_UNION);
  append_composite_type_field(variants, "S1", x);
  append_composite_type_field(variants, "R2T3", yz);
  type *rec = arch_composite_type(nullptr, "pck__rec", TYPE_CODE_STRUCT);
  append_composite_type_field(rec, "k", integer());
  append_composite_type_field(rec, "a", integer());
  append_composite_type_field(rec, "k___XVN", variants);
  append_composite_type_field(rec, "c", integer());
  // k and a take 4 bytes each, the union takes the 8 of its longer variant, and c takes 4, which
  // puts c at byte 16.
  ASSERT_EQ(rec->length, 20u);

  // The discriminant 1 selects x. The fourth word is the part of the union that x does not use, so
  // its 0 must not appear in the output.
  const std::vector<uint8_t> first = words({1, 5, 7, 0, 9});
  type *fixed = to_fixed_record_type(rec, first, 0, nullptr);
  // Fixing builds another type and leaves rec as it was, so rec can be fixed again to other
  // contents below.
  ASSERT_NE(fixed, rec);
  ASSERT_EQ(fixed->fields().size(), 4u);
  // The variant part becomes an ordinary field named "S" whose type is the chosen variant.
  EXPECT_EQ(fixed->fields()[2].name, "S");
  EXPECT_EQ(fixed->fields()[2].type, x);
  // The shorter variant leaves the record as long as c, which keeps its place after the variant part, needs.
  EXPECT_EQ(fixed->length, 20u);
  EXPECT_TRUE(fixed->main_type->flag_fixed_instance);
  // The components of the chosen variant are printed in line with those of the record, without
  // parentheses of their own.
  EXPECT_EQ(print(rec, first), "(k => 1, a => 5, x => 7, c => 9)");
  EXPECT_EQ(print(rec, words({3, 5, 7, 8, 9})), "(k => 3, a => 5, y => 7, z => 8, c => 9)");
  // No variant holds for 4: the part is empty, and the component after it still follows a separator.
  EXPECT_EQ(print(rec, words({4, 5, 7, 8, 9})), "(k => 4, a => 5, c => 9)");
  // Without contents, address or record there is nothing to fix it to.
  EXPECT_EQ(to_fixed_record_type(rec, {}, 0, nullptr), rec);

  // Without a value there is no discriminant to choose by, so every variant is listed under its
  // choices.
  EXPECT_EQ(ptype(rec), "record\n"
                        "    k: integer;\n"
                        "    a: integer;\n"
                        "    case k is\n"
                        "        when 1 =>\n"
                        "            x: integer;\n"
                        "        when 2 .. 3 =>\n"
                        "            y: integer;\n"
                        "            z: integer;\n"
                        "    end case;\n"
                        "    c: integer;\n"
                        "end record");
  EXPECT_EQ(ptype(rec, -1), "pck.rec");
  EXPECT_EQ(ptype(arch_composite_type(nullptr, "pck__nothing", TYPE_CODE_STRUCT)), "record null; end record");
  type *stub = arch_composite_type(nullptr, "pck__later", TYPE_CODE_STRUCT);
  // A record with no fields would otherwise print as a null record, as the type on the line before
  // does; the flag marks it as incomplete instead.
  stub->main_type->flag_stub = true;
  EXPECT_EQ(ptype(stub), "record <incomplete type> end record");
}

TEST_F(AdaPrinting, AnArrayTakesItsBoundsFromTheDiscriminantItsIndexTypeNames) {
  // The array's "___XA" type says that its index type is pck__idx___XDLU_1__n: from 1 to the discriminant n. The
  // parallel types are found through the descriptive types the compiler chains to each type.
  type *index = arch_integer_type(nullptr, 32, false, "pck__idx___XDLU_1__n");
  type *index_desc = arch_composite_type(nullptr, "pck__arr___XA", TYPE_CODE_STRUCT);
  // The field's name is what refers to the index type. Its integer type is a placeholder until the
  // array is first fixed.
  append_composite_type_field(index_desc, "pck__idx___XDLU_1__n", integer());
  allocate_ombrin_aux_type(index_desc);
  index_desc->main_type->type_specific.ombrin_descriptive_type = index;
  // The bounds 1 .. 1 are placeholders too; the real ones come through the chain from arr to
  // index_desc to index.
  type *arr = array_of(integer(), 1, 1, "pck__arr");
  allocate_ombrin_aux_type(arr);
  arr->main_type->type_specific.ombrin_descriptive_type = index_desc;

  type *rec = arch_composite_type(nullptr, "pck__holder", TYPE_CODE_STRUCT);
  append_composite_type_field(rec, "n", integer());
  const std::vector<uint8_t> three = words({3});
  value_ref_ptr holder = value_from_contents(rec, three.data());
  // The holder supplies n = 3, so the bounds become 1 .. 3 and the length 3 * 4 = 12 bytes.
  type *fixed = to_fixed_array_type(arr, holder.get());
  int64_t low, high;
  ASSERT_TRUE(get_array_bounds(fixed, &low, &high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  EXPECT_EQ(fixed->length, 12u);
  EXPECT_EQ(fixed->name(), "pck__arr");
  EXPECT_TRUE(fixed->main_type->flag_fixed_instance);
  // The index descriptor was given the types its fields name, once.
  EXPECT_EQ(index_desc->fields()[0].type, index);
  // With no record to read n from, the bound is shown by the discriminant's name.
  EXPECT_EQ(ptype(arr), "array (1 .. n) of integer");

  // A discriminant that claims more elements than a type's length can count is refused.
  const std::vector<uint8_t> huge = words({0x7fffffff});
  value_ref_ptr absurd = value_from_contents(rec, huge.data());
  // Each element is itself 4096 * 4 = 16384 bytes, so 0x7fffffff of them come to about 35 * 10^12
  // bytes.
  type *wide = array_of(array_of(integer(), 1, 4096), 1, 1, "pck__arr");
  allocate_ombrin_aux_type(wide);
  wide->main_type->type_specific.ombrin_descriptive_type = index_desc;
  EXPECT_THROW(to_fixed_array_type(wide, absurd.get()), vesk_exception);
}

TEST_F(AdaPrinting, AValueThatCannotBeReadIsMarkedAndAnInterruptEndsThePrinting) {
  // A packed array whose shadow type the program lacks cannot be unpacked: the failure shows, and is no silence.
  type *packed = arch_composite_type(nullptr, "pck__lost___XP1", TYPE_CODE_STRUCT);
  append_composite_type_field(packed, "bits", character());
  // An ordinary error met while printing is turned into text in place of the value, and print
  // returns normally.
  EXPECT_EQ(print(packed, {0xa0}), "<error reading variable>");

  // An interrupt raised while a string prints reaches the command.
  int checks = 0;
  // The flag is raised at the first check; the counter keeps later calls of the hook from raising
  // it again.
  set_interactive_hook([&] {
    if (++checks == 1) set_quit_flag();
  });
  try {
    print(array_of(character(), 1, 3), {'a', 'b', 'c'});
    ADD_FAILURE() << "the interrupt was swallowed";
  } catch (const vesk_exception &e) {
    // The reason tells an interrupt from an ordinary error, which would have been printed as a
    // marker rather than thrown.
    EXPECT_EQ(e.reason, RETURN_QUIT);
  }
  // The hook refers to the local checks, so it has to be removed before the test returns. Clearing
  // the flag keeps a leftover interrupt from stopping the next test.
  set_interactive_hook(nullptr);
  clear_quit_flag();
}

TEST_F(AdaPrinting, DecodedTypeNames) {
  struct row {
    const char *raw;
    std::optional<std::string> decoded;
  };
  // Double underscores become dots and the ___XVE suffix is dropped. A capital letter is not part
  // of an encoded Ada name, so pkg__Rec has no decoded form, which differs from an empty one.
  for (const row &r : {row{"pkg__rec", "pkg.rec"}, row{"pkg__rec___XVE", "pkg.rec"}, row{"pkg__Rec", std::nullopt},
                       row{"integer", "integer"}, row{"a__b__c", "a.b.c"}}) {
    type *t = arch_composite_type(nullptr, r.raw, TYPE_CODE_STRUCT);
    EXPECT_EQ(decoded_type_name(t), r.decoded) << r.raw;
  }
}

} // namespace
} // namespace vesk
