/*
 * Builds symbols by hand, one for each storage class of interest, and checks what value comes of
 * reading them with no frame. The class decides which member of the symbol's value union is
 * meaningful: a number, a pointer to bytes, an address or a block. Constants give values that are
 * complete at once, while variables in memory give lazy ones that hold just an address. Static
 * struct members are read by the same idea, from the location recorded in their field.
 */
#include "vesk/values/variable_reading.h"

#include "vesk/commands/captured_output.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/test_types.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Leaves the value union unset; the caller has to fill the member that fits the class before
// reading the symbol.
symbol make_symbol(std::string_view name, address_class aclass, struct type *t) {
  symbol sym;
  sym.ginfo.name = name;
  sym.aclass_index = aclass;
  sym.type = t;
  return sym;
}

TEST(VariableReading, ByWhereTheSymbolSaysTheVariableLives) {
  test_types types;
  symbol constant = make_symbol("seven", LOC_CONST, types.int_type);
  constant.ginfo.value.ivalue = -7;
  value_ref_ptr v = default_read_var_value(constant, nullptr);
  EXPECT_EQ(v->lval, not_lval);
  // -7 is 0xfffffff9, stored with the highest byte first. A constant has no location, hence
  // not_lval above.
  EXPECT_EQ(std::vector<uint8_t>(v->contents.begin(), v->contents.end()),
            (std::vector<uint8_t>{0xff, 0xff, 0xff, 0xf9}));

  const uint8_t bytes[] = {0, 0, 1, 2};
  symbol block_of_bytes = make_symbol("bytes", LOC_CONST_BYTES, types.int_type);
  block_of_bytes.ginfo.value.bytes = bytes;
  EXPECT_EQ(value_as_long(*default_read_var_value(block_of_bytes, nullptr)), 0x102);

  symbol in_memory = make_symbol("counter", LOC_STATIC, types.int_type);
  in_memory.ginfo.value.address = 0x4000;
  value_ref_ptr lazy = default_read_var_value(in_memory, nullptr);
  // The value stays lazy, so this test needs no target memory at 0x4000.
  EXPECT_TRUE(lazy->lazy);
  EXPECT_EQ(lazy->lval, lval_memory);
  EXPECT_EQ(value_address(*lazy), 0x4000u);

  // The symbol keeps a pointer to this block, and the function's address is taken from the block's
  // start.
  block function_block;
  function_block.startaddr = 0x2000;
  symbol function = make_symbol("main", LOC_BLOCK, types.make(TYPE_CODE_FUNC, 1));
  function.ginfo.value.block = &function_block;
  EXPECT_EQ(value_address(*default_read_var_value(function, nullptr)), 0x2000u);

  symbol label = make_symbol("again", LOC_LABEL, types.pointer_to(types.void_type));
  label.ginfo.value.address = 0x2468;
  // For a label the address itself is the content of the value, unlike the function above, whose
  // address is the location of the value.
  EXPECT_EQ(value_as_address(*default_read_var_value(label, nullptr)), 0x2468u);
  // The DWARF reader types a label by the integer type of code addresses.
  symbol integer_label = make_symbol("again", LOC_LABEL, types.unsigned_int);
  integer_label.ginfo.value.address = 0x2468;
  EXPECT_EQ(value_as_long(*default_read_var_value(integer_label, nullptr)), 0x2468);

  symbol gone = make_symbol("gone", LOC_OPTIMIZED_OUT, types.int_type);
  EXPECT_TRUE(default_read_var_value(gone, nullptr)->optimized_out);
}

TEST(VariableReading, SymbolsWithoutAValueSayWhy) {
  test_types types;
  symbol alias = make_symbol("size_type", LOC_TYPEDEF, types.int_type);
  EXPECT_EQ(error_of([&] { default_read_var_value(alias, nullptr); }),
            "Cannot look up value of a typedef `size_type'.");
  symbol botched = make_symbol("odd", LOC_UNDEF, types.int_type);
  EXPECT_EQ(error_of([&] { default_read_var_value(botched, nullptr); }),
            "Cannot look up value of a botched symbol `odd'.");
  // Looking up an unresolved symbol by name searches the program space, so there must be one. It
  // is created only if absent, since an earlier test in the same process may have made it.
  if (current_program_space() == nullptr) initialize_progspace();
  symbol unresolved = make_symbol("nowhere_at_all", LOC_UNRESOLVED, types.int_type);
  EXPECT_EQ(error_of([&] { default_read_var_value(unresolved, nullptr); }), "No global symbol \"nowhere_at_all\".");

  // Constants, statics and unresolved symbols can be read without a frame; locals, arguments,
  // registers and common blocks cannot. A caller asks this first to know whether it must select a
  // frame.
  struct row {
    address_class aclass;
    bool needs_frame;
  };
  for (const auto &[aclass, needs_frame] :
       {row{LOC_CONST, false}, row{LOC_STATIC, false}, row{LOC_UNRESOLVED, false}, row{LOC_LOCAL, true},
        row{LOC_ARG, true}, row{LOC_REGISTER, true}, row{LOC_REGPARM_ADDR, true}, row{LOC_COMMON_BLOCK, true}})
    EXPECT_EQ(symbol_read_needs_frame(make_symbol("x", aclass, types.int_type)), needs_frame) << int(aclass);
}

TEST(VariableReading, StaticMembersByAddressOrByName) {
  test_types types;
  if (current_program_space() == nullptr) initialize_progspace();
  type *record = types.make(TYPE_CODE_STRUCT, 4, false, "record");
  // The location kind tells which member of loc is valid: the first field has a fixed address, the
  // second just the name of a symbol to look up.
  set_fields(
      *record->main_type,
      {
          field{
              .loc{.physaddr = 0x8000}, .loc_kind = FIELD_LOC_KIND_PHYSADDR, .name = "placed", .type = types.int_type},
          field{.loc{.physname = "record::missing"},
                .loc_kind = FIELD_LOC_KIND_PHYSNAME,
                .name = "missing",
                .type = types.int_type},
      });
  value_ref_ptr placed = value_static_field(record, 0);
  EXPECT_TRUE(placed->lazy);
  EXPECT_EQ(placed->lval, lval_memory);
  EXPECT_EQ(value_address(*placed), 0x8000u);
  value_ref_ptr missing = value_static_field(record, 1);
  // When no symbol has that name, the result is an optimized-out value and not an error. Its type
  // is the struct passed in, not the int of the field.
  EXPECT_TRUE(missing->optimized_out);
  EXPECT_EQ(missing->type, record);
}

} // namespace
} // namespace vesk
