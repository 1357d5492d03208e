// What a call into the program passes: the address called for each kind of function value, the arguments after the
// promotions of C, and the function's name in messages.
#include "vesk/run/infcall.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/language.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Each test starts with C as the language and a process double on the target stack. The destructor
// undoes both, since the stack, the language and the call settings are global and would otherwise
// carry over into the next test.
class call_arguments_test : public testing::arch_test {
protected:
  call_arguments_test() {
    // The fixture is built anew for each test, but a function-local static runs its initializer
    // once per process, so the languages are registered a single time.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_language();
      _initialize_c_language();
      return true;
    }();
    set_language(language_c);
    push_target(process_);
  }
  ~call_arguments_test() override {
    pop_all_targets();
    current_language() = saved_language_;
    // One test switches coerce_float_to_double_p off; a default-built value puts every call
    // setting back.
    infcall_config() = infcall_settings{};
  }

  const builtin_type &types() { return get_builtin_type(sparc()); }
  /// The type the argument has once coerced.
  type *coerced(value_ref_ptr arg, type *param, bool prototyped) {
    // The coercion takes a stack pointer, but only the resulting type matters here, so a local
    // stands in for the real one. check_typedef strips typedefs, which lets the tests compare type
    // pointers directly.
    CORE_ADDR sp = 0x40001000;
    return check_typedef(value_arg_coerce(sparc(), *arg, param, prototyped, sp)->type);
  }

  // Member initializers run before the constructor's body, so this holds the language from before
  // set_language.
  const language_defn *saved_language_ = current_language();
  testing::process_target_double process_;
};

TEST_F(call_arguments_test, ShortIntegersBecomeIntEvenWithAPrototype) {
  EXPECT_EQ(coerced(value_from_longest(types().builtin_char, 'a'), types().builtin_char, true), types().builtin_int);
  EXPECT_EQ(coerced(value_from_longest(types().builtin_short, 1), nullptr, false), types().builtin_int);
  CORE_ADDR sp = 0x40001000;
  // Widening has to keep the sign: the byte 0xfd must arrive as the int -3, not as 253.
  value_ref_ptr wide = value_arg_coerce(sparc(), *value_from_longest(types().builtin_char, -3), nullptr, false, sp);
  EXPECT_EQ(value_as_long(*wide), -3);
  // A declared parameter wins over the argument's own type.
  EXPECT_EQ(coerced(value_from_longest(types().builtin_int, 5), types().builtin_long_long, true),
            types().builtin_long_long);
}

TEST_F(call_arguments_test, FloatsBecomeDoublesOnlyForUnprototypedCallsWhileTheSettingIsOn) {
  value_ref_ptr f = value_from_double(types().builtin_float, 1.5);
  EXPECT_EQ(coerced(f, nullptr, false), types().builtin_double);
  EXPECT_EQ(coerced(f, types().builtin_float, true), types().builtin_float);
  infcall_config().coerce_float_to_double_p = false;
  EXPECT_EQ(coerced(f, nullptr, false), types().builtin_float);
}

TEST_F(call_arguments_test, ArraysAndFunctionsArePassedAsPointers) {
  // Both bounds are inclusive, so 0 to 3 makes an array of four ints.
  type *array = lookup_array_range_type(types().builtin_int, 0, 3);
  type *passed = coerced(value_at_lazy(array, 0x40002000), nullptr, false);
  ASSERT_EQ(passed->code(), TYPE_CODE_PTR);
  EXPECT_EQ(check_typedef(passed->target()), types().builtin_int);
  type *function = lookup_function_type(types().builtin_int);
  EXPECT_EQ(coerced(value_at_lazy(function, 0x40000100), nullptr, false)->code(), TYPE_CODE_PTR);
}

TEST_F(call_arguments_test, TheAddressCalledDependsOnWhatTheValueIs) {
  type *function = lookup_function_type(types().builtin_double);
  type *returned = nullptr;
  // A function value is called at its own address, while a pointer is called at the address it
  // contains.
  EXPECT_EQ(find_function_addr(*value_at_lazy(function, 0x40000100), &returned), 0x40000100u);
  EXPECT_EQ(returned, types().builtin_double);
  EXPECT_EQ(find_function_addr(*value_from_pointer(lookup_pointer_type(function), 0x40000200), &returned), 0x40000200u);
  EXPECT_EQ(returned, types().builtin_double);
  // A function without debugging information: an int whose value is the address, returning an unknown type.
  EXPECT_EQ(find_function_addr(*value_from_longest(types().builtin_int, 0x40000300), &returned), 0x40000300u);
  // The previous call left double in returned, so null here shows that the int case overwrites it.
  EXPECT_EQ(returned, nullptr);
  // A character-sized one is called where it lies.
  EXPECT_EQ(find_function_addr(*value_at_lazy(types().builtin_char, 0x40000400), nullptr), 0x40000400u);
  // A double is neither code, pointer nor integer, so it gives no address and raises an error.
  auto caught = catch_exception(RETURN_MASK_ERROR,
                                [&] { find_function_addr(*value_from_double(types().builtin_double, 1), nullptr); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->message, "Invalid data type for function to be called.");
}

TEST_F(call_arguments_test, AFunctionWithoutSymbolsIsNamedByItsAddress) {
  EXPECT_EQ(get_function_name(0x40000abc), "at 0x40000abc");
}

} // namespace
} // namespace vesk
