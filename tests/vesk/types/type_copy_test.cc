/*
 * Checks that types can be copied out of an object file so that they outlive it, and that type
 * dumps and bit vectors print as expected. The copying tests build small structs in the fixture's
 * object file, then pass them to copy_type_recursive with a table that remembers which types are
 * already copied. That table is what keeps cycles finite and shared types single, so one table
 * serves a whole copy.
 */
#include "vesk/types/type_copy.h"

#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"

#include <gtest/gtest.h>
#include <utility>

namespace vesk {
namespace {

// Members are initialized in the order declared, so the program space exists before the object
// file is allocated. A test may free the object file early if it sets record to null, which the
// destructor checks.
struct TypeCopying : testing::Test {
  program_space *space = initialize_progspace();
  objfile *record = allocate_objfile(nullptr, "copied", OBJF_NOT_FILENAME);
  ~TypeCopying() override {
    if (record != nullptr) free_objfile(record);
  }

  // The name is stored as the tag, and the type's own name stays null. Length starts at 0 and
  // grows as fields are added.
  type *structure(const char *name) {
    type *s = init_type(TYPE_CODE_STRUCT, 0, 0, nullptr, record);
    s->main_type->tag_name = name;
    return s;
  }
  void add_field(type *s, const char *name, type *field_type, int bitpos) {
    field &f = append_field(*s->main_type, field{});
    if (name != nullptr) f.name = name;
    f.type = field_type;
    f.loc.bitpos = bitpos;
    // The length reaches to the end of the furthest field: a 4-byte pointer at bit 32 gives 32 / 8
    // + 4 = 8. Positions are expected to be whole bytes, as the division drops the rest.
    s->length = std::max<uint32_t>(s->length, uint32_t(bitpos / 8) + field_type->length);
  }
};

TEST_F(TypeCopying, CopyingKeepsCyclesAndCopiesEachTypeOnce) {
  type *i = init_type(TYPE_CODE_INT, 4, 0, "int", record);
  type *node = structure("node");
  add_field(node, "value", i, 0);
  // Closes the cycle from node through the pointer back to node.
  add_field(node, "next", lookup_pointer_type(node), 32);
  copied_types table = create_copied_types_hash(record);
  type *copy = copy_type_recursive(record, node, table);
  EXPECT_EQ(copy->owner_objfile(), nullptr);
  EXPECT_EQ(copy->main_type->tag_name, "node");
  // The text must be copied as well, since the original's characters go away with the object file.
  EXPECT_NE(copy->main_type->tag_name.data(), node->main_type->tag_name.data());
  ASSERT_EQ(copy->fields().size(), 2u);
  // The copied pointer leads to the copy, not the original. This needs the copy to be in the table
  // before its fields are followed; otherwise the recursion would not end.
  EXPECT_EQ(copy->fields()[1].type->target(), copy);
  EXPECT_EQ(copy->fields()[1].loc.bitpos, 32);
  EXPECT_EQ(copy->fields()[0].type->owner_objfile(), nullptr);
  EXPECT_EQ(copy_type_recursive(record, node, table), copy);
  type *arch_int = get_builtin_type(nullptr).builtin_int;
  // A type owned by the architecture does not depend on the object file, so it is handed back
  // uncopied.
  EXPECT_EQ(copy_type_recursive(record, arch_int, table), arch_int);
}

TEST_F(TypeCopying, ACopiedClassKeepsItsBaseClassesButNotItsMethods) {
  type *base = structure("Base");
  add_field(base, "b", init_type(TYPE_CODE_INT, 4, 0, "int", record), 0);
  type *derived = structure("Derived");
  // A base class is an ordinary field at the front of the list; n_baseclasses, set below, tells
  // how many of the leading fields are bases.
  add_field(derived, nullptr, base, 0);
  add_field(derived, "d", init_type(TYPE_CODE_INT, 4, 0, "int", record), 32);
  cplus_struct_type &cplus = allocate_cplus_struct_type(derived);
  cplus.n_baseclasses = 1;
  cplus.virtual_field_bits = {1};
  cplus.fn_fieldlists.push_back(fn_fieldlist{.name = "f", .fn_fields = {}});
  copied_types table = create_copied_types_hash(record);
  type *copy = copy_type_recursive(record, derived, table);
  // Which member of type_specific is in use depends on this kind, so it is asserted before
  // cplus_stuff is read.
  ASSERT_EQ(copy->main_type->type_specific_field, TYPE_SPECIFIC_CPLUS_STUFF);
  const cplus_struct_type &copied = *copy->main_type->type_specific.cplus_stuff;
  EXPECT_EQ(copied.n_baseclasses, 1);
  EXPECT_EQ(copied.virtual_field_bits, std::vector<uint8_t>{1});
  EXPECT_TRUE(copied.fn_fieldlists.empty());
  EXPECT_EQ(copy->fields()[0].type->main_type->tag_name, "Base");
}

TEST_F(TypeCopying, AVirtualTablePointerBeyondTheFirstFieldOutlivesTheObjectFile) {
  type *i = init_type(TYPE_CODE_INT, 4, 0, "int", record);
  type *shape = structure("Shape");
  add_field(shape, "x", i, 0);
  add_field(shape, "y", i, 32);
  add_field(shape, "_vptr.Shape", lookup_pointer_type(i), 64);
  shape->main_type->set_vptr_fieldno(2);
  shape->main_type->set_vptr_basetype(shape);
  EXPECT_EQ(shape->main_type->vptr_fieldno(), 2);
  copied_types table = create_copied_types_hash(record);
  type *copy = copy_type_recursive(record, shape, table);
  // exchange leaves record null, so the destructor does not free the object file a second time.
  // From here on only the copy may be read.
  free_objfile(std::exchange(record, nullptr));
  EXPECT_EQ(copy->main_type->vptr_fieldno(), 2);
  // The class was its own base type for the table pointer, so in the copy that link must lead to
  // the copy.
  EXPECT_EQ(copy->main_type->vptr_basetype(), copy);
  EXPECT_EQ(get_vptr_fieldno(copy, nullptr), 2);
  // The number changes without disturbing the class, and back.
  copy->main_type->set_vptr_fieldno(0);
  EXPECT_EQ(copy->main_type->vptr_basetype(), copy);
  // A negative number must survive storage next to the class pointer, without reading back as a
  // large positive one.
  copy->main_type->set_vptr_fieldno(-1);
  EXPECT_EQ(copy->main_type->vptr_fieldno(), -1);
  EXPECT_EQ(copy->main_type->vptr_basetype(), copy);
}

TEST_F(TypeCopying, DumpShowsEachCompositeOnce) {
  type *inner = structure("inner");
  add_field(inner, "x", init_type(TYPE_CODE_INT, 4, 0, "int", record), 0);
  type *outer = structure("outer");
  add_field(outer, "first", inner, 0);
  // The second use of inner is what makes the dump refer back to a type already shown.
  add_field(outer, "second", inner, 32);
  string_file out;
  recursive_dump_type(outer, 0, out);
  const std::string &text = out.string();
  EXPECT_NE(text.find("tagname 'outer'"), std::string::npos);
  EXPECT_NE(text.find("code 0x3 (TYPE_CODE_STRUCT)"), std::string::npos);
  EXPECT_NE(text.find("  [1] bitpos 32 bitsize 0 type "), std::string::npos);
  EXPECT_NE(text.find("<same as already seen type>"), std::string::npos);
  // The first and the last match are at the same place, so the text occurs exactly once.
  EXPECT_EQ(text.find("<same as already seen type>"), text.rfind("<same as already seen type>"));

  string_file plain;
  recursive_dump_type(init_type(TYPE_CODE_INT, 4, TYPE_FLAG_UNSIGNED, "unsigned int", record), 0, plain);
  // A plain integer has no class data, so the dump must not show that part.
  EXPECT_EQ(plain.string().find("cplus_stuff"), std::string::npos);
  EXPECT_NE(plain.string().find("flags TYPE_FLAG_UNSIGNED\n"), std::string::npos);
  EXPECT_NE(plain.string().find("name 'unsigned int' ("), std::string::npos);
}

TEST(BitVectors, PrintLeastSignificantBitFirstInGroupsOfEight) {
  string_file out;
  const uint8_t bits[] = {0x0d, 0x03};
  print_bit_vector(bits, 10, out);
  // 0x0d is 1101 in binary, which reads 10110000 from the lowest bit up. The remaining two of the
  // 10 bits come from 0x03 and give 11. A space goes before each group, the first one included.
  EXPECT_EQ(out.string(), " 10110000 11");
}

} // namespace
} // namespace vesk
