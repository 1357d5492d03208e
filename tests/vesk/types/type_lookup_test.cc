/*
 * Checks that types are found by name and searched for members. The fixture plugs callbacks over a
 * namespace-level map into the type symbol services, so a test defines its "program" by putting
 * types into the map, and sets a flag to imitate symbols in the middle of being read. The lookups
 * then reach those types through the services, or fail with a message that is compared word for
 * word. Map, flag and services outlive a single test, so the fixture resets them around each one.
 */
#include "vesk/types/type_lookup.h"

#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vesk {
namespace {

// The expectations compare type pointers, so they rely on the null architecture giving the same
// set of types at each call.
const builtin_type &builtins() { return get_builtin_type(nullptr); }

// The symbol tables as resolution sees them: struct-domain types by name, and whether symbols are being read.
std::map<std::string, type *, std::less<>> struct_domain;
bool reading = false;

struct TypeLookup : testing::Test {
  TypeLookup() {
    struct_domain.clear();
    reading = false;
    auto find = [](std::string_view name) -> type * {
      // The map's transparent comparator lets a string_view be looked up without building a
      // std::string. The lambda captures nothing because the map is at namespace scope.
      auto found = struct_domain.find(name);
      return found == struct_domain.end() ? nullptr : found->second;
    };
    set_type_symbol_services({.lookup_struct_domain_type = find,
                              .lookup_transparent_type = find,
                              .reading_symbols = [] { return reading; }});
  }
  // Installing empty services keeps a later test from running against this fixture's callbacks.
  ~TypeLookup() override { set_type_symbol_services({}); }

  // Appends the fields in the order given, and that order fixes their indexes. A null name makes
  // an unnamed field, which serves both for base classes and for anonymous unions.
  static type *structure(const char *tag, std::initializer_list<std::pair<const char *, type *>> fields) {
    type *s = arch_composite_type(nullptr, tag, TYPE_CODE_STRUCT);
    for (const auto &[name, t] : fields) append_composite_type_field(s, name, t);
    return s;
  }
};

TEST_F(TypeLookup, OpaqueAndStubTypesResolveToTheirDefinitions) {
  type *full = structure("s", {{"a", builtins().builtin_int}, {"b", builtins().builtin_int}});
  type *opaque = arch_composite_type(nullptr, "s", TYPE_CODE_STRUCT);
  // The const variant is made while the struct is still opaque, so resolving it has to find the
  // definition and also carry the qualifier over.
  type *const_opaque = make_cv_type(true, false, opaque, nullptr);
  struct_domain["s"] = full;
  type *resolved = check_typedef(const_opaque);
  EXPECT_EQ(resolved->main_type, full->main_type);
  EXPECT_EQ(resolved->instance_flags, TYPE_INSTANCE_FLAG_CONST);
  // Resolution also writes the size back into the variant that was asked about: two 4-byte ints
  // give 8.
  EXPECT_EQ(const_opaque->length, 8u);

  // A fresh opaque type is used, since the first one has already been resolved. The two switches
  // are turned one at a time, so each is shown to stop the lookup by itself.
  type *other = arch_composite_type(nullptr, "s", TYPE_CODE_STRUCT);
  opaque_type_resolution = false;
  EXPECT_EQ(check_typedef(other), other);
  opaque_type_resolution = true;
  reading = true;
  EXPECT_EQ(check_typedef(other), other);
  reading = false;

  // A typedef whose target is found by name, once.
  type *td = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "s");
  EXPECT_EQ(check_typedef(td)->main_type, full->main_type);
  EXPECT_EQ(td->target(), full);
  reading = true;
  // While symbols are being read the typedef comes back unchanged and its target stays null, so a
  // failed attempt is not recorded as the answer.
  type *pending = arch_type(nullptr, TYPE_CODE_TYPEDEF, 0, "s");
  EXPECT_EQ(check_typedef(pending), pending);
  EXPECT_EQ(pending->target(), nullptr);
}

TEST_F(TypeLookup, FindsMembersThroughAnonymousUnionsBasesAndPointers) {
  const builtin_type &b = builtins();
  type *u = arch_composite_type(nullptr, nullptr, TYPE_CODE_UNION);
  append_composite_type_field(u, "inner", b.builtin_char);
  type *base = structure("base", {{"inherited", b.builtin_double}});
  type *derived = structure("derived", {{nullptr, base}, {"own", b.builtin_int}, {nullptr, u}});
  // The first n_baseclasses fields are the bases. This turns field 0 into a base class, while the
  // equally unnamed field 2 remains an anonymous union.
  allocate_cplus_struct_type(derived).n_baseclasses = 1;
  EXPECT_EQ(lookup_struct_elt_type(derived, "own", false), b.builtin_int);
  EXPECT_EQ(lookup_struct_elt_type(derived, "inner", false), b.builtin_char);
  EXPECT_EQ(lookup_struct_elt_type(derived, "inherited", false), b.builtin_double);
  EXPECT_EQ(lookup_struct_elt_type(lookup_pointer_type(derived), "own", false), b.builtin_int);
  EXPECT_EQ(lookup_struct_elt_type(derived, "missing", true), nullptr);
  try {
    lookup_struct_elt_type(derived, "missing", false);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Type derived has no component named missing.");
  }
  // The last argument silences only a missing member. Asking for a member of something that is not
  // a structure throws even when it is true.
  EXPECT_THROW(lookup_struct_elt_type(b.builtin_int, "x", true), vesk_exception);
}

TEST_F(TypeLookup, FindsTheVirtualTablePointerInABaseAndCachesIt) {
  type *base = structure("base", {{"_vptr", builtins().builtin_data_ptr}});
  base->main_type->set_vptr_fieldno(0);
  base->main_type->set_vptr_basetype(base);
  type *derived = structure("derived", {{nullptr, base}});
  allocate_cplus_struct_type(derived).n_baseclasses = 1;
  type *holder = nullptr;
  // The returned 0 is an index into the fields of holder, not of derived, whose own field 0 is the
  // base subobject. The two results must therefore be used together.
  EXPECT_EQ(get_vptr_fieldno(derived, &holder), 0);
  EXPECT_EQ(holder, base);
  EXPECT_EQ(derived->main_type->vptr_fieldno(), 0);
  EXPECT_EQ(get_vptr_fieldno(structure("plain", {{"x", builtins().builtin_int}}), nullptr), -1);
}

TEST_F(TypeLookup, FindsTypesByName) {
  const builtin_type &b = builtins();
  EXPECT_EQ(lookup_typename(nullptr, nullptr, "unsigned int", nullptr, false), b.builtin_unsigned_int);
  EXPECT_EQ(lookup_unsigned_typename(nullptr, nullptr, "char"), b.builtin_unsigned_char);
  EXPECT_EQ(lookup_signed_typename(nullptr, nullptr, "char"), b.builtin_signed_char);
  // Plain char and signed char are distinct types, but signed int is int itself.
  EXPECT_EQ(lookup_signed_typename(nullptr, nullptr, "int"), b.builtin_int);
  EXPECT_EQ(lookup_typename(nullptr, nullptr, "widget", nullptr, true), nullptr);
  try {
    lookup_typename(nullptr, nullptr, "widget", nullptr, false);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "No type named widget.");
  }

  // Both are static so that the captureless lambdas below can use them.
  static std::string asked;
  static type *const vector_of_int = structure("vector<int >", {});
  type *s = structure("s", {});
  type *u = arch_composite_type(nullptr, "u", TYPE_CODE_UNION);
  struct_domain["s"] = s;
  struct_domain["u"] = u;
  type_symbol_services with_tags{.lookup_typedef_symbol = [](std::string_view name, const block *) -> type * {
                                   asked = name;
                                   return name == "vector<int >" ? vector_of_int : nullptr;
                                 },
                                 .lookup_tag_symbol = [](std::string_view name, const block *) -> type * {
                                   auto found = struct_domain.find(name);
                                   return found == struct_domain.end() ? nullptr : found->second;
                                 }};
  set_type_symbol_services(with_tags);
  EXPECT_EQ(lookup_struct("s", nullptr), s);
  EXPECT_EQ(lookup_union("u", nullptr), u);
  // The name is put together from the template name and the argument's name, with a space before
  // the closing bracket. A symbol table spelling it "vector<int>" would not match.
  EXPECT_EQ(lookup_template_type("vector", b.builtin_int, nullptr), vector_of_int);
  EXPECT_EQ(asked, "vector<int >");
  struct message_case {
    type *(*lookup)(std::string_view, const block *);
    const char *name, *message;
  };
  // Names absent from the map give the "No ... type named" message. Names found with another type
  // code give the "This context has" message, which lists the kinds the tag might have been.
  const message_case cases[] = {
      {lookup_struct, "t", "No struct type named t."},
      {lookup_struct, "u", "This context has class, union or enum u, not a struct."},
      {lookup_union, "s", "This context has class, struct or enum s, not a union."},
      {lookup_enum, "s", "This context has class, struct or union s, not an enum."},
      {lookup_enum, "e", "No enum type named e."},
  };
  for (const message_case &c : cases) {
    try {
      c.lookup(c.name, nullptr);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << c.message;
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, c.message);
    }
  }
  EXPECT_THROW(lookup_template_type("vector", b.builtin_char, nullptr), vesk_exception);
}

TEST_F(TypeLookup, AnonymousTypesHaveNoNameToGive) {
  EXPECT_EQ(type_name_no_tag_or_error(structure("tagged", {})), "tagged");
  try {
    type_name_no_tag_or_error(arch_composite_type(nullptr, nullptr, TYPE_CODE_STRUCT));
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Invalid anonymous type <anonymous> [in module <arch>], PELK bug?");
  }
}

} // namespace
} // namespace vesk
