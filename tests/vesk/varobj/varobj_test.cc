// Variable objects over memory of a test double and values the debugger made: children, their names and full
// expressions, updates after memory changed, assignment, deletion, formats and the C++ groupings of members.
#include "../arch/arch_fixture.h"
#include "../readers/linked_program.h"
#include "vesk/languages/c_language_fixture.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/symbols/minimal_symbols.h"

#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"
#include "vesk/varobj/varobj.h"
#include "vesk/varobj/varobj_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vesk {
namespace {

// The expressions in the tests spell this address out as the literal 0x1000, so a new value here
// has to be carried into those strings as well.
constexpr CORE_ADDR memory_base = 0x1000;

/// Sixty-four bytes of readable and writable memory at `memory_base`.
class memory_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "memory"; }
  std::string_view longname() const override { return "memory"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return true; }
  // Offsets are absolute addresses, not positions in `bytes`. A transfer that runs past the end is
  // cut short and returns the smaller count: 8 bytes asked for at 0x103c move 4, since the memory
  // ends at 0x1040.
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    // Address 0 falls here, which is what makes "*(int *) 0" the unreadable expression of the
    // tests below.
    if (offset < memory_base || offset >= memory_base + bytes.size()) return TARGET_XFER_E_IO;
    const size_t count = std::min<size_t>(length, memory_base + bytes.size() - offset);
    if (readbuf != nullptr) std::memcpy(readbuf, bytes.data() + (offset - memory_base), count);
    if (writebuf != nullptr) std::memcpy(bytes.data() + (offset - memory_base), writebuf, count);
    return int64_t(count);
  }
  /// Stores a big-endian word.
  void word(size_t index, uint32_t number) {
    // The shift runs 24, 16, 8, 0, so word 1 set to 20 puts 0, 0, 0, 0x14 into bytes 4 to 7.
    for (int i = 0; i < 4; ++i) bytes[index * 4 + size_t(i)] = uint8_t(number >> (24 - 8 * i));
  }
  // Reads the bytes back directly, so a test can check what an assignment stored without relying
  // on the variable object that stored it.
  uint32_t word(size_t index) const {
    uint32_t number = 0;
    for (int i = 0; i < 4; ++i) number = number << 8 | bytes[index * 4 + size_t(i)];
    return number;
  }
  // Sixteen words, zero at first; the fixture fills the first four and leaves the rest for tests
  // that need room, such as the string at byte 0x20.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(64);
};

// Gives each test a C language setting, the memory above as a target and the words 1, 2, 3, 4 at
// 0x1000, 0x1004, 0x1008 and 0x100c. The expected values in the tests are these numbers, so
// changing them breaks many expectations at once.
class varobj_test : public testing::arch_test {
protected:
  varobj_test() {
    testing::use_c_language();
    push_target(memory_);
    for (size_t i = 0; i < 4; ++i) memory_.word(i, uint32_t(i + 1));
  }
  ~varobj_test() override {
    // Objects are registered by name outside the fixture, so roots left behind would clash with
    // the next test that creates "arr". They go before the target is popped. Each pointer in
    // `made_` must still be a live root at this point.
    for (varobj *var : made_) varobj_delete(var, nullptr, false);
    (void)unpush_target(memory_);
    // Some tests switch to C++; the language is a global setting and would carry over into the
    // next test.
    set_language(language_c);
  }

  // Returns null when no object could be made, and lets exceptions through. In both cases nothing
  // is added to `made_`, so the destructor sees just the objects that exist.
  varobj *create(const char *name, const char *expression) {
    varobj *var = varobj_create(name, expression, 0, USE_CURRENT_FRAME);
    if (var != nullptr) made_.push_back(var);
    return var;
  }
  std::vector<varobj *> children(varobj &var) {
    // The range -1, -1 asks for every child.
    int from = -1, to = -1;
    std::vector<varobj *> result;
    // These are borrowed pointers: the parent's child list owns the objects, so they dangle once a
    // child or its parent is deleted.
    for (const auto &child : varobj_list_children(var, from, to)) result.push_back(child.get());
    return result;
  }
  // Reduces update results to object names, in the order reported, so a test can compare the whole
  // list at once; "?" stands in for an object without a name.
  static std::vector<std::string> names_of(const std::vector<varobj_update_result> &results) {
    std::vector<std::string> names;
    for (const varobj_update_result &r : results) names.push_back(r.var->obj_name.value_or("?"));
    return names;
  }
  struct type *int_type() { return get_builtin_type(sparc()).builtin_int; }

  // The target stack refers to this member. It is popped in the destructor's body, which runs
  // before the members are destroyed.
  memory_layer memory_;
  std::vector<varobj *> made_;
};

TEST_F(varobj_test, an_int_array_has_one_child_per_element_and_updates_name_what_changed) {
  // Casting a plain number to a pointer to an array and dereferencing it gives an array in memory
  // without any symbol file being loaded.
  varobj *var = create("arr", "*(int (*)[4]) 0x1000");
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(varobj_get_value(*var), "[4]");
  EXPECT_EQ(varobj_get_type(*var), "int [4]");
  const std::vector<varobj *> elements = children(*var);
  ASSERT_EQ(elements.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    varobj &element = *elements[size_t(i)];
    EXPECT_EQ(element.name, std::to_string(i));
    EXPECT_EQ(element.obj_name, "arr." + std::to_string(i));
    // The parent's expression is put in parentheses before the subscript; without them the
    // subscript would bind to 0x1000 before the cast and the dereference.
    EXPECT_EQ(varobj_get_path_expr(element), "(*(int (*)[4]) 0x1000)[" + std::to_string(i) + "]");
    EXPECT_EQ(varobj_get_value(element), std::to_string(i + 1));
    EXPECT_TRUE(varobj_editable_p(element));
  }
  // The array as a whole cannot be assigned to, though each of its elements can.
  EXPECT_FALSE(varobj_editable_p(*var));

  // Nothing has been written since the values were fetched, so the list is empty: the root itself
  // is not reported just for being updated.
  EXPECT_TRUE(varobj_update(var, false).empty());
  memory_.word(1, 20);
  memory_.word(3, 40);
  EXPECT_EQ(names_of(varobj_update(var, false)), (std::vector<std::string>{"arr.1", "arr.3"}));
  EXPECT_EQ(varobj_get_value(*elements[1]), "20");
  // An update stores the values it read, so a change is reported once and the next update compares
  // against 20 and 40.
  EXPECT_TRUE(varobj_update(var, false).empty());

  // The same stored 20 in other bases: 1 * 16 + 4 gives 0x14, 16 + 4 gives 10100, and 2 * 8 + 4
  // gives the octal 024 checked at the end. A format passed here applies to this one call.
  EXPECT_EQ(varobj_get_formatted_value(*elements[1], FORMAT_HEXADECIMAL), "0x14");
  EXPECT_EQ(varobj_get_formatted_value(*elements[1], FORMAT_BINARY), "10100");
  // Numbers outside the enumeration, below it or above it, are shown in the natural format instead
  // of raising an error.
  EXPECT_EQ(varobj_get_formatted_value(*elements[1], varobj_display_formats(-1)), "20");
  EXPECT_EQ(varobj_get_formatted_value(*elements[1], varobj_display_formats(9)), "20");
  // Setting the format also falls back to natural for an unknown number, and the return value
  // tells which format took effect.
  EXPECT_EQ(varobj_set_display_format(*elements[1], varobj_display_formats(7)), FORMAT_NATURAL);
  EXPECT_EQ(varobj_set_display_format(*elements[1], FORMAT_OCTAL), FORMAT_OCTAL);
  EXPECT_EQ(varobj_get_value(*elements[1]), "024");
}

TEST_F(varobj_test, assignment_reads_decimal_and_is_reported_at_the_next_update) {
  varobj *var = create("arr", "*(int (*)[4]) 0x1000");
  const std::vector<varobj *> elements = children(*var);
  varobj &second = *elements[1];

  // A leading 0 makes a C number octal, so "010" is eight; the input radix is decimal only while assigning.
  input_radix_variable() = 16;
  EXPECT_TRUE(varobj_set_value(second, "010"));
  EXPECT_EQ(memory_.word(1), 8u);
  // Under the radix of 16 set above, "10" would be read as sixteen; the stored 10 shows that the
  // assignment used decimal.
  EXPECT_TRUE(varobj_set_value(second, "10"));
  EXPECT_EQ(memory_.word(1), 10u);
  // Here the new value cannot be read, because no memory answers at address 0. The failure comes
  // back as false, not as an exception.
  EXPECT_FALSE(varobj_set_value(second, "*(int *) 0"));
  // Checked after the failed assignment on purpose: the user's radix has to come back on the error
  // path too.
  EXPECT_EQ(input_radix(), 16u);
  // The radix is global, so it is set back to decimal before later expressions are parsed.
  input_radix_variable() = 10;
  // Two successful assignments, 8 and then 10, make a single entry in the next update.
  EXPECT_EQ(names_of(varobj_update(var, false)), (std::vector<std::string>{"arr.1"}));

  // Assigning the value an object already holds changes nothing; assigning another and back is still a change.
  EXPECT_TRUE(varobj_set_value(second, "10"));
  EXPECT_TRUE(varobj_update(var, false).empty());
  EXPECT_TRUE(varobj_set_value(second, "333"));
  EXPECT_TRUE(varobj_set_value(second, "10"));
  EXPECT_EQ(names_of(varobj_update(var, false)), (std::vector<std::string>{"arr.1"}));
}

TEST_F(varobj_test, names_are_unique_and_deleted_children_come_back) {
  varobj *var = create("arr", "*(int (*)[4]) 0x1000");
  EXPECT_EQ(varobj_get_handle("arr"), var);
  varobj *third = children(*var)[2];
  EXPECT_EQ(varobj_get_handle("arr.2"), third);
  // The exception leaves `create` before its push_back, so the first "arr" stays the single entry
  // in `made_` and is deleted once.
  EXPECT_THROW(create("arr", "1"), vesk_exception);
  EXPECT_THROW(varobj_get_handle("nosuch"), vesk_exception);
  const std::string first = varobj_gen_name(), second = varobj_gen_name();
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(0, 3), "var");

  std::vector<std::string> deleted;
  // The count returned includes the object itself; an element has no children of its own, hence 1.
  EXPECT_EQ(varobj_delete(third, &deleted, false), 1);
  EXPECT_EQ(deleted, std::vector<std::string>{"arr.2"});
  // Deletion leaves a null slot and does not shift the later elements, so an index in the list
  // still matches the array index. Code that walks `children` directly has to expect null.
  EXPECT_EQ(var->children[2], nullptr);
  EXPECT_THROW(varobj_get_handle("arr.2"), vesk_exception);
  // Listing the children again fills the empty slot with a new object under the old name; the
  // pointer `third` is not valid any more.
  const std::vector<varobj *> again = children(*var);
  EXPECT_EQ(again[2]->obj_name, "arr.2");
  EXPECT_EQ(varobj_get_value(*again[2]), "3");

  // With true as the last argument the children go and the object stays. The count is 4 because
  // the deleted "arr.2" was made again just above.
  EXPECT_EQ(varobj_delete(var, &deleted, true), 4);
  EXPECT_EQ(varobj_get_handle("arr"), var);
  EXPECT_TRUE(var->children.empty());
}

TEST_F(varobj_test, a_type_name_is_no_expression) {
  string_file errors;
  // The message goes to the debugger's error stream, so it is captured here; the redirection ends
  // with the test.
  const scoped_restore_ui_file redirect(vesk_stderr(), &errors);
  EXPECT_EQ(create("t", "int"), nullptr);
  EXPECT_EQ(errors.string(), "Attempt to use a type name as an expression.\n");
  // A syntax error also yields null and does not throw, so callers have to check the pointer.
  EXPECT_EQ(create("bad", "1 +"), nullptr);
  // Neither a value nor a type: nothing to watch, and the name stays free.
  EXPECT_EQ(create("member", "(1).x"), nullptr);
  EXPECT_THROW(varobj_get_handle("member"), vesk_exception);
  // A value that cannot be read still has its type, and shows why, as the console does.
  varobj *unread = create("unread", "*(int *) 0");
  ASSERT_NE(unread, nullptr);
  EXPECT_EQ(varobj_get_type(*unread), "int");
  EXPECT_EQ(varobj_get_value(*unread), "<error: Cannot access memory at address 0x0>");
}

TEST_F(varobj_test, pointers_to_structures_show_the_members) {
  struct type *pair = arch_composite_type(sparc(), "pair", TYPE_CODE_STRUCT);
  append_composite_type_field(pair, "x", int_type());
  append_composite_type_field(pair, "y", int_type());
  // Points at word 1, so "x" reads 2 and "y", four bytes on, reads 3. An offset other than 0 shows
  // that the pointer's own target is followed.
  set_internalvar(lookup_internalvar("p"), *value_from_pointer(lookup_pointer_type(pair), memory_base + 4));
  set_internalvar(lookup_internalvar("ip"), *value_from_pointer(lookup_pointer_type(int_type()), memory_base + 8));
  set_internalvar(lookup_internalvar("vp"),
                  *value_from_pointer(lookup_pointer_type(get_builtin_type(sparc()).builtin_void), memory_base));

  varobj *p = create("p", "$p");
  // A pointer to a structure has the members as its direct children, with no level for the
  // dereferenced structure in between; hence two children and "->" in their expressions.
  const std::vector<varobj *> members = children(*p);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->name, "x");
  EXPECT_EQ(varobj_get_path_expr(*members[0]), "($p)->x");
  EXPECT_EQ(varobj_get_path_expr(*members[1]), "($p)->y");
  EXPECT_EQ(varobj_get_value(*members[0]), "2");
  EXPECT_EQ(varobj_get_value(*members[1]), "3");

  varobj *ip = create("ip", "$ip");
  // A pointer to a scalar has one child, the value pointed to, named by a star before the parent's
  // expression. The pointer holds 0x1008, which is word 2, so the value is 3.
  const std::vector<varobj *> target = children(*ip);
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0]->name, "*$ip");
  EXPECT_EQ(varobj_get_path_expr(*target[0]), "*($ip)");
  EXPECT_EQ(varobj_get_value(*target[0]), "3");

  // Memory of type void cannot be shown, so such a pointer has no children at all.
  EXPECT_EQ(varobj_get_num_children(*create("vp", "$vp")), 0);
}

TEST_F(varobj_test, an_anonymous_member_is_named_by_its_kind_and_skipped_in_full_expressions) {
  // The null type name and the empty field name below together make the member anonymous.
  struct type *inner = arch_composite_type(sparc(), nullptr, TYPE_CODE_STRUCT);
  append_composite_type_field(inner, "a", int_type());
  struct type *outer = arch_composite_type(sparc(), "outer", TYPE_CODE_STRUCT);
  append_composite_type_field(outer, "", inner);
  set_internalvar(lookup_internalvar("o"), *value_from_pointer(lookup_pointer_type(outer), memory_base));

  varobj *o = create("o", "$o");
  const std::vector<varobj *> members = children(*o);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0]->name, "<anonymous struct>");
  // The object name uses the field's index, here 0, since there is no field name to build it from.
  EXPECT_EQ(members[0]->obj_name, "o.0_anonymous");
  // No C expression names an anonymous member, so its own full expression is empty.
  EXPECT_EQ(varobj_get_path_expr(*members[0]), "");
  const std::vector<varobj *> inside = children(*members[0]);
  ASSERT_EQ(inside.size(), 1u);
  // The member's expression skips the anonymous level and starts at the nearest named ancestor,
  // `$o`, as C source would write it.
  EXPECT_EQ(varobj_get_path_expr(*inside[0]), "($o)->a");
  EXPECT_EQ(varobj_get_value(*inside[0]), "1");

  // In C++ the members are grouped by access, and the named ancestor is still reached through its pointer.
  set_language(language_cplus);
  varobj *co = create("co", "$o");
  // The C++ tree is two levels deeper than the C one: object, access group, anonymous structure,
  // access group, member. Each step below goes down one of these.
  const std::vector<varobj *> groups = children(*co);
  ASSERT_EQ(groups.size(), 1u);
  const std::vector<varobj *> anonymous = children(*groups[0]);
  ASSERT_EQ(anonymous.size(), 1u);
  EXPECT_EQ(anonymous[0]->name, "<anonymous struct>");
  const std::vector<varobj *> access = children(*anonymous[0]);
  ASSERT_EQ(access.size(), 1u);
  const std::vector<varobj *> members_of = children(*access[0]);
  ASSERT_EQ(members_of.size(), 1u);
  EXPECT_EQ(varobj_get_path_expr(*members_of[0]), "(($o)->a)");
  EXPECT_EQ(varobj_get_value(*members_of[0]), "1");
  set_language(language_c);
}

TEST_F(varobj_test, a_class_shows_its_base_and_its_members_by_access) {
  set_language(language_cplus);
  // The objects are laid out over words 0 to 3: "b" in the base is 1, "one" is 2, "two" is 3 and
  // "hidden" is 4.
  struct type *base = arch_composite_type(sparc(), "Base", TYPE_CODE_STRUCT);
  append_composite_type_field(base, "b", int_type());
  struct type *derived = arch_composite_type(sparc(), "Derived", TYPE_CODE_STRUCT);
  append_composite_type_field(derived, "Base", base);
  append_composite_type_field(derived, "one", int_type());
  append_composite_type_field(derived, "two", int_type());
  append_composite_type_field(derived, "hidden", int_type());
  // The type stores the address of this record, so it is static and outlives the test's body.
  static cplus_struct_type cplus;
  cplus.n_baseclasses = 1;
  // One bit for each field index, counting the base as field 0: "hidden" is field 3, and 1 << 3 is
  // 0x08. Adding a field before it means moving the bit.
  cplus.private_field_bits = {0x08};
  derived->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  derived->main_type->type_specific.cplus_stuff = &cplus;
  set_internalvar(lookup_internalvar("d"), *value_at(derived, memory_base));

  varobj *d = create("d", "$d");
  ASSERT_NE(d, nullptr);
  const std::vector<varobj *> groups = children(*d);
  // The base comes first, then a group for each kind of access in use. No field is protected, so
  // there is no third group.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]->name, "Base");
  EXPECT_EQ(varobj_get_path_expr(*groups[0]), "((class Base) $d)");
  EXPECT_EQ(groups[1]->name, "public");
  EXPECT_EQ(groups[2]->name, "private");
  // A group is not a value of the program: it has no type, and its value is an empty text.
  EXPECT_EQ(varobj_get_type(*groups[1]), std::nullopt);
  EXPECT_EQ(varobj_get_value(*groups[1]), "");
  // The base is a field of the type too, but it has its own child and is not counted among the
  // public members.
  EXPECT_EQ(varobj_get_num_children(*groups[1]), 2);
  EXPECT_EQ(varobj_get_num_children(*groups[2]), 1);
  const std::vector<varobj *> hidden = children(*groups[2]);
  EXPECT_EQ(hidden[0]->name, "hidden");
  EXPECT_EQ(hidden[0]->obj_name, "d.private.hidden");
  EXPECT_EQ(varobj_get_path_expr(*hidden[0]), "(($d).hidden)");
  EXPECT_EQ(varobj_get_value(*hidden[0]), "4");
  // A grouping stands for no expression: its members' full expressions start from its parent.
  EXPECT_EQ(varobj_get_path_expr_parent(*groups[2]), d);
  EXPECT_EQ(varobj_get_path_expr_parent(*hidden[0]), hidden[0]);
}

TEST_F(varobj_test, java_names_children_with_dashes_and_gives_no_full_expressions) {
  set_language(language_cplus);
  struct type *object = arch_composite_type(sparc(), "java.lang.Object", TYPE_CODE_STRUCT);
  append_composite_type_field(object, "hash", int_type());
  struct type *string = arch_composite_type(sparc(), "java.lang.String", TYPE_CODE_STRUCT);
  append_composite_type_field(string, "java.lang.Object", object);
  static cplus_struct_type cplus;
  cplus.n_baseclasses = 1;
  string->main_type->type_specific_field = TYPE_SPECIFIC_CPLUS_STUFF;
  string->main_type->type_specific.cplus_stuff = &cplus;
  set_internalvar(lookup_internalvar("j"), *value_at(string, memory_base));
  varobj *j = create("j", "$j");
  ASSERT_NE(j, nullptr);
  // The operations are exchanged by hand after the object was made under C++, and before its
  // children are listed, so that the children are built with the Java rules.
  j->root->lang_ops = &java_varobj_ops();
  // Dots separate the levels of an object name, as in "d.private.hidden", so those inside a class
  // name are replaced.
  EXPECT_EQ(java_varobj_ops().name_of_child(*j, 0), "java-lang-Object");
  const std::vector<varobj *> kids = children(*j);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(java_varobj_ops().path_expr_of_child(*kids[0]), std::nullopt);
}

TEST_F(varobj_test, child_ranges_are_clamped) {
  struct range_case {
    int from, to, want_from, want_to;
  };
  // With ten children: a start past the end of the range is pulled down to it, so 5, 2 becomes 2,
  // 2; a negative bound on either side selects everything, 0, 10; and bounds beyond the last child
  // stop at 10, so 12, 15 becomes an empty range.
  for (const range_case &c : {range_case{5, 2, 2, 2}, range_case{-1, 4, 0, 10}, range_case{3, -1, 0, 10},
                              range_case{12, 15, 10, 10}, range_case{1, 4, 1, 4}}) {
    int from = c.from, to = c.to;
    varobj_restrict_range(10, from, to);
    EXPECT_EQ(from, c.want_from) << c.from << " " << c.to;
    EXPECT_EQ(to, c.want_to) << c.from << " " << c.to;
  }
}

TEST_F(varobj_test, frozen_objects_are_read_when_explicitly_updated) {
  varobj *var = create("arr", "*(int (*)[4]) 0x1000");
  // Frozen before the children are listed, so the elements are created without their values being
  // fetched and have no value yet.
  varobj_set_frozen(*var, true);
  const std::vector<varobj *> elements = children(*var);
  EXPECT_EQ(varobj_get_value(*elements[0]), std::nullopt);
  // An update that is not explicit passes over the frozen array and reads nothing.
  EXPECT_TRUE(varobj_update(var, false).empty());
  varobj *first = elements[0];
  // Passing true marks the update as asked for by the user, which reads a frozen object. Going
  // from no value to 1 counts as a change.
  EXPECT_EQ(names_of(varobj_update(first, true)), std::vector<std::string>{"arr.0"});
  EXPECT_EQ(varobj_get_value(*elements[0]), "1");
}

TEST_F(varobj_test, invalidation_makes_a_global_root_again_under_its_name) {
  varobj *var = create("arr", "*(int (*)[4]) 0x1000");
  // Invalidation makes the root again, so the old pointer must not reach the destructor. The new
  // object is recorded at the end in its place.
  made_.clear();
  varobj_invalidate();
  varobj *again = varobj_get_handle("arr");
  EXPECT_NE(again, nullptr);
  EXPECT_TRUE(again->root->is_valid);
  EXPECT_EQ(varobj_get_value(*again), "[4]");
  (void)var;
  made_.push_back(again);
}

/// A printer with `count` children, or with text only; a memory error stops its sequence at `error_at`.
class counting_printer final : public varobj_printer {
public:
  explicit counting_printer(bool children) : children_(children) {}
  bool has_children_method() const override { return children_; }
  bool has_to_string_method() const override { return true; }
  // A lazy string, when set, takes the place of the text, and only its address, type and length
  // are handed over here, not its characters.
  to_string_result to_string() override {
    if (lazy) return {.lazy = *lazy};
    return {.text = std::string("a sequence")};
  }
  std::optional<lazy_string> lazy;
  std::optional<std::string> hint;
  std::optional<std::string> display_hint() const override { return hint; }
  // Each call gives a new iterator that starts at 0 and copies the count and the error position of
  // that moment. Changing `count` later does not affect an iterator already handed out.
  std::shared_ptr<varobj_child_iterator> children() override {
    class iterator final : public varobj_child_iterator {
    public:
      iterator(struct type *t, int count, int error_at) : type_(t), count_(count), error_at_(error_at) {}
      std::optional<varobj_child_item> next() override {
        // Tested before the end of the sequence and without moving on. The default of -1 never
        // matches, as the index starts at 0 and grows. At 3 the message ends in 0x43 and is 36
        // characters long, the length the test below expects.
        if (index_ == error_at_) throw_error(MEMORY_ERROR, "Cannot access memory at address 0x%x", 0x40 + index_);
        if (index_ == count_) return std::nullopt;
        const int i = index_++;
        // Child i is named by its index and holds ten times that index, so a wrong offset in a
        // range shows in the name and the value alike: child 9 is "[9]" with 90.
        return varobj_child_item{"[" + std::to_string(i) + "]", value_from_longest(type_, i * 10)};
      }

    private:
      struct type *type_;
      int count_, error_at_, index_ = 0;
    };
    return std::make_shared<iterator>(element_type, count, error_at);
  }
  // Has to be set before children are fetched, because the iterator makes its values with this
  // type.
  struct type *element_type = nullptr;
  int count = 100, error_at = -1;

private:
  bool children_;
};

class printer_scripting final : public varobj_scripting {
public:
  bool initialized() const override { return true; }
  /// Only the convenience variable gets the printer; the children it yields print raw.
  std::shared_ptr<varobj_printer> default_printer(value &v) override {
    // The children come from value_from_longest and are not convenience variables, so they get
    // null and are printed by the language's own rules.
    return v.lval == lval_internalvar ? printer : nullptr;
  }
  std::shared_ptr<counting_printer> printer;
};

TEST_F(varobj_test, a_printer_gives_text_and_children_a_range_at_a_time) {
  printer_scripting scripting;
  // `scripting` is a local object installed as a global service, so it has to be replaced before
  // this function returns, as the last lines do.
  set_varobj_scripting(scripting);
  varobj_enable_pretty_printing();
  set_internalvar_integer(lookup_internalvar("seq"), 1);

  scripting.printer = std::make_shared<counting_printer>(false);
  varobj *text_only = create("text", "$seq");
  EXPECT_EQ(varobj_get_value(*text_only), "a sequence");
  EXPECT_EQ(varobj_get_num_children(*text_only), 0);
  EXPECT_EQ(varobj_get_display_hint(*text_only), std::nullopt);
  // With the hint "string" the text is printed as the language prints strings.
  scripting.printer->hint = "string";
  EXPECT_EQ(varobj_get_value(*create("quoted", "$seq")), "\"a sequence\"");
  // The existing object holds the same shared printer, so the hint set after its creation shows up
  // here.
  EXPECT_EQ(varobj_get_display_hint(*text_only), "string");

  // A string left in the program's memory is read when the object is printed.
  auto in_memory = std::make_shared<counting_printer>(false);
  // A length of -1 means the string runs to its terminating zero: from address 0x1020 the
  // characters 'h' and 'i' are read and the zero at 0x1022 ends it.
  in_memory->lazy = varobj_printer::lazy_string{
      .address = memory_base + 0x20, .element_type = get_builtin_type(sparc()).builtin_char, .length = -1};
  memory_.bytes[0x20] = 'h', memory_.bytes[0x21] = 'i', memory_.bytes[0x22] = 0;
  scripting.printer = in_memory;
  EXPECT_EQ(varobj_get_value(*create("lazy", "$seq")), "\"hi\"");

  scripting.printer = std::make_shared<counting_printer>(true);
  scripting.printer->element_type = int_type();
  varobj *seq = create("seq", "$seq");
  // Once a printer offers children, the value is shown as "{...}", even though this printer has a
  // text as well.
  EXPECT_EQ(varobj_get_value(*seq), "{...}");
  int from = 0, to = 10;
  EXPECT_EQ(varobj_list_children(*seq, from, to).size(), 10u);
  // Ten of the hundred children were fetched, so there are more behind position 10.
  EXPECT_TRUE(varobj_has_more(*seq, 10));
  EXPECT_EQ(seq->children[9]->name, "[9]");
  EXPECT_EQ(varobj_get_value(*seq->children[9]), "90");

  // Updating fetches the requested range again; fewer children than before change the list.
  varobj_set_child_range(*seq, 0, 10);
  // The object shares this printer, so the fetch done by the update sees five elements where ten
  // were listed before.
  scripting.printer->count = 5;
  const std::vector<varobj_update_result> results = varobj_update(seq, true);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].children_changed);
  EXPECT_EQ(seq->children.size(), 5u);
  EXPECT_FALSE(varobj_has_more(*seq, 5));

  // A memory error ends the sequence with a child that holds the error.
  scripting.printer->count = 100;
  scripting.printer->error_at = 3;
  varobj *failing = create("failing", "$seq");
  from = -1, to = -1;
  const auto &fetched = varobj_list_children(*failing, from, to);
  // Indexes 0, 1 and 2 succeed and the failure at 3 adds one child. Listing everything therefore
  // stops at four and does not throw away what was read.
  ASSERT_EQ(fetched.size(), 4u);
  EXPECT_EQ(fetched[3]->name, "<error at 3>");
  // The error's text is an array of its characters, which an object shows by its length.
  EXPECT_EQ(varobj_get_value(*fetched[3]), "[36]");
  EXPECT_EQ(varobj_get_value(*fetched[2]), "20");

  scripting.printer.reset();
  // Static because it stays installed after the test has returned.
  static varobj_scripting none;
  set_varobj_scripting(none);
}

} // namespace
} // namespace vesk

namespace vesk {
// Declared outside the unnamed namespace so that it refers to the reader's own function; inside,
// it would declare a different one local to this file.
void _initialize_dwarf2_read();
namespace {

/// A program compiled with debugging information, whose global array lives in the test's memory.
class program_varobj_test : public testing::linked_program_test {
protected:
  static void SetUpTestSuite() {
    linked_program_test::SetUpTestSuite();
    testing::start_architecture();
    testing::use_c_language();
    // A static's initialiser runs once, so the reader is registered a single time although the
    // derived fixture's suite comes through here too.
    [[maybe_unused]] static const bool registered = (_initialize_dwarf2_read(), true);
  }
  void SetUp() override {
    load("prog.c",
         "int a[4] = { 1, 2, 3, 4 };\n"
         "int main(void) { int local = a[1]; return local; }\n",
         "pelk", "a");
  }
  /// Compiles and loads the program, and places the test's memory at the variable's address.
  void load(const std::string &file, const std::string &text, const std::string &driver, std::string_view variable) {
    const std::string source = dir_.write(file, text);
    const std::string binary = dir_ / "prog";
    // No standard library is linked and main is the entry point. The program is never run: it
    // supplies symbols and types, and the values come from the test's memory.
    const std::string command = ::format("%s/bin/sparc-qel-elf-%s -g -O0 -nostdlib -Wl,-e,main %s -o %s",
                                         VESK_TEST_STAGE, driver, source, binary);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_NE(symbol_file_add(binary, 0, nullptr, 0), nullptr);
    const bound_minimal_symbol found = lookup_minimal_symbol(variable);
    ASSERT_TRUE(found);
    // The linker chooses the address, so it is looked up after the symbols are loaded and the
    // memory is moved there.
    memory_.base = found.address();
    // Fills the five words with 1 to 5. For the array these equal its initialisers; for the C++
    // object they tell its members apart.
    for (size_t i = 0; i < memory_.bytes.size() / 4; ++i) memory_.word(i, uint32_t(i + 1));
    push_target(memory_);
  }
  void TearDown() override {
    // As in the other fixture, objects go first, then the target, and the base class clears the
    // program last.
    for (varobj *var : made_) varobj_delete(var, nullptr, false);
    (void)unpush_target(memory_);
    linked_program_test::TearDown();
  }

  /// Twenty bytes at the variable's address.
  class array_memory final : public target_ops {
  public:
    std::string_view shortname() const override { return "array"; }
    std::string_view longname() const override { return "array"; }
    std::string_view doc() const override { return ""; }
    strata stratum() const override { return file_stratum; }
    bool has_memory() override { return true; }
    // Works like the transfer of the fixed memory above, but relative to `base`, so it must not be
    // relied on until `load` has set that address.
    int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                         ULONGEST length) override {
      if (offset < base || offset >= base + bytes.size()) return TARGET_XFER_E_IO;
      const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
      if (readbuf != nullptr) std::memcpy(readbuf, bytes.data() + (offset - base), count);
      if (writebuf != nullptr) std::memcpy(bytes.data() + (offset - base), writebuf, count);
      return int64_t(count);
    }
    void word(size_t index, uint32_t number) {
      for (int i = 0; i < 4; ++i) bytes[index * 4 + size_t(i)] = uint8_t(number >> (24 - 8 * i));
    }
    CORE_ADDR base = 0;
    // Large enough for the bigger of the two variables: the array takes 16 bytes, and the C++
    // object takes five words, its table pointer and four ints.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(20);
  };

  array_memory memory_;
  std::vector<varobj *> made_;
};

TEST_F(program_varobj_test, a_global_int_array_has_four_children_and_an_update_lists_those_that_changed) {
  varobj *a = varobj_create("a", "a", 0, USE_CURRENT_FRAME);
  ASSERT_NE(a, nullptr);
  made_.push_back(a);
  EXPECT_EQ(varobj_get_type(*a), "int [4]");
  EXPECT_EQ(varobj_get_num_children(*a), 4);
  int from = -1, to = -1;
  // A reference to the object's own list, so the elements seen after the update are the same
  // objects.
  const auto &elements = varobj_list_children(*a, from, to);
  ASSERT_EQ(elements.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(varobj_get_path_expr(*elements[size_t(i)]), "(a)[" + std::to_string(i) + "]");
    EXPECT_EQ(varobj_get_value(*elements[size_t(i)]), std::to_string(i + 1));
  }
  memory_.word(0, 100);
  memory_.word(2, 300);
  std::vector<std::string> changed;
  // Words 0 and 2 were overwritten, so "a.1" and "a.3" are missing from the list.
  for (const varobj_update_result &r : varobj_update(a, false)) changed.push_back(*r.var->obj_name);
  EXPECT_EQ(changed, (std::vector<std::string>{"a.0", "a.2"}));
  EXPECT_EQ(varobj_get_value(*elements[2]), "300");
}

/// A C++ class with a base, a virtual function, and public and private members.
class cplus_program_varobj_test : public program_varobj_test {
protected:
  // Does not call the base fixture's version, which would compile and load the C program as well.
  void SetUp() override {
    load("prog.cc",
         "struct Base { int b; };\n"
         "class Derived : public Base {\n"
         "public:\n"
         "  int one, two;\n"
         "  virtual int get() { return hidden; }\n"
         "private:\n"
         "  int hidden;\n"
         "};\n"
         "Derived d;\n"
         "int main() { return d.get(); }\n",
         "pelk++", "d");
    set_language(language_cplus);
  }
  void TearDown() override {
    set_language(language_c);
    program_varobj_test::TearDown();
  }
};

TEST_F(cplus_program_varobj_test, a_class_shows_its_base_and_its_members_by_access_without_the_table_pointer) {
  varobj *d = varobj_create("d", "d", 0, USE_CURRENT_FRAME);
  ASSERT_NE(d, nullptr);
  made_.push_back(d);
  int from = -1, to = -1;
  std::vector<std::string> names, paths;
  for (const auto &child : varobj_list_children(*d, from, to)) {
    names.push_back(child->name);
    // The argument of value_or is worked out even when the expression is already stored, so the
    // check for a group is what keeps varobj_get_path_expr from being called on one.
    paths.push_back(child->path_expr.value_or(cplus_fake_child(*child) ? "-" : varobj_get_path_expr(*child)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Base", "public", "private"}));
  EXPECT_EQ(paths[0], "((class Base) d)");
  varobj &open = *d->children[1], &closed = *d->children[2];
  std::vector<std::string> open_names;
  for (const auto &child : varobj_list_children(open, from, to)) open_names.push_back(child->name);
  EXPECT_EQ(open_names, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(varobj_get_path_expr(*open.children[1]), "((d).two)");
  const auto &hidden = varobj_list_children(closed, from, to);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0]->name, "hidden");
  // The table pointer comes first in the object, then the base, then the members.
  EXPECT_EQ(varobj_get_value(*open.children[0]), "3");
  // With the words 1 to 5 in memory, the table pointer is 1, the base's "b" is 2, "one" is 3,
  // "two" is 4 and "hidden" is 5.
  EXPECT_EQ(varobj_get_value(*hidden[0]), "5");

  // Through a pointer the base is reached by a cast of the pointer, and the members through "->".
  varobj *pd = varobj_create("pd", "&d", 0, USE_CURRENT_FRAME);
  ASSERT_NE(pd, nullptr);
  made_.push_back(pd);
  const auto &through = varobj_list_children(*pd, from, to);
  ASSERT_EQ(through.size(), 3u);
  EXPECT_EQ(varobj_get_path_expr(*through[0]), "(*(class Base*) &d)");
  // Child 1 is the "public" group; the group adds nothing to the path, so its first member is
  // reached from "&d" directly.
  EXPECT_EQ(varobj_get_path_expr(*varobj_list_children(*through[1], from, to)[0]), "((&d)->one)");
  EXPECT_EQ(varobj_get_value(*through[1]->children[0]), "3");
}

TEST_F(program_varobj_test, a_local_without_a_frame_does_not_parse) {
  // "local" exists only inside main, and no frame has the address 0x1234, so the name is not
  // found. The result is null, and the name is not registered.
  EXPECT_EQ(varobj_create("local", "local", 0x1234, USE_SPECIFIED_FRAME), nullptr);
  EXPECT_THROW(varobj_get_handle("local"), vesk_exception);
}

} // namespace
} // namespace vesk
