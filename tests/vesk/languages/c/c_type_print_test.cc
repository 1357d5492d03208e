// The C type printer refuses, as internal errors, classes whose records break what every reader guarantees: a
// method of an object without its object pointer, and a class typedef that is no typedef. Only C++ names are
// printed in their canonical spelling.
#include "vesk/languages/c_language_fixture.h"
#include "vesk/support/console_fixture.h"
#include "vesk/support/internal_errors.h"

#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/cplus/canonical_names.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class CTypePrinter : public testing::console_test {
protected:
  CTypePrinter() { saved_ = testing::use_c_language(); }
  ~CTypePrinter() override { current_language() = saved_; }

  type *klass() {
    type *t = alloc_type_arch(nullptr);
    t->main_type->code = TYPE_CODE_STRUCT;
    t->main_type->name = t->main_type->tag_name = "K";
    t->length = 4;
    field &member = append_field(*t->main_type, field{});
    member.name = "x";
    member.type = b.builtin_int;
    allocate_cplus_struct_type(t);
    return t;
  }
  std::string printed(type *t) {
    string_file stream;
    c_print_type(t, "", stream, 1, 0, default_ptype_flags());
    return stream.string();
  }

  const builtin_type &b = get_builtin_type(nullptr);
  const language_defn *saved_ = nullptr;
};

TEST_F(CTypePrinter, AMethodWithoutItsObjectPointerIsAnInternalError) {
  type *t = klass();
  type *method_type = alloc_type_arch(nullptr);
  smash_to_method_type(method_type, t, b.builtin_int, {}, false);
  fn_fieldlist &list = allocate_cplus_struct_type(t).fn_fieldlists.emplace_back();
  list.name = "f";
  // A physical name that does not demangle has its arguments printed from the method's type.
  list.fn_fields.push_back(fn_field{.physname = "f_not_mangled", .type = method_type, .is_public = true});
  EXPECT_NE(
      testing::internal_error_of([&] { printed(t); }).find("cp_type_print_method_args: Assertion `nargs > 0' failed."),
      std::string::npos);
  const field self{.type = b.builtin_int};
  smash_to_method_type(method_type, t, b.builtin_int, std::span(&self, 1), false);
  EXPECT_NE(testing::internal_error_of([&] {
              printed(t);
            }).find("cp_type_print_method_args: Assertion `TYPE_CODE (args[0].type) == TYPE_CODE_PTR' failed."),
            std::string::npos);
  const field pointer{.type = lookup_pointer_type(t)};
  smash_to_method_type(method_type, t, b.builtin_int, std::span(&pointer, 1), false);
  // Methods always have their access labels, and the fields take them too; C prints an empty parameter list as it is.
  EXPECT_EQ(printed(t), "struct K {\n  public:\n    int x;\n\n    int f();\n}");
}

TEST_F(CTypePrinter, AClassTypedefThatIsNoTypedefIsAnInternalError) {
  type *t = klass();
  allocate_cplus_struct_type(t).typedef_fields.push_back(typedef_field{.name = "word", .type = b.builtin_int});
  EXPECT_NE(testing::internal_error_of([&] {
              printed(t);
            }).find("c_type_print_base: Assertion `TYPE_CODE (target) == TYPE_CODE_TYPEDEF' failed."),
            std::string::npos);
}

TEST_F(CTypePrinter, OnlyACplusNameIsSpelledCanonically) {
  install_cplus_name_services();
  type *word = alloc_type_arch(nullptr);
  word->main_type->code = TYPE_CODE_INT;
  word->main_type->name = "long unsigned int";
  word->length = 4;
  word->main_type->flag_unsigned = true;
  type *pointer = lookup_pointer_type(word);
  // C keeps the name as the program wrote it, also where the type is the target of another.
  EXPECT_EQ(printed(word), "long unsigned int");
  EXPECT_EQ(printed(pointer), "long unsigned int *");
  set_language(language_cplus);
  EXPECT_EQ(printed(word), "unsigned long");
  EXPECT_EQ(printed(pointer), "unsigned long *");
}

} // namespace
} // namespace vesk
