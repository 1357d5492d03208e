// ptype and whatis with "print object" on: a class whose run-time type the C++ ABI knows shows it first.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/printing/print_commands.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

// Answers the question of a value's run-time type with whatever the test has put in its fields, so
// that whatis_exp can be checked without a real C++ object. The test registers it as the C++ ABI,
// stores a value of type base in an internal variable, and compares the printed text with object
// printing off and on. The ABI and the print option are global, so both are saved first and put
// back at the end.
class derived_abi final : public value_cplus_abi {
public:
  rtti value_rtti_type(value &) override { return {.type = real, .full = full}; }
  struct type *real = nullptr;
  bool full = false;
};

TEST(Whatis, ObjectPrintingNamesTheRunTimeTypeFirst) {
  testing::use_c_language();
  type *base = arch_composite_type(nullptr, "base", TYPE_CODE_STRUCT);
  append_composite_type_field(base, "a", arch_integer_type(nullptr, 32, false, "int"));
  derived_abi abi;
  abi.real = arch_composite_type(nullptr, "derived", TYPE_CODE_STRUCT);
  value_cplus_abi &previous = cplus_abi();
  set_cplus_abi(abi);
  set_internalvar(lookup_internalvar("whatis_object"), *allocate_value(base));
  const bool objectprint = user_print_options().objectprint;

  const auto whatis = [](const char *text) {
    string_file out;
    // The redirection ends with the lambda's scope, so each call collects only its own output.
    const scoped_restore_ui_file redirect(vesk_stdout(), &out);
    whatis_exp(text, -1);
    return out.release();
  };
  user_print_options().objectprint = false;
  EXPECT_EQ(whatis("$whatis_object"), "type = struct base\n");
  user_print_options().objectprint = true;
  EXPECT_EQ(whatis("$whatis_object"), "type = /* real type = struct derived (incomplete object) */\nstruct base\n");
  // The registered object is changed in place, and the next call sees it: the "incomplete object"
  // remark goes away.
  abi.full = true;
  EXPECT_EQ(whatis("$whatis_object"), "type = /* real type = struct derived */\nstruct base\n");

  user_print_options().objectprint = objectprint;
  // The ABI object is local to this test, so the earlier one must be registered again before it
  // goes out of scope.
  set_cplus_abi(previous);
}

} // namespace
} // namespace vesk
