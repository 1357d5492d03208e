// The two C++ ABIs on layouts worked out by hand for a 32-bit big-endian target: name tests, the virtual-table type,
// pointers to methods, which classes are dynamic or passed by reference, and base offsets found through memory.
#include "../../arch/arch_fixture.h"
#include "../../support/process_target_double.h"
#include "../../values/test_types.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/languages/cplus/class_layout.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/cplus/ostrel_v2_abi.h"
#include "vesk/languages/cplus/ostrel_v3_abi.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/target/target.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

#include <array>

namespace vesk {
namespace {

using testing::start_architecture;

// Returns the message of an ordinary error thrown by the body, or the fixed text "(no error)" when
// the body completes, so a check for a message also fails when nothing was thrown.
std::string error_of(const std::function<void()> &body) {
  if (auto caught = catch_exception(RETURN_MASK_ERROR, body)) return caught->message;
  return "(no error)";
}

// The tests call an ABI directly through v2 or v3, or select one with switch_to_cp_abi and go
// through the cp_ functions. Direct calls leave the current selection alone.
class cplus_abi : public ::testing::Test {
protected:
  cplus_abi() {
    start_architecture();
    v2 = find_cp_abi("ostrel-v2");
    v3 = find_cp_abi("ostrel-v3");
  }
  // The selected ABI outlives the fixture, so the newer one is put back here for whichever test
  // runs next.
  ~cplus_abi() override { (void)switch_to_cp_abi("ostrel-v3"); }

  /// A class with its C++ part: BASES base-class fields first, then the members.
  type *make_class(std::string_view name, unsigned length, std::vector<field> fields, int bases = 0) {
    // The field list and the base count have to agree: the count tells readers how many leading
    // fields are bases rather than data members. A caller that passes a base and leaves the count
    // at 0 gets a plain member.
    type *t = types.make(TYPE_CODE_STRUCT, length, false, name);
    set_fields(*t->main_type, fields);
    cplus_struct_type &cplus = allocate_cplus_struct_type(t);
    cplus.n_baseclasses = int16_t(bases);
    return t;
  }
  static field member(std::string_view name, type *t, int bitpos) {
    field f;
    f.name = name;
    f.type = t;
    // Positions are in bits from the start of the object. For a virtual base under the newer ABI
    // the same field holds the place of its offset entry relative to the table's address point, so
    // tests pass negative values such as -96, which is 12 bytes before it.
    f.loc.bitpos = bitpos;
    return f;
  }
  static void make_virtual_base(type *t, int index) {
    std::vector<uint8_t> &bits = allocate_cplus_struct_type(t).virtual_field_bits;
    bits.resize(1);
    // Bit N stands for field N. There is one byte here, so the index must stay below 8; a larger
    // one would be shifted out by the narrowing. The OR keeps bits set by earlier calls.
    bits[0] |= uint8_t(1 << index);
  }
  // Puts the method in a list of its own, so it is at index 0 of the last list. A voffset of 0
  // leaves it non-virtual; a virtual method carries its table index plus 2.
  static void add_method(type *t, std::string_view list_name, uint16_t voffset, bool artificial = false) {
    fn_field method;
    method.voffset = voffset;
    method.is_artificial = artificial;
    allocate_cplus_struct_type(t).fn_fieldlists.push_back({list_name, {method}});
  }

  test_types types;
  cp_abi_ops *v2 = nullptr, *v3 = nullptr;
};

TEST_F(cplus_abi, NameTestsFollowEachManglingScheme) {
  struct row {
    const char *name;
    int v2_ctor, v2_dtor;
    bool v2_vtable;
  };
  // The near misses matter as much as the matches: "__" has no class name after it and is no
  // constructor, and "_vt4Base" lacks the separator that "_vt$4Base" has and is no table.
  constexpr row rows[] = {
      {"_$_4Base", 0, 2, false},       {"__dt__4Base", 0, 2, false}, {"__4Base", 1, 0, false},
      {"__Q24Base4Part", 1, 0, false}, {"__ct__4Base", 1, 0, false}, {"__", 0, 0, false},
      {"_vt$4Base", 0, 0, true},       {"_VT.4Base", 0, 0, true},    {"__vt_4Base", 0, 0, true},
      {"_vt4Base", 0, 0, false},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(v2->is_constructor_name(r.name), r.v2_ctor);
    EXPECT_EQ(v2->is_destructor_name(r.name), r.v2_dtor);
    EXPECT_EQ(v2->is_vtable_name(r.name), r.v2_vtable);
  }
  // In this mangling the digit after C or D selects the variant: C1 builds the complete object, C2
  // the base part, and D0 also frees the storage. _ZTV marks a table, while _ZTI marks type
  // information and must be refused.
  EXPECT_EQ(v3->is_constructor_name("_ZN4BaseC1Ev"), complete_object_ctor);
  EXPECT_EQ(v3->is_constructor_name("_ZN4BaseC2Ev"), base_object_ctor);
  EXPECT_EQ(v3->is_destructor_name("_ZN4BaseD0Ev"), deleting_dtor);
  EXPECT_EQ(v3->is_constructor_name("_ZN4Base1fEv"), not_a_ctor);
  EXPECT_TRUE(v3->is_vtable_name("_ZTV4Base"));
  EXPECT_FALSE(v3->is_vtable_name("_ZTI4Base"));
  EXPECT_TRUE(v3->is_operator_name("operator+"));
}

TEST_F(cplus_abi, TheVirtualTableHasTheOffsetToTopAndTypeInfoBeforeItsFunctions) {
  veskarch *arch = target_veskarch();
  type *vtable = vtable_type(arch);
  EXPECT_EQ(type_name_no_tag(vtable), "vesk_ostrel_v3_abi_vtable");
  // An assertion and not an expectation, because the loop below indexes four fields.
  ASSERT_EQ(vtable->fields().size(), 4u);
  // The first field takes no room, so offset_to_top also starts at bit 0. Two 32-bit words follow,
  // which puts the functions at bit 64.
  const std::array<std::pair<std::string_view, int>, 4> expected{
      {{"vcall_and_vbase_offsets", 0}, {"offset_to_top", 0}, {"type_info", 32}, {"virtual_functions", 64}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(vtable->fields()[i].name, expected[i].first);
    EXPECT_EQ(vtable->fields()[i].loc.bitpos, expected[i].second);
  }
  // The function array adds nothing to the length, so the type ends where the functions begin: 64
  // bits are 8 bytes, and that is also the address point an object's table pointer holds.
  EXPECT_EQ(vtable->length, 8u);
  EXPECT_EQ(vtable_address_point_offset(arch), 8);
}

TEST_F(cplus_abi, MethodPointersCarryTheVirtualBitInThePointerWord) {
  type *method_ptr = types.make(TYPE_CODE_METHODPTR, 8);
  std::array<uint8_t, 8> bytes{};
  // The method at index 2: byte offset 8 in the table, plus the virtual bit.
  v3->make_method_ptr(method_ptr, bytes.data(), 8, true);
  // The first big-endian word is 8 with its low bit set, giving 9; the second word is the
  // adjustment of the object pointer, 0 here. Decoding has to clear the bit again to return 8.
  EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0, 0, 0, 9, 0, 0, 0, 0}));
  decoded_method_ptr decoded = ostrelv3_decode_method_ptr(target_veskarch(), bytes.data());
  EXPECT_TRUE(decoded.is_virtual);
  EXPECT_EQ(decoded.value, 8u);
  EXPECT_EQ(decoded.adjustment, 0);

  // A non-virtual method stores its code address unchanged. The address is even, so its low bit
  // cannot be mistaken for the virtual mark.
  v3->make_method_ptr(method_ptr, bytes.data(), 0x40001000, false);
  EXPECT_EQ(bytes, (std::array<uint8_t, 8>{0x40, 0, 0x10, 0, 0, 0, 0, 0}));
  // Byte 7 is the low byte of the second word, so the adjustment becomes 12 while the address
  // stays as it was.
  bytes[7] = 12;
  decoded = ostrelv3_decode_method_ptr(target_veskarch(), bytes.data());
  EXPECT_FALSE(decoded.is_virtual);
  EXPECT_EQ(decoded.value, 0x40001000u);
  EXPECT_EQ(decoded.adjustment, 12);
  EXPECT_EQ(v3->method_ptr_size(method_ptr), 8);
}

TEST_F(cplus_abi, AClassIsDynamicThroughAVirtualMethodOrBaseAndCachesTheAnswer) {
  type *plain = make_class("Plain", 4, {member("x", types.int_type, 0)});
  type *with_virtual = make_class("Virtual", 8, {member("x", types.int_type, 32)});
  add_method(with_virtual, "f", 2);
  type *derived = make_class("Derived", 8, {member("Virtual", with_virtual, 0)}, 1);
  // This class has no virtual method and its base is not dynamic either, so the virtual base alone
  // must make it dynamic.
  type *virtual_base = make_class("Diamond", 8, {member("Plain", plain, -96)}, 1);
  make_virtual_base(virtual_base, 0);
  EXPECT_FALSE(ostrelv3_dynamic_class(plain));
  // The negative answer is stored as -1 in the class's C++ record, and can be reused without
  // walking bases and methods again.
  EXPECT_EQ(cplus_of(plain).is_dynamic, -1);
  EXPECT_TRUE(ostrelv3_dynamic_class(with_virtual));
  EXPECT_TRUE(ostrelv3_dynamic_class(derived));
  EXPECT_TRUE(ostrelv3_dynamic_class(virtual_base));
  // Asking about a type that is no class must answer no without attaching a C++ record to it,
  // which the next line checks.
  EXPECT_FALSE(ostrelv3_dynamic_class(types.int_type));
  EXPECT_EQ(types.int_type->main_type->type_specific_field, TYPE_SPECIFIC_NONE);
}

TEST_F(cplus_abi, ClassesWithUserDestructorsOrCopyConstructorsArePassedInMemory) {
  type *plain = make_class("Plain", 4, {member("x", types.int_type, 0)});
  // A destructor marked artificial was generated by the compiler and does not force the class into
  // memory, unlike the one declared for Owner below.
  add_method(plain, "~Plain", 0, true);
  type *owner = make_class("Owner", 4, {member("x", types.int_type, 0)});
  add_method(owner, "~Owner", 0);
  // Holder declares no destructor. It is passed by reference because its member o has a type that
  // must be.
  type *holder = make_class("Holder", 8, {member("o", owner, 0), member("y", types.int_type, 32)});
  // The union is built without a C++ record of its own, so the answer has to come from its
  // member's type.
  type *either = types.make(TYPE_CODE_UNION, 4, false, "Either");
  set_fields(*either->main_type, {member("o", owner, 0)});
  EXPECT_FALSE(v3->pass_by_reference(plain));
  EXPECT_TRUE(v3->pass_by_reference(owner));
  EXPECT_TRUE(v3->pass_by_reference(holder));
  EXPECT_TRUE(v3->pass_by_reference(either));
  EXPECT_FALSE(v3->pass_by_reference(types.int_type));
}

TEST_F(cplus_abi, VirtualBaseOffsetsMustLieBeforeTheAddressPoint) {
  type *base = make_class("V", 4, {member("v", types.int_type, 0)});
  // The base's position is 0, which is not before the address point, so it cannot name an offset
  // entry.
  type *in_place = make_class("A", 8, {member("V", base, 0)}, 1);
  make_virtual_base(in_place, 0);
  // -14 * 8 bits is 14 bytes before the address point. That is negative as required, but no
  // multiple of the 4-byte word.
  type *misaligned = make_class("B", 8, {member("V", base, -14 * 8)}, 1);
  make_virtual_base(misaligned, 0);
  const uint8_t contents[8] = {};
  EXPECT_EQ(error_of([&] { (void)v3->baseclass_offset(in_place, 0, contents, 0, 0x1000, nullptr); }),
            "Expected a negative vbase offset (old compiler?)");
  EXPECT_EQ(error_of([&] { (void)v3->baseclass_offset(misaligned, 0, contents, 0, 0x1000, nullptr); }),
            "Misaligned vbase offset.");
}

TEST_F(cplus_abi, TheOlderAbiFindsAVirtualBaseThroughItsPointerMember) {
  // Object layout: the base pointer at byte 0, d at byte 4 and V at byte 8. The base comes first
  // in the field list all the same, because bases precede members there. The pointer member is
  // found by its name, "_vb$" followed by the base's name with its length, "1V".
  type *base = make_class("V", 4, {member("v", types.int_type, 0)});
  type *derived = make_class(
      "D", 12, {member("V", base, 64), member("_vb$1V", types.pointer_to(base), 0), member("d", types.int_type, 32)},
      1);
  make_virtual_base(derived, 0);
  value_ref_ptr object = allocate_value(derived);
  // The contents are filled in by hand, so the value must not count as still to be fetched from
  // the target.
  object->lazy = false;
  // The pointer holds 0x2008: the base lies 8 bytes into the object at 0x2000.
  const uint8_t bytes[] = {0, 0, 0x20, 0x08, 0, 0, 0, 1, 0, 0, 0, 2};
  object->contents.assign_zeros(sizeof bytes);
  std::copy(std::begin(bytes), std::end(bytes), object->contents.begin());
  (void)switch_to_cp_abi("ostrel-v2");
  // The result is the stored pointer less the object's address: 0x2008 - 0x2000 = 8.
  EXPECT_EQ(cp_baseclass_offset(derived, 0, object->contents.data(), 0, 0x2000, object.get()), 8);
  // Bytes 0 to 3 are the pointer itself. Without them the offset cannot be worked out, and the
  // error must carry its own code so that callers can tell missing data from other failures. That
  // is why the exception is caught directly here and not through error_of.
  mark_value_bytes_unavailable(*object, 0, 4);
  const auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
    (void)cp_baseclass_offset(derived, 0, object->contents.data(), 0, 0x2000, object.get());
  });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->error, NOT_AVAILABLE_ERROR);
  EXPECT_EQ(caught->message, "Cannot determine virtual baseclass offset of incomplete object");
}

TEST_F(cplus_abi, AnOldStylePhysicalNameIsACompleteConstructorsOnlyUnderTheAbiThatManglesSo) {
  install_cplus_name_services();
  type *foo = make_class("Foo", 4, {member("x", types.int_type, 0)});
  add_method(foo, "Foo", 0);
  // The name is "__", the class with its length, then "i" for the int parameter; no method name
  // stands before the underscores.
  allocate_cplus_struct_type(foo).fn_fieldlists.back().fn_fields[0].physname = "__3Fooi";
  // The current mangling knows no such constructor: the method is named like its class, so the class is added.
  (void)switch_to_cp_abi("ostrel-v3");
  EXPECT_EQ(vesk_mangle_name(foo, 0, 0), "__3Foo__3Fooi");
  (void)switch_to_cp_abi("ostrel-v2");
  // Here the name is recognised as a constructor's and is already complete, so it comes back
  // without the "__3Foo" prefix.
  EXPECT_EQ(vesk_mangle_name(foo, 0, 0), "__3Fooi");
}

TEST_F(cplus_abi, OperationsTheOlderAbiLacksFailOrAnswerNothing) {
  (void)switch_to_cp_abi("ostrel-v2");
  type *method_ptr = types.make(TYPE_CODE_METHODPTR, 8);
  value_ref_ptr number = allocate_value(types.int_type);
  EXPECT_EQ(error_of([&] { (void)cplus_method_ptr_size(method_ptr); }),
            "VESK does not support pointers to methods on this target");
  EXPECT_EQ(error_of([&] { cplus_print_vtable(*number); }), "VESK cannot print the vtable on this target");
  EXPECT_EQ(error_of([&] { (void)cplus_typeid(*number); }), "VESK cannot find the typeid on this target");
  // Unlike the three calls above, these two have a harmless default: 0 for no trampoline target,
  // and false for passing by value.
  EXPECT_EQ(cplus_skip_trampoline(nullptr, 0x1000), 0u);
  EXPECT_FALSE(cp_pass_by_reference(types.int_type));
  // An unknown name is reported through the result, and the current ABI stays selected.
  EXPECT_FALSE(switch_to_cp_abi("ostrel-v4"));
  EXPECT_EQ(current_cp_abi().shortname, "ostrel-v2");
}

/// Objects of the older ABI in memory: the virtual table is the class's own member, reached through the class that
/// holds it, and its entries are plain function pointers or structures with a `this` adjustment.
class older_abi_calls : public cplus_abi {
protected:
  older_abi_calls() {
    // The target goes on the stack before a test reads an object, so that value_at finds the words
    // written to it.
    push_target(memory);
    (void)switch_to_cp_abi("ostrel-v2");
  }
  // This runs before the members are destroyed, so the stack never keeps a pointer to a dead
  // target. The base class's destructor then restores the ABI.
  ~older_abi_calls() override { (void)unpush_target(memory); }

  /// A virtual method at table index INDEX in the method lists of T.
  void add_virtual(type *t, int index) {
    // Table index 1 is stored as voffset 3, following the numbering of add_method.
    add_method(t, "f", uint16_t(index + 2));
    // The method needs its function type because the call's result is a pointer to that type.
    allocate_cplus_struct_type(t).fn_fieldlists.back().fn_fields[0].type = function;
  }

  testing::process_target_double memory;
  type *function = types.make(TYPE_CODE_FUNC, 1);
};

TEST_F(older_abi_calls, AVirtualFunctionIsReadThroughThePointerOfTheClassThatHoldsIt) {
  type *base = make_class(
      "Base", 8,
      {member("b", types.int_type, 0), member("_vptr.Base", types.pointer_to(types.pointer_to(function)), 32)});
  base->main_type->set_vptr_fieldno(1);
  base->main_type->set_vptr_basetype(base);
  // The derived class's own field 1 is `d`; the table pointer is field 1 of its base.
  type *derived = make_class("Derived", 12, {member("Base", base, 0), member("d", types.int_type, 64)}, 1);
  add_virtual(derived, 1);
  // The object at 0x2000 holds b = 5, the table pointer 0x3000 and d = 9. Entry 1 of 4-byte
  // function pointers is at 0x3004 and holds 0x4100. Reading field 1 of the derived class instead
  // would take 9 for the table's address.
  for (auto [address, word] :
       {std::pair{0x2000u, 5u}, {0x2004u, 0x3000u}, {0x2008u, 9u}, {0x3000u, 0x4000u}, {0x3004u, 0x4100u}})
    memory.write_word(address, word);
  value_ref_ptr object = value_at(derived, 0x2000);
  value_ref_ptr function_pointer = value_virtual_fn_field(object, derived, 0, 0, derived, 0);
  ASSERT_TRUE(function_pointer);
  EXPECT_EQ(value_as_address(*function_pointer), 0x4100u);
  EXPECT_EQ(check_typedef(function_pointer->type)->target(), function);
}

TEST_F(older_abi_calls, AnEntryStructureAdjustsThisBeforeTheCall) {
  // An entry is 12 bytes: the adjustment at 0, the index at 4 and the function at 8. The table of
  // 24 bytes below therefore has two entries.
  type *entry = make_class("__vtbl_entry", 12,
                           {member("delta", types.int_type, 0), member("index", types.int_type, 32),
                            member("pfn", types.pointer_to(function), 64)});
  type *table = types.make(TYPE_CODE_ARRAY, 24);
  table->main_type->target_type = entry;
  type *shape =
      make_class("Shape", 8, {member("_vptr.Shape", types.pointer_to(table), 0), member("x", types.int_type, 32)});
  shape->main_type->set_vptr_fieldno(0);
  shape->main_type->set_vptr_basetype(shape);
  add_virtual(shape, 1);
  // The object's table pointer is 0x3100. Entry 1 starts 12 bytes on, at 0x310c, with adjustment
  // 4, index 0 and function 0x4200.
  for (auto [address, word] : {std::pair{0x2100u, 0x3100u},
                               {0x2104u, 1u},
                               {0x2108u, 2u},
                               {0x3100u, 0u},
                               {0x3104u, 0u},
                               {0x3108u, 0x4000u},
                               {0x310cu, 4u},
                               {0x3110u, 0u},
                               {0x3114u, 0x4200u}})
    memory.write_word(address, word);
  value_ref_ptr object = value_at(shape, 0x2100);
  value_ref_ptr function_pointer;
  // The object is passed so that the call can replace it, which the last check of this part relies
  // on. Running it through error_of shows the message if the lookup fails.
  std::string failure = error_of([&] { function_pointer = value_virtual_fn_field(object, shape, 0, 0, shape, 0); });
  EXPECT_EQ(failure, "(no error)");
  ASSERT_TRUE(function_pointer);
  EXPECT_EQ(value_as_address(*function_pointer), 0x4200u);
  // `this` moves by the entry's adjustment.
  EXPECT_EQ(value_address(*object), 0x2104u);

  // The table pointer points to int, which is neither a function pointer nor an entry structure.
  // The object reuses 0x2100, where readable words already stand, so the failure comes from the
  // type and not from memory.
  type *odd = make_class("Odd", 8, {member("_vptr.Odd", types.pointer_to(types.int_type), 0)});
  odd->main_type->set_vptr_fieldno(0);
  odd->main_type->set_vptr_basetype(odd);
  add_virtual(odd, 0);
  value_ref_ptr odd_object = value_at(odd, 0x2100);
  EXPECT_EQ(error_of([&] { (void)value_virtual_fn_field(odd_object, odd, 0, 0, odd, 0); }),
            "I'm confused:  virtual function table has bad type");
}

} // namespace
} // namespace vesk
