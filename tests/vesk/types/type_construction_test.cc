/*
 * Checks how type records are made, shared and laid out: rings of qualified variants, derived
 * types, typedef resolution, the built-in tables, and types that live in an object file. Most
 * tests build records under a null architecture, which stands for the default layout, and compare
 * pointers to tell a shared record from a new one. The built-in types and whatever is cached on
 * them are shared by the tests in the process, so a test that counts a ring or alters a record
 * makes its own first. The object file tests initialize the program space before they allocate an
 * object file, and free that file last.
 */
#include "vesk/types/type_construction.h"

#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/builtin_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// Follows chain from t until it comes back to t, counting t itself, so a type without variants
// gives 1. The limit of 100 turns a ring that never returns to t into a wrong count instead of an
// endless loop.
size_t ring_size(type *t) {
  size_t count = 0;
  type *variant = t;
  do {
    ++count;
    variant = variant->chain;
  } while (variant != t && count < 100);
  return count;
}

const builtin_type &builtins() { return get_builtin_type(nullptr); }

TEST(TypeRecords, AloneTypeIsItsOwnRingAndReadsTheSharedCplusData) {
  type *t = arch_integer_type(nullptr, 32, false, "int");
  EXPECT_EQ(t->chain, t);
  EXPECT_EQ(t->main_type->type_specific.cplus_stuff->n_baseclasses, 0);
  field f;
  EXPECT_FALSE(field_is_static(f));
  // A default field is not static; the location kind alone makes it so, since nothing else in f
  // changes between the two checks.
  f.loc_kind = FIELD_LOC_KIND_PHYSNAME;
  EXPECT_TRUE(field_is_static(f));
  type *s = arch_composite_type(nullptr, "s", TYPE_CODE_STRUCT);
  EXPECT_EQ(type_name_no_tag(s), "s");
  // Comparing data() with null asks for more than an empty view: a missing tag must stay
  // distinguishable from a tag of no characters.
  EXPECT_EQ(type_name_no_tag(arch_composite_type(nullptr, nullptr, TYPE_CODE_STRUCT)).data(), nullptr);
}

TEST(TypeRecords, PackedFieldMembersKeepTheirValuesApart) {
  // A member name taken from the middle of a longer text has no NUL of its own.
  const std::string_view text = "outer.inner.rest";
  // Extreme values are used so that members sharing storage would show any overlap. The bitsize
  // set next is the largest its width can hold: a width of 3 bits, for example, would give (1 <<
  // 3) - 1 = 7.
  field f{.loc{.enumval = INT64_MIN}, .artificial = true, .loc_kind = FIELD_LOC_KIND_DWARF_BLOCK};
  f.bitsize = (1u << field_bitsize_bits) - 1;
  f.name = text.substr(6, 5);
  EXPECT_EQ(f.loc.enumval, INT64_MIN);
  EXPECT_TRUE(f.artificial);
  EXPECT_EQ(f.loc_kind, FIELD_LOC_KIND_DWARF_BLOCK);
  EXPECT_EQ(f.bitsize, (1u << field_bitsize_bits) - 1);
  EXPECT_EQ(f.name, "inner");
  // The name refers to the caller's characters and is no copy: "inner" begins at offset 6 of text.
  // Text given to a field must therefore outlive the field.
  EXPECT_EQ(f.name.data(), text.data() + 6);
  // Clearing the neighbours must not clear bits of bitsize, just as setting them did not.
  f.artificial = false;
  f.loc_kind = FIELD_LOC_KIND_BITPOS;
  EXPECT_EQ(f.bitsize, (1u << field_bitsize_bits) - 1);
  // An anonymous member: no name at all, as a view of nothing would be.
  f.name = {};
  EXPECT_TRUE(f.name.empty());
  EXPECT_EQ(f.name.data(), nullptr);
  // A null C string has to be accepted as no name. Building a plain std::string_view from one
  // would be undefined behaviour.
  const char *no_text = nullptr;
  f.name = no_text;
  EXPECT_TRUE(f.name.empty());
}

TEST(QualifiedTypes, ShareOneRingWithoutDuplicates) {
  type *t = arch_integer_type(nullptr, 32, false, "int");
  type *c = make_cv_type(true, false, t, nullptr);
  // A variant is looked for in the ring before one is made, so equal qualifiers give the same
  // pointer and the ring stays at two records.
  EXPECT_EQ(make_cv_type(true, false, t, nullptr), c);
  EXPECT_EQ(ring_size(t), 2u);
  EXPECT_EQ(c->main_type, t->main_type);
  // The flags asked for replace those of c instead of adding to them; asking for neither const nor
  // volatile leads back to the unqualified t.
  EXPECT_EQ(make_cv_type(false, false, c, nullptr), t);
  // Unlike make_cv_type, this adds to the qualifiers already there, so const is kept.
  type *cr = make_restrict_type(c);
  EXPECT_EQ(cr->instance_flags, TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_RESTRICT);
  type *code = make_type_with_address_space(cr, TYPE_INSTANCE_FLAG_CODE_SPACE);
  // A type has one address space at a time: the data space takes the place of the code space,
  // while const and restrict stay.
  EXPECT_EQ(make_type_with_address_space(code, TYPE_INSTANCE_FLAG_DATA_SPACE)->instance_flags,
            TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_RESTRICT | TYPE_INSTANCE_FLAG_DATA_SPACE);
  // The five are t, const, const restrict, and const restrict in the code space and in the data
  // space.
  EXPECT_EQ(ring_size(t), 5u);
  EXPECT_EQ(address_space_name_to_int(nullptr, "code"), TYPE_INSTANCE_FLAG_CODE_SPACE);
  EXPECT_STREQ(address_space_int_to_name(nullptr, TYPE_INSTANCE_FLAG_DATA_SPACE), "data");
  EXPECT_THROW(address_space_name_to_int(nullptr, "far"), vesk_exception);
}

TEST(QualifiedTypes, StorageReusedForAVariantLeavesItsOldRing) {
  type *a = arch_integer_type(nullptr, 32, false, "int");
  type *b = arch_integer_type(nullptr, 16, false, "short");
  type *storage = make_cv_type(true, false, b, nullptr);
  ASSERT_EQ(ring_size(b), 2u);
  // The last argument is read and written: a non-null pointer in slot offers a record to be
  // reused, and slot holds the resulting variant afterwards. The record offered is still linked
  // into b's ring, so it has to be unlinked there before it joins a's.
  type *slot = storage;
  type *result = make_cv_type(false, true, a, &slot);
  EXPECT_EQ(result, storage);
  EXPECT_EQ(slot, storage);
  EXPECT_EQ(result->main_type, a->main_type);
  // Both rings are whole cycles again: the old one has lost the reused record.
  EXPECT_EQ(ring_size(b), 1u);
  EXPECT_EQ(ring_size(a), 2u);
  // With two records each must point at the other. Checking both links catches a ring that was
  // joined at one end only.
  EXPECT_EQ(a->chain, result);
  EXPECT_EQ(result->chain, a);
}

TEST(DerivedTypes, PointersAreCachedFunctionsAreNot) {
  type *i = builtins().builtin_int;
  EXPECT_EQ(lookup_pointer_type(i), lookup_pointer_type(i));
  // Four bytes because the default layout has 32-bit pointers; a layout with ptr_bit 64 gives 8,
  // as the built-in types test shows.
  EXPECT_EQ(lookup_pointer_type(i)->length, 4u);
  EXPECT_TRUE(lookup_pointer_type(i)->is_unsigned());
  EXPECT_EQ(lookup_reference_type(i)->code(), TYPE_CODE_REF);
  // Each call makes a new function type, so parameters or flags put on one cannot turn up on
  // another with the same return type.
  EXPECT_NE(lookup_function_type(i), lookup_function_type(i));
  EXPECT_EQ(lookup_function_type(i)->length, 1u);
  type *v = builtins().builtin_void;
  // A lone void is the C way to write a prototype without parameters: it sets the prototyped flag
  // and must not become a field.
  type *void_only[] = {v};
  type *prototyped = lookup_function_type_with_arguments(i, void_only);
  EXPECT_TRUE(prototyped->main_type->flag_prototyped);
  EXPECT_TRUE(prototyped->fields().empty());
  // A null at the end stands for the ellipsis. It sets flag_varargs and is not counted as a
  // parameter, so these two entries leave one field.
  type *with_varargs[] = {i, nullptr};
  type *varargs = lookup_function_type_with_arguments(i, with_varargs);
  EXPECT_TRUE(varargs->main_type->flag_varargs);
  EXPECT_EQ(varargs->fields().size(), 1u);
}

TEST(DerivedTypes, ArraysSetsAndVectorsTakeTheirSizes) {
  type *i = builtins().builtin_int;
  // Both bounds are inclusive: 9 - 0 + 1 = 10 elements of 4 bytes give 40.
  type *array = lookup_array_range_type(i, 0, 9);
  EXPECT_EQ(array->length, 40u);
  int64_t low = -1, high = -1;
  EXPECT_TRUE(get_array_bounds(array, &low, &high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 9);
  // An upper bound one below the lower is an empty array: 4 - 5 + 1 = 0 elements.
  type *empty = lookup_array_range_type(i, 5, 4);
  EXPECT_EQ(empty->length, 0u);
  EXPECT_TRUE(empty->main_type->flag_target_stub);
  // An array of unknown extent gives its low bound alone.
  type *open = new_array_range_type(i, 0, -1);
  // The bounds are changed in place, which is why the array comes from new_array_range_type. Doing
  // this to an array from lookup_array_range_type would change it for everyone who asks for the
  // same bounds.
  open->fields()[0].type->main_type->bounds()->high_undefined = true;
  EXPECT_FALSE(get_array_bounds(open, &low, &high));
  // A null pointer tells that the caller does not want that bound, so an unknown upper bound is no
  // failure here.
  EXPECT_TRUE(get_array_bounds(open, &low, nullptr));

  type *e = arch_type(nullptr, TYPE_CODE_ENUM, 4, "e");
  // The values are out of order on purpose: the bounds must be the smallest and the largest, 1 and
  // 3, not the first and the last, 3 and 2.
  for (int64_t value : {3, 1, 2}) append_field(*e->main_type, field{}).loc.enumval = value;
  EXPECT_EQ(get_discrete_bounds(e, low, high), 0);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  // No enumerator is negative, so the enum counts as unsigned once its bounds have been taken,
  // though it was not made with that flag.
  EXPECT_TRUE(e->is_unsigned());
  type *range = create_range_type(nullptr, i, 0, 9);
  type *set = create_set_type(nullptr, range);
  // A set takes one bit per possible member: 0 to 9 is 10 bits, rounded up to 2 bytes.
  EXPECT_EQ(set->length, 2u);
  EXPECT_TRUE(set->is_unsigned());
  // A floating type has no discrete bounds to size the set by, and the length falls back to 1.
  EXPECT_EQ(create_set_type(nullptr, builtins().builtin_float)->length, 1u);

  type *vector = init_vector_type(i, 4);
  EXPECT_TRUE(vector->main_type->flag_vector);
  EXPECT_TRUE(vector->target()->instance_flags & TYPE_INSTANCE_FLAG_NOTTEXT);
  // An int element is replaced by its NOTTEXT variant, but a float element is used as it is, so
  // the very same pointer comes back.
  EXPECT_EQ(init_vector_type(builtins().builtin_float, 4)->target(), builtins().builtin_float);
}

TEST(TypeRecords, ARangeKeepsItsBoundsWhereAClassTypeKeepsItsClass) {
  const builtin_type &b = builtins();
  type *range = create_range_type(nullptr, b.builtin_int, -3, 9);
  ASSERT_NE(range->main_type->bounds(), nullptr);
  // Each accessor answers null when the record holds the other kind of data. Callers can ask
  // without first checking the type code.
  EXPECT_EQ(range->main_type->vptr_basetype(), nullptr);
  // A class given to a range, as a damaged table may ask, leaves its bounds as they were.
  type *cls = arch_composite_type(nullptr, "C", TYPE_CODE_STRUCT);
  range->main_type->set_vptr_basetype(cls);
  EXPECT_EQ(range->main_type->vptr_basetype(), nullptr);
  EXPECT_EQ(range->main_type->bounds()->low, -3);
  EXPECT_EQ(range->main_type->bounds()->high, 9);
  EXPECT_EQ(cls->main_type->bounds(), nullptr);
  cls->main_type->set_vptr_basetype(cls);
  EXPECT_EQ(cls->main_type->vptr_basetype(), cls);
  // Having a class set must not make bounds() answer: the class pointer would be read as a range's
  // bounds.
  EXPECT_EQ(cls->main_type->bounds(), nullptr);
  // A type made a range takes bounds in place of its class.
  create_range_type(cls, b.builtin_int, 1, 2);
  EXPECT_EQ(cls->main_type->vptr_basetype(), nullptr);
  EXPECT_EQ(cls->main_type->bounds()->high, 2);
  type *array = lookup_array_range_type(b.builtin_char, 0, 15);
  EXPECT_EQ(array->fields()[0].type->main_type->bounds()->high, 15);
  // An array's bounds belong to the range type of its first field, not to the array's own record.
  EXPECT_EQ(array->main_type->bounds(), nullptr);
}

TEST(DerivedTypes, ArraysOfTheSameElementAndBoundsAreMadeOnce) {
  type *c = builtins().builtin_char;
  type *array = lookup_array_range_type(c, 0, 3);
  type *string = lookup_string_range_type(c, 0, 3);
  EXPECT_EQ(array->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(string->code(), TYPE_CODE_STRING);
  EXPECT_NE(array, string);
  EXPECT_EQ(string->length, 4u);
  // Bounds 1 to 4 also make four elements, so equal lengths are not enough for two arrays to be
  // one.
  EXPECT_NE(lookup_array_range_type(c, 1, 4), array);
  EXPECT_NE(lookup_array_range_type(make_cv_type(true, false, c, nullptr), 0, 3), array);

  // Asked again, with as many other bounds between as make the table grow, each is the one made first, and asking
  // takes no room.
  std::vector<type *> made;
  // Starts at -1 to include the empty array. The array for a given high sits at index high + 1, so
  // made[0] is the empty one and made[4] is the same as array.
  for (int64_t high = -1; high < 200; ++high) made.push_back(lookup_array_range_type(c, 0, high));
  // Measured after all the arrays exist, so that the 50 rounds of asking below can be held to
  // allocating nothing at all.
  const size_t room = type_storage(c).memory_used();
  for (int round = 0; round < 50; ++round) {
    EXPECT_EQ(lookup_array_range_type(c, 0, 3), array);
    EXPECT_EQ(lookup_string_range_type(c, 0, 3), string);
    for (int64_t high = -1; high < 200; ++high) ASSERT_EQ(lookup_array_range_type(c, 0, high), made[size_t(high + 1)]);
  }
  EXPECT_EQ(type_storage(c).memory_used(), room);

  // Over another index type, of another kind or with its upper bound unstated, it is another array; over the
  // architecture's int, the same.
  const builtin_type &b = builtins();
  type *over_short = lookup_array_over(c, b.builtin_short, 0, 3, TYPE_CODE_ARRAY);
  EXPECT_EQ(lookup_array_over(c, b.builtin_short, 0, 3, TYPE_CODE_ARRAY), over_short);
  EXPECT_NE(over_short, array);
  EXPECT_EQ(over_short->fields()[0].type->target(), b.builtin_short);
  // lookup_array_range_type names no index type and uses the architecture's int, so naming that
  // int here must find the same record.
  EXPECT_EQ(lookup_array_over(c, b.builtin_int, 0, 3, TYPE_CODE_ARRAY), array);
  EXPECT_EQ(lookup_array_over(c, b.builtin_int, 0, 3, TYPE_CODE_STRING), string);
  type *open = lookup_open_array_type(c);
  EXPECT_EQ(lookup_open_array_type(c), open);
  EXPECT_NE(open, lookup_array_range_type(c, 0, 0));
  EXPECT_TRUE(open->fields()[0].type->main_type->bounds()->high_undefined);
  EXPECT_FALSE(lookup_array_range_type(c, 0, 0)->fields()[0].type->main_type->bounds()->high_undefined);

  // Those that their callers change are their own.
  type *fresh = new_array_range_type(c, 0, 3);
  EXPECT_NE(fresh, array);
  EXPECT_EQ(fresh->length, 4u);
  EXPECT_NE(init_vector_type(c, 4), init_vector_type(c, 4));
  // The vector above has the same element and four members. Had it been built on the cached array,
  // that array would now carry the vector flag.
  EXPECT_FALSE(lookup_array_range_type(c, 0, 3)->main_type->flag_vector);
}

TEST(DerivedTypes, MemberPointersMethodsAndReplacement) {
  const builtin_type &b = builtins();
  type *cls = arch_composite_type(nullptr, "C", TYPE_CODE_STRUCT);
  type *member = lookup_memberptr_type(b.builtin_int, cls);
  EXPECT_EQ(member->code(), TYPE_CODE_MEMBERPTR);
  // A member pointer keeps its class in the slot that vptr_basetype reads for a class type.
  EXPECT_EQ(member->main_type->vptr_basetype(), cls);
  EXPECT_EQ(member->length, 4u);
  field this_param;
  this_param.type = lookup_pointer_type(cls);
  this_param.artificial = true;
  type *method = alloc_type_arch(nullptr);
  // Rewrites the record it is given, so the caller allocates it first and its address stays the
  // same. The parameters, the artificial this among them, become the fields.
  smash_to_method_type(method, cls, b.builtin_void, std::span(&this_param, 1), false);
  EXPECT_EQ(method->code(), TYPE_CODE_METHOD);
  EXPECT_EQ(method->fields().size(), 1u);
  type *method_pointer = lookup_methodptr_type(method);
  // lookup_methodptr_type is given no class and gets it from the method, which must have been
  // filled in before.
  EXPECT_EQ(method_pointer->main_type->vptr_basetype(), cls);
  EXPECT_EQ(method_pointer->length, 8u);
  type *stub = allocate_stub_method(b.builtin_int);
  EXPECT_TRUE(stub->main_type->flag_stub);
  EXPECT_EQ(stub->target(), b.builtin_int);

  // Every variant of the replaced type's ring takes the new type and its length.
  type *placeholder = arch_type(nullptr, TYPE_CODE_UNDEF, 0, "pending");
  // Made before the replacement, to show that a variant already handed out follows along. The main
  // type is shared by the ring, but length is kept in each variant, so changing the placeholder
  // alone would leave this one at 0.
  type *constant = make_cv_type(true, false, placeholder, nullptr);
  type *definition = arch_composite_type(nullptr, "def", TYPE_CODE_STRUCT);
  append_composite_type_field(definition, "x", b.builtin_double);
  replace_type(placeholder, definition);
  EXPECT_EQ(constant->code(), TYPE_CODE_STRUCT);
  EXPECT_EQ(constant->length, 8u);
  EXPECT_EQ(constant->fields().size(), 1u);
}

TEST(DerivedTypes, DiscreteBoundsFollowTheIntegerSize) {
  struct bounds_case {
    type *t;
    int result;
    int64_t low, high;
  };
  const builtin_type &b = builtins();
  // The result is 0 for known bounds and -1 for none, in which case low and high are not compared.
  // The upper bound of the unsigned 64-bit type does not fit in int64_t and comes back as the same
  // bits, -1; a 128-bit integer has no answer.
  const std::vector<bounds_case> cases{
      {b.builtin_int64, 0, INT64_MIN, INT64_MAX},
      {b.builtin_unsigned_int, 0, 0, 4294967295},
      {b.builtin_signed_char, 0, -128, 127},
      {b.builtin_uint64, 0, 0, -1},
      {b.builtin_bool, 0, 0, 1},
      {b.builtin_int128, -1, 0, 0},
  };
  for (const bounds_case &c : cases) {
    SCOPED_TRACE(c.t->name());
    int64_t low = 0, high = 0;
    EXPECT_EQ(get_discrete_bounds(c.t, low, high), c.result);
    if (c.result >= 0) {
      EXPECT_EQ(low, c.low);
      EXPECT_EQ(high, c.high);
    }
  }
}

TEST(TypedefResolution, GathersQualifiersAndCompletesTargetStubs) {
  type *i = builtins().builtin_int;
  type *b = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "B");
  b->main_type->target_type = i;
  type *b_volatile = make_cv_type(false, true, b, nullptr);
  type *a = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "A");
  a->main_type->target_type = b_volatile;
  type *a_const = make_cv_type(true, false, a, nullptr);
  // The path is const A, volatile B, int: const comes from the outer step and volatile from the
  // inner one, and both end on a variant of int.
  type *resolved = check_typedef(a_const);
  EXPECT_EQ(resolved->main_type, i->main_type);
  EXPECT_EQ(resolved->instance_flags, TYPE_INSTANCE_FLAG_CONST | TYPE_INSTANCE_FLAG_VOLATILE);
  // Resolving also writes the target's length into the typedef record, which was made with length
  // 0.
  EXPECT_EQ(a_const->length, 4u);

  // The outer typedef's address space wins.
  type *data = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "D");
  data->main_type->target_type = i;
  type *data_space = make_type_with_address_space(data, TYPE_INSTANCE_FLAG_DATA_SPACE);
  type *code = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "C");
  code->main_type->target_type = data_space;
  // The inner typedef says data and the outer says code. Combining the flags, as is done for const
  // and volatile, would put the type in both spaces.
  EXPECT_EQ(check_typedef(make_type_with_address_space(code, TYPE_INSTANCE_FLAG_CODE_SPACE))->instance_flags,
            TYPE_INSTANCE_FLAG_CODE_SPACE);

  // An array of a struct that was incomplete when the array was made.
  type *s = arch_composite_type(nullptr, "s", TYPE_CODE_STRUCT);
  s->main_type->flag_stub = true;
  type *array = lookup_array_range_type(s, 0, 9);
  EXPECT_EQ(array->length, 0u);
  // The struct is completed after the array took its length from it. Two ints make 8 bytes, and
  // check_typedef recomputes the array as 10 * 8 = 80.
  s->main_type->flag_stub = false;
  append_composite_type_field(s, "x", i);
  append_composite_type_field(s, "y", i);
  EXPECT_EQ(check_typedef(array)->length, 80u);

  type *lost = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "lost");
  EXPECT_EQ(check_typedef(lost)->code(), TYPE_CODE_UNDEF);
  // A typedef without a target still resolves, to an undefined type, and to the same record each
  // time, so pointer comparison keeps working.
  EXPECT_EQ(check_typedef(lost), check_typedef(lost));
}

TEST(BuiltinTypes, FollowTheArchitecturesLayout) {
  const builtin_type &b = builtins();
  EXPECT_EQ(&get_builtin_type(nullptr), &b);
  EXPECT_EQ(b.builtin_data_ptr, lookup_pointer_type(b.builtin_void));
  EXPECT_EQ(b.builtin_long->length, 4u);
  EXPECT_EQ(b.builtin_long_long->length, 8u);
  EXPECT_EQ(b.builtin_long_double->length, 16u);
  // flag_nosign marks plain char as neither signed nor unsigned in its name; whether it behaves as
  // unsigned is a separate matter that the layout decides.
  EXPECT_TRUE(b.builtin_char->main_type->flag_nosign);
  EXPECT_FALSE(b.builtin_char->is_unsigned());
  EXPECT_TRUE(b.builtin_uint8->instance_flags & TYPE_INSTANCE_FLAG_NOTTEXT);
  EXPECT_EQ(b.builtin_func_func->target(), b.builtin_func_ptr);

  // Any record stands for an architecture here: only its identity is used.
  static int stand_in;
  veskarch *arch = reinterpret_cast<veskarch *>(&stand_in);
  type_layout layout = default_type_layout();
  layout.char_signed = false;
  layout.long_bit = 64;
  layout.ptr_bit = 64;
  // The layout must be set before the architecture's table is first asked for, since the sizes in
  // the table follow from it.
  set_type_layout(arch, layout);
  const builtin_type &wide = get_builtin_type(arch);
  EXPECT_TRUE(wide.builtin_char->is_unsigned());
  EXPECT_TRUE(wide.builtin_char->main_type->flag_nosign);
  EXPECT_FALSE(wide.builtin_signed_char->is_unsigned());
  EXPECT_EQ(wide.builtin_long->length, 8u);
  EXPECT_EQ(wide.builtin_data_ptr->length, 8u);

  static const floatformat *const ext[2] = {&floatformat_i387_ext, &floatformat_i387_ext};
  // A size of -1 takes the length from the format itself: the 80 bits of the i387 extended format
  // are 10 bytes, without the padding that makes the built-in long double 16.
  EXPECT_EQ(arch_float_type(nullptr, -1, "x", ext)->length, 10u);
}

TEST(BuiltinTypes, CompositesAndFlagsLayTheirFieldsOut) {
  const builtin_type &b = builtins();
  type *s = arch_composite_type(nullptr, "s", TYPE_CODE_STRUCT);
  append_composite_type_field(s, "a", b.builtin_int);
  append_composite_type_field(s, "b", b.builtin_short);
  append_composite_type_field(s, "c", b.builtin_int);
  // Fields are packed end to end: a takes bits 0 to 31, b bits 32 to 47, and c starts at 48, which
  // gives 4 + 2 + 4 = 10 bytes.
  EXPECT_EQ(s->fields()[1].loc.bitpos, 32);
  EXPECT_EQ(s->fields()[2].loc.bitpos, 48);
  EXPECT_EQ(s->length, 10u);
  type *aligned = arch_composite_type(nullptr, "t", TYPE_CODE_STRUCT);
  append_composite_type_field(aligned, "a", b.builtin_int);
  append_composite_type_field(aligned, "b", b.builtin_short);
  append_composite_type_field_aligned(aligned, "c", b.builtin_int, 4);
  // The free position is bit 48, or byte 6; alignment to 4 bytes moves c to byte 8, bit 64, and
  // the length becomes 12.
  EXPECT_EQ(aligned->fields()[2].loc.bitpos, 64);
  EXPECT_EQ(aligned->length, 12u);
  type *u = arch_composite_type(nullptr, "u", TYPE_CODE_UNION);
  append_composite_type_field(u, "i", b.builtin_int);
  append_composite_type_field(u, "d", b.builtin_double);
  // Members of a union overlap, so its length is that of the largest, the double.
  EXPECT_EQ(u->length, 8u);
  type *flags = arch_flags_type(nullptr, "psr", 4);
  append_flags_type_flag(flags, 5, "ET");
  // The bit number is also the field index. A bit without a name still has its field, with
  // position -1 to tell it from a named flag.
  append_flags_type_flag(flags, 6, nullptr);
  EXPECT_EQ(flags->fields()[5].name, "ET");
  EXPECT_EQ(flags->fields()[5].loc.bitpos, 5);
  EXPECT_EQ(flags->fields()[6].loc.bitpos, -1);
}

TEST(ObjfileTypes, LiveInTheirObjectFileAndAreCounted) {
  initialize_progspace();
  objfile *record = allocate_objfile(nullptr, "types", OBJF_NOT_FILENAME);
  // Taken as a starting point, so the test does not depend on how many types a new object file
  // already counts.
  const int before = record->stats.n_types;
  type *i = init_type(TYPE_CODE_INT, 4, 0, "int", record);
  type *c = init_type(TYPE_CODE_INT, 1, TYPE_FLAG_UNSIGNED, "char", record);
  type *s = init_type(TYPE_CODE_STRUCT, 8, TYPE_FLAG_STUB, "s", record);
  EXPECT_EQ(record->stats.n_types, before + 3);
  EXPECT_EQ(i->owner_objfile(), record);
  // Only the unsigned flag is passed in; init_type adds flag_nosign itself for char.
  EXPECT_TRUE(c->main_type->flag_nosign && c->is_unsigned());
  EXPECT_TRUE(s->main_type->flag_stub);
  EXPECT_EQ(s->main_type->type_specific.cplus_stuff, &cplus_struct_default);
  EXPECT_EQ(lookup_pointer_type(i)->owner_objfile(), record);
  // An array goes with its element, and its range too, although the index is the architecture's.
  type *array = lookup_array_range_type(i, 0, 1);
  EXPECT_EQ(array->owner_objfile(), record);
  EXPECT_EQ(array->fields()[0].type->owner_objfile(), record);
  EXPECT_EQ(array->fields()[0].type->target(), builtins().builtin_int);
  EXPECT_EQ(lookup_array_range_type(i, 0, 1), array);
  // The struct read the shared default until now. It gets a record of its own before anything is
  // written, or the change would reach every type that uses the default.
  EXPECT_NE(&allocate_cplus_struct_type(s), &cplus_struct_default);

  const objfile_type &table = get_objfile_type(record);
  EXPECT_EQ(&get_objfile_type(record), &table);
  EXPECT_EQ(table.builtin_int->owner_objfile(), record);
  EXPECT_EQ(table.builtin_long_long->length, 8u);
  EXPECT_TRUE(table.builtin_char->main_type->flag_nosign);
  EXPECT_EQ(table.nodebug_text_symbol->target(), table.builtin_int);
  EXPECT_EQ(table.nodebug_got_plt_symbol->length, 4u);
  EXPECT_EQ(table.builtin_double->main_type->type_specific.floatformat, floatformats_ieee_double);
  // The types above belong to the object file, so neither they nor the table may be used after
  // this.
  free_objfile(record);
}

TEST(ObjfileTypes, FieldListsAreReplacedWholeInTheOwnersArena) {
  initialize_progspace();
  objfile *record = allocate_objfile(nullptr, "fields", OBJF_NOT_FILENAME);
  type *i = init_type(TYPE_CODE_INT, 4, 0, "int", record);
  type *s = init_type(TYPE_CODE_STRUCT, 8, 0, "s", record);
  main_type &m = *s->main_type;
  EXPECT_TRUE(m.fields.empty());
  EXPECT_EQ(m.fields.data(), nullptr);
  set_fields(m, {field{.name = "a", .type = i}, field{.name = "b", .type = i}});
  ASSERT_EQ(s->fields().size(), 2u);
  EXPECT_EQ(m.fields[1].name, "b");

  // A copy of another type's fields is its own: changing it leaves the original alone.
  type *copy = alloc_type_copy(s);
  // alloc_type_copy is followed by set_fields so that the copy has its own array; with a shared
  // one, the renaming below would reach s as well.
  set_fields(*copy->main_type, s->fields());
  copy->main_type->fields[0].name = "changed";
  EXPECT_EQ(s->fields()[0].name, "a");

  // Replacing a list with part of itself, adding and taking out keep the other fields in order.
  set_fields(m, std::span<const field>(m.fields).subspan(1));
  ASSERT_EQ(m.fields.size(), 1u);
  EXPECT_EQ(m.fields[0].name, "b");
  field &added = append_field(m, field{.loc{.bitpos = 32}, .name = "c", .type = i});
  EXPECT_EQ(&added, &m.fields.back());
  // The argument is itself an element of the list that grows, and must still be readable while the
  // new list is made.
  append_field(m, m.fields[0]);
  std::vector<std::string_view> names;
  for (const field &f : m.fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"b", "c", "b"}));
  // Takes the middle one out of b, c, b; the last field moves down to index 1.
  remove_field(m, 1);
  ASSERT_EQ(m.fields.size(), 2u);
  EXPECT_EQ(m.fields[1].name, "b");
  EXPECT_THROW((void)m.fields.at(2), std::out_of_range);

  // A cleared list has no array; new fields start clear.
  field_list &fresh = allocate_fields(m, 3);
  EXPECT_EQ(fresh.size(), 3u);
  EXPECT_EQ(fresh[2].type, nullptr);
  EXPECT_EQ(fresh[2].loc.bitpos, 0);
  // A count of zero leaves a null data pointer, the same state as a type that never had fields.
  allocate_fields(m, 0);
  EXPECT_TRUE(m.fields.empty());
  EXPECT_EQ(m.fields.data(), nullptr);
  free_objfile(record);
}

} // namespace
} // namespace vesk
