// The C++ value printer on objects laid out by hand: base classes and bit-fields, old-style virtual tables, pointers
// to data members, and a virtual base that cannot be found.
#include "../../arch/arch_fixture.h"
#include "../../values/test_types.h"
#include "../c_language_fixture.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/cplus/cp_value_print.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Lays out class types and big-endian object bytes by hand and checks the text that
// common_val_print gives for them. make_class and member describe a type, from_words fills a value
// of it from 32-bit words, and print formats the value into the fixture's stream and returns the
// text, or the error's message. The constructor must select C, run the printer's initializer and
// choose the C++ ABI before a test prints. The destructor puts the former language back.
class cplus_printing : public testing::arch_test {
protected:
  cplus_printing() {
    // An error during set-up is recorded as a test failure with its message, rather than leaving
    // the constructor.
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          previous_language = testing::use_c_language();
          [[maybe_unused]] static const bool installed = (_initialize_cp_valprint(), true);
          (void)switch_to_cp_abi("ostrel-v3");
        }))
      ADD_FAILURE() << caught->message;
  }
  ~cplus_printing() override { current_language() = previous_language; }

  type *make_class(std::string_view name, unsigned length, std::vector<field> fields, int bases = 0) {
    type *t = types.make(TYPE_CODE_STRUCT, length, false, name);
    set_fields(*t->main_type, fields);
    // The base subobjects are the leading fields, so callers list them first and give their count
    // here.
    allocate_cplus_struct_type(t).n_baseclasses = int16_t(bases);
    return t;
  }
  static field member(std::string_view name, type *t, int bitpos, unsigned bitsize = 0) {
    field f;
    f.name = name;
    f.type = t;
    // Counted in bits from the start of the object, so a field at byte 4 has position 32.
    f.loc.bitpos = bitpos;
    f.bitsize = bitsize;
    return f;
  }
  /// A value of T from big-endian words.
  static value_ref_ptr from_words(type *t, const std::vector<uint32_t> &words) {
    value_ref_ptr v = allocate_value(t);
    for (size_t i = 0; i < words.size(); ++i)
      store_unsigned_integer(value_contents_raw(*v).data() + 4 * i, 4, ORX_ENDIAN_BIG, words[i]);
    return v;
  }
  std::string print(value &v, value_print_options options = get_user_print_options()) {
    if (auto caught =
            catch_exception(RETURN_MASK_ALL, [&] { common_val_print(&v, out, 0, options, current_language()); }))
      return "error: " + caught->message;
    // Releasing also empties the stream, so a test can print several times without the texts
    // running together.
    return out.release();
  }

  test_types types;
  const language_defn *previous_language = nullptr;
  const builtin_type &b = get_builtin_type(target_veskarch());
};

TEST_F(cplus_printing, BasesPrintAsGroupsBeforeTheMembers) {
  type *base = make_class("B", 4, {member("b", b.builtin_int, 0)});
  type *derived =
      make_class("D", 12, {member("B", base, 0), member("d", b.builtin_int, 32), member("f", b.builtin_int, 64, 3)}, 1);
  // The field f is the top three bits of the third word: 0xe0000000 starts with 111, which is -1
  // as a signed 3-bit number.
  value_ref_ptr v = from_words(derived, {1, 2, 0xe0000000});
  EXPECT_EQ(print(*v), "{<B> = {b = 1}, d = 2, f = -1}");
  value_print_options pretty = get_user_print_options();
  pretty.prettyformat = Val_prettyformat;
  EXPECT_EQ(print(*v, pretty), "{\n  <B> = {\n    b = 1\n  }, \n  members of D: \n  d = 2, \n  f = -1\n}");
  type *only_bases = make_class("E", 4, {member("B", base, 0)}, 1);
  EXPECT_EQ(print(*from_words(only_bases, {3})), "{<B> = {b = 3}, <No data fields>}");
}

TEST_F(cplus_printing, OldStyleVirtualTablesCountTheirEntries) {
  type *function_pointer = b.builtin_func_ptr;
  type *entry = make_class(
      "__vtbl_ptr_type", 8,
      {member("delta", b.builtin_short, 0), member("index", b.builtin_short, 16), member("pfn", function_pointer, 32)});
  type *table = lookup_array_range_type(entry, 0, 2);
  // Two words make one entry of two shorts and a pointer. The first of the three entries is all
  // zero and is left out of the printed count and list.
  value_ref_ptr v = from_words(table, {0, 0, 0, 0x40001000, 0, 0x40002000});
  EXPECT_TRUE(cp_is_vtbl_ptr_type(entry));
  EXPECT_TRUE(cp_is_vtbl_member(lookup_pointer_type(table)));
  EXPECT_FALSE(cp_is_vtbl_member(lookup_pointer_type(b.builtin_int)));
  EXPECT_EQ(print(*v), "{2 vtable entries, {delta = 0, index = 0, pfn = 0x40001000}, {delta = 0, index = 0, "
                       "pfn = 0x40002000}}");
  value_print_options vtbl = get_user_print_options();
  vtbl.vtblprint = true;
  EXPECT_EQ(print(*v, vtbl), "{2 vtable entries, 0x40001000, 0x40002000}");
}

TEST_F(cplus_printing, PointersToDataMembersNameTheMemberAtTheirOffset) {
  type *base = make_class("B", 4, {member("b", b.builtin_int, 0)});
  type *derived = make_class("D", 8, {member("B", base, 0), member("d", b.builtin_int, 32)}, 1);
  type *member_pointer = lookup_memberptr_type(b.builtin_int, derived);
  const struct {
    uint32_t offset;
    // Offset 0 is a real member, so null is all ones. Offset 4 is bit 32, where d starts; 6 falls
    // inside d, where no member starts, and prints as a number.
    const char *printed;
  } rows[] = {{0xffffffff, "NULL"}, {0, "&B::b"}, {4, "&D::d"}, {6, "6"}};
  for (const auto &row : rows) EXPECT_EQ(print(*from_words(member_pointer, {row.offset})), row.printed);
}

TEST_F(cplus_printing, AVirtualBaseThatCannotBeFoundIsAnInvalidAddressOrOptimizedOut) {
  type *base = make_class("V", 4, {member("v", b.builtin_int, 0)});
  type *derived = make_class("L", 8, {member("V", base, -12 * 8), member("l", b.builtin_int, 32)}, 1);
  std::vector<uint8_t> &bits = allocate_cplus_struct_type(derived).virtual_field_bits;
  // The lowest bit stands for field 0 and marks the base V as virtual.
  bits = {1};
  // The base's offset is in the virtual table, which cannot be read: there is no program.
  value_ref_ptr in_memory = from_words(derived, {0x1000, 7});
  in_memory->lval = lval_memory;
  in_memory->address = 0x2000;
  // The failure stays with the base: l is still printed from the value's own bytes.
  EXPECT_EQ(print(*in_memory), "{<V> = <invalid address>, l = 7}");
  // An object that is not in memory has no address at which its table is found.
  value_ref_ptr held = from_words(derived, {0x1000, 7});
  EXPECT_EQ(print(*held), "{<V> = <optimized out>, l = 7}");
}

} // namespace
} // namespace vesk
