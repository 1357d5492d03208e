// The arithmetic of the Ada encodings: fixed-point scaling and rounding, literals and choices in names, encoded
// range bounds, discrete bounds, and the bits of packed fields.
#include "vesk/languages/ada/ada_types.h"

#include "vesk/languages/ada/ada_language.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Checks the arithmetic and name decoding beneath the Ada support, comparing numbers, names and
// type pointers rather than printed values. Much of the input is carried by type and field names,
// so many tests run a table of encoded names past one function, while others build descriptors,
// templates and packed bits by hand. Small builders such as this one supply the types, and the
// tests compare pointers to see whether a function returned the same type or another one. The
// tests share no fixture; the one global setting they change, trust_pad_over_xvs, is put back by
// the test that changes it.
type *named_int(const char *name, int bits = 32, bool is_unsigned = false) {
  return arch_integer_type(nullptr, bits, is_unsigned, name);
}

TEST(AdaFixedPoint, DeltaAndSmallComeFromTheName) {
  struct row {
    const char *name;
    long double delta, small;
  };
  // The first fraction is the delta. A second one, as in 1_16, gives the small, 1/16 = 0.0625;
  // without it the small equals the delta.
  for (const row &r : {row{"t___XF_1_10", 0.1L, 0.1L}, row{"t___XF_1_10_1_16", 0.1L, 0.0625L},
                       row{"pkg__volts___XF_1_1000", 0.001L, 0.001L}}) {
    type *t = named_int(r.name);
    ASSERT_TRUE(ada_is_fixed_point_type(t)) << r.name;
    // Both sides are narrowed to double, so a difference in the last bits of the long double
    // quotient does not matter.
    EXPECT_DOUBLE_EQ(double(ada_delta(t)), double(r.delta)) << r.name;
    EXPECT_DOUBLE_EQ(double(scaling_factor(t)), double(r.small)) << r.name;
  }
  EXPECT_FALSE(ada_is_fixed_point_type(named_int("integer")));
  // A fixed-point name that holds fewer than two numbers has no delta and a small of 1.
  type *broken = named_int("t___XF_");
  EXPECT_EQ(ada_delta(broken), -1.0L);
  EXPECT_EQ(scaling_factor(broken), 1.0L);
  // The stored integer times the small gives the value: 16 * 1/16 = 1.
  EXPECT_DOUBLE_EQ(double(ada_fixed_to_float(named_int("t___XF_1_10_1_16"), 16)), 1.0);
}

TEST(AdaFixedPoint, ConversionRoundsHalvesAwayFromZeroOnBothSides) {
  // The small is 1/2, so a value is doubled before it is rounded to the stored integer.
  type *halves = named_int("h___XF_1_2");
  struct row {
    long double x;
    int64_t stored;
  };
  // 0.25 doubles to exactly 0.5 and moves away from zero to 1, and -0.25 likewise to -1, while
  // 0.24 gives 0.48 and drops to 0. Truncation would turn 0.99, which doubles to 1.98, into 1
  // instead of 2.
  for (const row &r : {row{0.99L, 2}, row{-0.99L, -2}, row{0.25L, 1}, row{-0.25L, -1}, row{0.24L, 0}, row{-0.24L, 0},
                       row{-1.0L, -2}, row{0.0L, 0}})
    EXPECT_EQ(ada_float_to_fixed(halves, r.x), r.stored) << double(r.x);
  // The scaled value is 2 * 10^30, far beyond the largest 64-bit integer of about 9.2 * 10^18, so
  // the conversion throws.
  EXPECT_THROW(ada_float_to_fixed(halves, 1e30L), vesk_exception);
}

TEST(AdaEncodedNames, NumbersInNamesReadWithTheirSign) {
  // Scanning starts at index at, and next is the index just after the number, including the m that
  // marks a negative one.
  struct row {
    const char *text;
    size_t at;
    bool found;
    int64_t value;
    size_t next;
  };
  for (const row &r :
       {row{"S12T", 1, true, 12, 3}, row{"R5mT7", 1, true, -5, 3}, row{"x", 0, false, 0, 0}, row{"9", 1, false, 0, 0},
        row{"0m", 0, true, 0, 2}, row{"9223372036854775808m", 0, true, INT64_MIN, 20}}) {
    const std::optional<scanned_number> n = ada_scan_number(r.text, r.at);
    ASSERT_EQ(n.has_value(), r.found) << r.text;
    // A row that expects no number has nothing more to compare.
    if (!n) continue;
    EXPECT_EQ(n->value, r.value) << r.text;
    EXPECT_EQ(n->next, r.next) << r.text;
  }
}

TEST(AdaEncodedNames, EnumerationLiteralsPrintInAdaForm) {
  struct row {
    const char *name, *shown;
  };
  // The name after the last separator is kept, except that a numeric ending such as __2 or $3 is
  // dropped instead of being taken for the name. QU and QW introduce a character code in hex: a
  // printable one becomes a literal, another stays in brackets. Q and QX1 fit neither form and
  // pass unchanged.
  for (const row &r : {row{"pkg__color__red", "red"}, row{"red__2", "red"}, row{"QU41", "'A'"}, row{"QU0a", "[\"0a\"]"},
                       row{"QW263a", "[\"263a\"]"}, row{"Q", "Q"}, row{"QX1", "QX1"}, row{"pkg.inner.green", "green"},
                       row{"blue$3", "blue"}, row{"plain", "plain"}})
    EXPECT_EQ(ada_enum_name(r.name), r.shown) << r.name;
}

TEST(AdaEncodedNames, FieldNamesMatchUpToTheirEncodingSuffix) {
  struct row {
    const char *field, *target;
    bool matches;
  };
  // The suffix ___XVL does not hinder a match, but ___XVN does: such a field is the variant part
  // governed by x, not x itself. Without three underscores the names have to be equal, so xy and
  // x__y do not match.
  for (const row &r : {row{"x", "x", true}, row{"x___XVL", "x", true}, row{"x___XVN", "x", false},
                       row{"xy", "x", false}, row{"x__y", "x", false}, row{"", "x", false}})
    EXPECT_EQ(field_name_match(r.field, r.target), r.matches) << r.field;
}

// Builds a union with one member per choice. The choices are encoded in the member names, so a
// plain integer will do as the type of each member.
type *variant_part(const char *name, std::vector<const char *> choices) {
  type *u = arch_composite_type(nullptr, name, TYPE_CODE_UNION);
  for (const char *choice : choices) append_composite_type_field(u, choice, named_int("integer"));
  return u;
}

TEST(AdaVariants, TheDiscriminantIsNamedBeforeTheVariantSuffix) {
  struct row {
    const char *name, *discriminant;
  };
  // The discriminant's name lies between the last separator, which may be underscores or a dot,
  // and ___XVN. With no suffix, or nothing before it, the result is an empty string and not an
  // error.
  for (const row &r : {row{"pkg__rec__disc___XVN", "disc"}, row{"pkg__rec___kind___XVN", "kind"},
                       row{"pkg.rec.k___XVN", "k"}, row{"pkg__rec", ""}, row{"___XVN", ""}})
    EXPECT_EQ(ada_variant_discrim_name(variant_part(r.name, {})), r.discriminant) << r.name;
}

TEST(AdaVariants, ChoicesSelectSingleValuesRangesAndOthers) {
  // A member name can join several choices: S5mS7 selects -5 and 7 but not the 6 between them,
  // while R2T4 selects 2, 3 and 4.
  type *v = variant_part("r__k___XVN", {"S1", "R2T4", "S5mS7", "O"});
  struct row {
    int64_t value;
    int field;
    bool in;
  };
  // Each row asks about one member by its index, so the answer for the O member at index 3 does
  // not need the others to be tried first.
  for (const row &r : {row{1, 0, true}, row{2, 0, false}, row{3, 1, true}, row{4, 1, true}, row{5, 1, false},
                       row{-5, 2, true}, row{7, 2, true}, row{6, 2, false}, row{9, 3, true}})
    EXPECT_EQ(ada_in_variant(r.value, v, r.field), r.in) << r.value << " in " << r.field;
  EXPECT_TRUE(ada_is_others_clause(v, 3));
  EXPECT_FALSE(ada_is_others_clause(v, 0));
  // A range without its 'T' and an unknown letter match nothing.
  type *bad = variant_part("r__k___XVN", {"R2", "X1"});
  EXPECT_FALSE(ada_in_variant(2, bad, 0));
  EXPECT_FALSE(ada_in_variant(1, bad, 1));
}

TEST(AdaTemplates, FieldsAreLaidOutWithTheAlignmentTheirNamesAsk) {
  // n: 4 bytes at 0; c: 1 byte at 4; x___XVA8 aligned on 8 bytes, so at 8; y9 and z need no more than a byte.
  type *character = named_int("character", 8);
  // The name of a field can ask for an alignment, as ___XVA8 does. The bare digit in y9 is no such
  // request.
  type *templ = arch_composite_type(nullptr, "pck__t___XVE", TYPE_CODE_STRUCT);
  append_composite_type_field(templ, "n", named_int("integer"));
  append_composite_type_field(templ, "c", character);
  append_composite_type_field(templ, "x___XVA8", named_int("integer"));
  append_composite_type_field(templ, "y9", character);
  append_composite_type_field(templ, "z", character);
  // The positions of a template are relative to the end of the field before.
  for (field &f : templ->main_type->fields) f.loc.bitpos = 0;
  // The length of a template serves as the alignment to which the finished record is rounded up.
  templ->length = 8;
  type *fixed = ada_template_to_fixed_record_type_1(templ, {}, 0, nullptr, true);
  ASSERT_EQ(fixed->fields().size(), 5u);
  // Positions are in bits. c ends at byte 5 and x moves up to byte 8, which is bit 64; x ends at
  // byte 12, so y9 lies at bit 96 and z at 104.
  const int expected[] = {0, 32, 64, 96, 104};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(fixed->fields()[i].loc.bitpos, expected[i]) << fixed->fields()[i].name;
  // 14 bytes, rounded up to a multiple of the template's 8.
  EXPECT_EQ(fixed->length, 16u);
  EXPECT_TRUE(fixed->main_type->flag_fixed_instance);
  EXPECT_EQ(fixed->name(), "pck__t___XVE");
  // A template whose length is 0 is warned about and keeps the unrounded length.
  templ->length = 0;
  std::string warned;
  type *unrounded = nullptr;
  {
    testing::internal::CaptureStderr();
    unrounded = ada_template_to_fixed_record_type_1(templ, {}, 0, nullptr, true);
    // Reading the captured text also ends the capture, so it is done right after the call and
    // before the checks.
    warned = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(unrounded->length, 14u);
  EXPECT_NE(warned.find("Invalid type size for `pck__t___XVE' detected: 0."), std::string::npos) << warned;
}

TEST(AdaFields, AnIndexPastTheFieldsIsIgnored) {
  type *record = arch_composite_type(nullptr, "r", TYPE_CODE_STRUCT);
  append_composite_type_field(record, "a", named_int("integer"));
  // The record has one field, at index 0, so 1 is the first index past the end and -1 lies before
  // the start. Both have to be answered without reading a field.
  EXPECT_TRUE(ada_is_ignored_field(record, 1));
  EXPECT_TRUE(ada_is_ignored_field(record, -1));
}

TEST(AdaRanges, LiteralBoundsAreDecodedFromTheName) {
  struct row {
    const char *name;
    int64_t low, high;
  };
  for (const row &r : {row{"r___XDLU_1__10", 1, 10}, row{"r___XDLU_5m__0", -5, 0}, row{"r___XDLU_0__255", 0, 255}}) {
    type *fixed = to_fixed_range_type(named_int(r.name), nullptr);
    ASSERT_EQ(fixed->code(), TYPE_CODE_RANGE) << r.name;
    EXPECT_EQ(fixed->main_type->bounds()->low, r.low) << r.name;
    EXPECT_EQ(fixed->main_type->bounds()->high, r.high) << r.name;
    // The new range keeps the encoded name, suffix included.
    EXPECT_EQ(fixed->name(), r.name);
  }
  // A bound named after a discriminant needs the record that holds it.
  type *by_discriminant = named_int("r___XDLU_1__n");
  // When a bound cannot be found, the same type comes back unchanged rather than an error being
  // thrown.
  EXPECT_EQ(to_fixed_range_type(by_discriminant, nullptr), by_discriminant);
  // Without any encoding the type's own bounds are copied, unless they do not fit an int.
  type *plain = to_fixed_range_type(named_int("short_integer", 16), nullptr);
  EXPECT_EQ(plain->main_type->bounds()->low, -32768);
  type *wide = named_int("long_long_integer", 64);
  EXPECT_EQ(to_fixed_range_type(wide, nullptr), wide);
}

TEST(AdaDiscrete, BoundsFollowTheTypeCode) {
  EXPECT_EQ(ada_discrete_type_low_bound(named_int("integer")), -2147483648LL);
  EXPECT_EQ(ada_discrete_type_high_bound(named_int("integer")), 2147483647LL);
  EXPECT_EQ(ada_discrete_type_high_bound(named_int("u8", 8, true)), 255);
  // The real maximum, 2^64 - 1, does not fit the signed result and comes out as -1, so callers
  // cannot compare this bound as a signed number.
  EXPECT_EQ(ada_discrete_type_high_bound(named_int("u64", 64, true)), -1);
  type *b = arch_boolean_type(nullptr, 8, true, "boolean");
  EXPECT_EQ(ada_discrete_type_high_bound(b), 1);
  type *f = arch_type(nullptr, TYPE_CODE_FLT, 4, "float");
  // A floating type has no discrete bounds, and no number could stand for that, so the call
  // throws.
  EXPECT_THROW(ada_discrete_type_low_bound(f), vesk_exception);

  type *byte = named_int("unsigned_8", 8, true);
  // The unsigned base is what makes the range modular, with a modulus of 255 + 1 = 256; the same
  // bounds over a signed integer do not.
  type *modular = create_range_type(nullptr, byte, 0, 255);
  EXPECT_TRUE(ada_is_modular_type(modular));
  EXPECT_EQ(ada_modulus(modular), 256u);
  EXPECT_FALSE(ada_is_modular_type(create_range_type(nullptr, named_int("integer"), 0, 255)));
  EXPECT_TRUE(integer_type_p(modular));
}

type *array_of(type *element, int64_t low, int64_t high) {
  return create_array_type(nullptr, element, create_range_type(nullptr, named_int("integer"), low, high));
}

/// A thick pointer: the data's array type and a bounds record of `dimensions` pairs of bounds.
type *thick_pointer(type *data, int dimensions) {
  type *bounds = arch_composite_type(nullptr, "pck__vec___XUB", TYPE_CODE_STRUCT);
  // The table has four names, so dimensions can be at most 2. The bounds are stored as low and
  // high for each dimension in turn.
  static const char *const names[] = {"LB0", "UB0", "LB1", "UB1"};
  for (int i = 0; i < 2 * dimensions; ++i) append_composite_type_field(bounds, names[i], named_int("integer"));
  type *descriptor = arch_composite_type(nullptr, "pck__vec___XUP", TYPE_CODE_STRUCT);
  append_composite_type_field(descriptor, "P_ARRAY", lookup_pointer_type(data));
  append_composite_type_field(descriptor, "P_BOUNDS", lookup_pointer_type(bounds));
  return descriptor;
}

TEST(AdaArrays, ThickPointersDescribeTheirArrays) {
  type *i32 = named_int("integer");
  type *one = thick_pointer(array_of(i32, 1, 1), 1);
  EXPECT_TRUE(is_thick_pntr(one));
  EXPECT_TRUE(ada_is_array_descriptor_type(one));
  EXPECT_FALSE(ada_is_bogus_array_descriptor(one));
  EXPECT_TRUE(ada_is_direct_array_type(one));
  EXPECT_EQ(ada_array_arity(one), 1);
  EXPECT_EQ(ada_array_element_type(one, 1), i32);
  // The index type of the first dimension is the type of the first field in the bounds record,
  // LB0.
  EXPECT_EQ(ada_index_type(one, 1, "first"), desc_bounds_type(one)->fields()[0].type);
  // The array has a single dimension, so asking for the second throws.
  EXPECT_THROW(ada_index_type(one, 2, "first"), vesk_exception);
  EXPECT_EQ(ada_coerce_to_simple_array_type(one)->code(), TYPE_CODE_ARRAY);

  // Two dimensions are an array of arrays. Asking for the element type below -1 indices goes
  // through both and reaches the integer.
  type *two = thick_pointer(array_of(array_of(i32, 1, 1), 1, 1), 2);
  EXPECT_EQ(ada_array_arity(two), 2);
  EXPECT_EQ(ada_array_element_type(two, -1), i32);
  EXPECT_EQ(desc_bound_bitsize(desc_bounds_type(two), 2, 1), 32);

  // A descriptor whose data is no pointer to an array is mal-formed.
  type *bogus = arch_composite_type(nullptr, "pck__bad___XUP", TYPE_CODE_STRUCT);
  append_composite_type_field(bogus, "P_ARRAY", i32);
  // The two predicates exclude each other: the well-formed descriptor above is an array descriptor
  // and not bogus, and this one the reverse.
  EXPECT_TRUE(ada_is_bogus_array_descriptor(bogus));
  EXPECT_FALSE(ada_is_array_descriptor_type(bogus));
}

TEST(AdaArrays, AThinPointerFindsItsBoundsJustBeforeTheData) {
  type *bounds = arch_composite_type(nullptr, "pck__str___XUB", TYPE_CODE_STRUCT);
  append_composite_type_field(bounds, "LB0", named_int("integer"));
  append_composite_type_field(bounds, "UB0", named_int("integer"));
  // Here the bounds are held in the record itself, ahead of the data, instead of behind a pointer
  // as in a thick pointer.
  type *descriptor = arch_composite_type(nullptr, "pck__str___XUT", TYPE_CODE_STRUCT);
  append_composite_type_field(descriptor, "BOUNDS", bounds);
  append_composite_type_field(descriptor, "P_ARRAY", array_of(named_int("character", 8, true), 1, 1));
  type *thin = lookup_pointer_type(descriptor);
  ASSERT_TRUE(is_thin_pntr(thin));
  EXPECT_FALSE(is_thick_pntr(thin));
  EXPECT_TRUE(ada_is_array_descriptor_type(thin));
  EXPECT_EQ(desc_bounds_type(thin), bounds);
  value_ref_ptr pointer = value_from_pointer(thin, 0x40001000);
  value_ref_ptr at = desc_bounds(*pointer);
  ASSERT_TRUE(at);
  // The thin pointer holds the address of the data. The bounds record is two 4-byte integers long,
  // so it begins 8 bytes lower, at 0x40000ff8.
  EXPECT_EQ(value_as_address(*at), 0x40001000u - 8);
  EXPECT_EQ(value_as_address(*desc_data(*pointer)), 0x40001000u);
}

// Each call puts a new typedef layer on the target, so comparing pointers shows whether
// ada_check_typedef removed that layer.
type *typedef_of(type *target, const char *name) {
  type *t = alloc_type_arch(nullptr);
  t->main_type->code = TYPE_CODE_TYPEDEF;
  t->main_type->name = name;
  t->main_type->target_type = target;
  return t;
}

TEST(AdaEncodings, AlignersAndTheTypedefsThatNameAccessTypes) {
  // A record that only wraps its component F aligns it, unless it has an "___XVS" type and that is not trusted.
  type *pad = arch_composite_type(nullptr, "pck__pad", TYPE_CODE_STRUCT);
  append_composite_type_field(pad, "F", named_int("integer"));
  EXPECT_TRUE(ada_is_aligner_type(pad));
  EXPECT_EQ(ada_aligned_type(pad), pad->fields()[0].type);
  type *xvs = arch_composite_type(nullptr, "pck__pad___XVS", TYPE_CODE_STRUCT);
  append_composite_type_field(xvs, "pck__real", named_int("integer"));
  // The auxiliary part has to exist before the link to the ___XVS type can be written into it.
  allocate_ombrin_aux_type(pad);
  pad->main_type->type_specific.ombrin_descriptive_type = xvs;
  EXPECT_TRUE(ada_is_aligner_type(pad));
  // The setting is global and assigned through the reference the function returns. It is put back
  // to true below, or the tests that run later would see pads treated differently.
  trust_pad_over_xvs() = false;
  EXPECT_FALSE(ada_is_aligner_type(pad));
  trust_pad_over_xvs() = true;

  // A typedef of a thick pointer is an access to an unconstrained array and keeps its layer; others are resolved.
  type *descriptor = thick_pointer(array_of(named_int("integer"), 1, 1), 1);
  type *access = typedef_of(descriptor, "pck__vec_access");
  EXPECT_EQ(ada_check_typedef(access), access);
  type *plain = typedef_of(named_int("integer"), "pck__count");
  EXPECT_EQ(ada_check_typedef(plain), plain->target());
}

TEST(AdaArrays, ElementTypesBelowAnyNumberOfIndices) {
  type *i32 = named_int("integer");
  // The outer array has 4 elements of 3 elements of 2 integers.
  type *inner = array_of(i32, 1, 2), *middle = array_of(inner, 1, 3), *outer = array_of(middle, 1, 4);
  EXPECT_EQ(ada_array_arity(outer), 3);
  // Zero indices give the array itself, two go past outer and middle, and -1 goes all the way down
  // to the integer.
  EXPECT_EQ(ada_array_element_type(outer, 0), outer);
  EXPECT_EQ(ada_array_element_type(outer, 2), inner);
  EXPECT_EQ(ada_array_element_type(outer, -1), i32);
  // The second argument is the dimension, counted from 1 at the outside; the third is 0 for the
  // low bound and 1 for the high one.
  EXPECT_EQ(ada_array_bound_from_type(outer, 1, 1), 4);
  EXPECT_EQ(ada_array_bound_from_type(outer, 3, 0), 1);
  // Asked of something that is no array, the bounds are those of an empty one.
  EXPECT_EQ(ada_array_bound_from_type(i32, 1, 0), 0);
  EXPECT_EQ(ada_array_bound_from_type(i32, 1, 1), -1);
}

/// The bits of a packed field, unpacked from bytes in the big-endian bit order of SPARC.
std::vector<uint8_t> unpacked(std::vector<uint8_t> source, int bit_offset, int bit_size, type *t) {
  value_ref_ptr v = ada_value_primitive_packed_val(nullptr, source, 0, bit_offset, bit_size, t);
  const std::span<const uint8_t> bytes = value_contents_for_printing(*v);
  return {bytes.begin(), bytes.end()};
}

TEST(AdaPackedFields, SignedFieldsAreExtendedAndOthersAreNot) {
  type *i32 = named_int("integer");
  // 101 and 011 in the three top bits of a byte.
  EXPECT_EQ(unpacked({0xa0}, 0, 3, i32), (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xfd}));
  EXPECT_EQ(unpacked({0x60}, 0, 3, i32), (std::vector<uint8_t>{0, 0, 0, 3}));
  // A field that starts inside its first byte and ends in the next one: bits 6 to 10.
  EXPECT_EQ(unpacked({0x03, 0x60}, 6, 5, i32), (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xfb}));
  // The range has no negative values, so five one bits mean 31. Extending the sign would give -1,
  // which is outside the range.
  type *range = create_range_type(nullptr, named_int("integer"), 0, 31);
  EXPECT_EQ(unpacked({0xf8}, 0, 5, range), (std::vector<uint8_t>{0, 0, 0, 31}));
  // A field of no bits reads as zero, whatever the bytes around it hold.
  EXPECT_EQ(unpacked({0xff, 0xff}, 4, 0, i32), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(AdaPackedFields, AFieldWiderThanItsTypeKeepsItsLowBits) {
  // 40 bits do not fit the 4-byte integer, so the leading 0x12 is lost and the last four bytes
  // remain.
  EXPECT_EQ(unpacked({0x12, 0x34, 0x56, 0x78, 0x9a}, 0, 40, named_int("integer")),
            (std::vector<uint8_t>{0x34, 0x56, 0x78, 0x9a}));
}

TEST(AdaPackedFields, AggregatesAreLeftJustified) {
  type *record = arch_composite_type(nullptr, "r", TYPE_CODE_STRUCT);
  append_composite_type_field(record, "a", named_int("integer"));
  // Twelve bits from bit 4: 1010 1011 1100 become ABC0.
  EXPECT_EQ(unpacked({0x0a, 0xbc}, 4, 12, record), (std::vector<uint8_t>{0xab, 0xc0, 0, 0}));
}

TEST(AdaPackedFields, BitsBeyondTheSourceAreRefused) {
  type *i32 = named_int("integer");
  const std::vector<uint8_t> one = {0xff};
  // 4 + 8 = 12 bits are needed and the source has 8. The next call starts past the only byte, and
  // the last has no bytes at all.
  EXPECT_THROW(ada_value_primitive_packed_val(nullptr, one, 0, 4, 8, i32), vesk_exception);
  EXPECT_THROW(ada_value_primitive_packed_val(nullptr, one, 2, 0, 1, i32), vesk_exception);
  EXPECT_THROW(ada_value_primitive_packed_val(nullptr, {}, 0, 0, 1, i32), vesk_exception);
}

TEST(AdaPackedFields, MovedBitsLeaveTheirNeighboursAlone) {
  struct row {
    std::vector<uint8_t> source;
    int src_offset;
    int targ_offset, n;
    bool big;
    std::vector<uint8_t> target;
  };
  // With big set, bits are counted from the top of each byte: four bits moved to offset 6 fill the
  // last two of the first byte and the first two of the next, giving 03 c0. The final row crosses
  // a byte boundary in the source instead. For little-endian, offset 2 is counted from the low
  // bit, and 0x3c is the same from either end.
  for (const row &r : {row{{0xff}, 0, 2, 4, true, {0x3c, 0x00}}, row{{0xf0}, 0, 6, 4, true, {0x03, 0xc0}},
                       row{{0x0f}, 4, 0, 4, true, {0xf0, 0x00}}, row{{0xff}, 0, 2, 4, false, {0x3c, 0x00}},
                       row{{0x01, 0x80}, 7, 0, 2, true, {0xc0, 0x00}}}) {
    std::vector<uint8_t> target(2, 0);
    move_bits(target, r.targ_offset, r.source, r.src_offset, r.n, r.big);
    EXPECT_EQ(target, r.target) << r.targ_offset << " " << r.n;
  }
  // The target starts out as all ones, so bits cleared by mistake would show. Two zero bits at
  // offset 3 give 1110 0111, or e7.
  std::vector<uint8_t> target = {0xff};
  const std::vector<uint8_t> zero = {0x00};
  move_bits(target, 3, zero, 0, 2, true);
  EXPECT_EQ(target[0], 0xe7);
}

} // namespace
} // namespace vesk
