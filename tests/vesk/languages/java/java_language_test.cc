// The Java language without a program: type signatures in source form, class names of method linkage names, array
// types, and expressions parsed and printed back in Java's grouping, with the lexer's literals and errors.
#include "vesk/arch/arch_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/languages/c_language_fixture.h"

#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/java/java_language.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/types/type_print_options.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"

#include <string>

namespace vesk {
namespace {

// Checks the Java support through strings and opcodes: signatures and linkage names are converted
// directly, while expression text goes through parse_expression in the current language and is
// then printed, read as a literal, evaluated or reported as an error. The constructor saves the
// old language, installs the type symbol services, registers Java and then selects it. The
// destructor restores the language and clears the services and hooks, which outlive a single test.
// The last test builds a class by hand and needs a C++ ABI chosen as well.
class JavaLanguage : public testing::arch_test {
protected:
  JavaLanguage() {
    saved_ = testing::use_c_language();
    install_type_symbol_services();
    // The registration runs once in the process, however many tests build the fixture.
    static const bool registered = [] {
      _initialize_java_language();
      return true;
    }();
    (void)registered;
    set_language(language_java);
  }
  ~JavaLanguage() override {
    current_language() = saved_;
    set_type_symbol_services({});
    install_language_hooks(nullptr);
  }

  static std::string printed(const std::string &text) {
    const expression_up exp = parse_expression(text);
    string_file stream;
    print_expression(*exp, stream);
    return stream.string();
  }

  static std::string failure(const std::string &text) {
    try {
      parse_expression(text);
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return "no error";
  }

  /// The type name and value of an integer or floating literal.
  static std::string literal(const std::string &text) {
    const expression_up exp = parse_expression(text);
    const exp_opcode op = exp->opcode(0);
    // Characters and booleans are integer constants too and differ by their type alone: 'a' gives
    // "char 97" and true gives "boolean 1".
    if (op == OP_LONG) return std::string(exp->elts[1].type->name()) + " " + std::to_string(exp->elts[2].longconst);
    if (op == OP_DOUBLE)
      return std::string(exp->elts[1].type->name()) + " " + std::to_string(double(exp->elts[2].doubleconst));
    return "not a literal";
  }

  const language_defn *saved_ = nullptr;
};

TEST_F(JavaLanguage, SignaturesReadInSourceForm) {
  const std::pair<const char *, const char *> cases[] = {
      {"[[I", "int[][]"},   {"[Ljava/lang/String;", "java.lang.String[]"},
      {"Z", "boolean"},     {"J", "long"},
      {"Lp/q/R;", "p.q.R"}, {"[C", "char[]"},
  };
  for (const auto &[signature, source] : cases) EXPECT_EQ(java_demangle_type_signature(signature), source);
  try {
    java_demangle_type_signature("Q");
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "unknown signature 'Q' for primitive type");
  }
}

TEST_F(JavaLanguage, PrimitiveTypesByLetterAndName) {
  veskarch *arch = target_veskarch();
  const builtin_java_type &t = get_builtin_java_type(arch);
  EXPECT_EQ(java_primitive_type(arch, 'J'), t.builtin_long);
  EXPECT_EQ(java_primitive_type_from_name(arch, "boolean"), t.builtin_boolean);
  // The whole name has to match; a prefix of a known name gives null.
  EXPECT_EQ(java_primitive_type_from_name(arch, "boolea"), nullptr);
  // Java's char is a 16-bit unsigned unit, unlike the one-byte char of C.
  EXPECT_EQ(t.builtin_char->length, 2u);
  EXPECT_TRUE(t.builtin_char->is_unsigned());
  // With no dimensions the element type itself comes back, not an array of it.
  EXPECT_EQ(java_array_type(t.builtin_int, 0), t.builtin_int);
  // Two dimensions are an array whose elements are arrays, so it takes two steps to reach int.
  type *two = java_array_type(t.builtin_int, 2);
  EXPECT_EQ(two->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(check_typedef(two->target())->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(check_typedef(two->target())->target(), t.builtin_int);
}

TEST_F(JavaLanguage, ClassNameOfAMethodsLinkageName) {
  // The nested name holds p, Q and m, followed by an int parameter. Dropping the method m leaves
  // the class p.Q.
  EXPECT_EQ(java_class_name_from_physname("_ZN1p1Q1mEi"), "p.Q");
  // No parameter list, no class before the method, no mangling at all.
  EXPECT_EQ(java_class_name_from_physname("_ZN1p1QE"), std::nullopt);
  EXPECT_EQ(java_class_name_from_physname("_Z1mi"), std::nullopt);
  EXPECT_EQ(java_class_name_from_physname("plain"), std::nullopt);
}

TEST_F(JavaLanguage, LiteralsTakeJavasTypes) {
  // The limit for int is 2 to the 31st: 0x80000000 is still an int, so that the magnitude of the
  // smallest int can be written, and one more becomes uint64_t. The prefix 0t marks decimal, so
  // 0t17 is 17 where 017 is 15.
  const std::pair<const char *, const char *> cases[] = {
      {"10", "int 10"},
      {"10L", "long 10"},
      {"0x80000000", "int 2147483648"},
      {"0x80000001", "uint64_t 2147483649"},
      {"017", "int 15"},
      {"0t17", "int 17"},
      {"'a'", "char 97"},
      {"'\\n'", "char 10"},
      {"true", "boolean 1"},
      {"false", "boolean 0"},
      {"1.5", "double 1.500000"},
      {"1.5f", "float 1.500000"},
      {"2e3", "double 2000.000000"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(literal(text), expected) << text;
}

TEST_F(JavaLanguage, OperatorsGroupAsInJava) {
  // The printer adds parentheses of its own in some rows, and these show how the text was grouped:
  // & binds tighter than ^, and a nested conditional belongs to the last branch. A unary plus
  // leaves no trace, and "(2) - 1" is a subtraction, not a cast of -1.
  const std::pair<const char *, const char *> cases[] = {
      {"1 + 2 * 3", "1 + 2 * 3"},
      {"(1 + 2) * 3", "(1 + 2) * 3"},
      {"1 - 2 - 3", "1 - 2 - 3"},
      {"1 << 2 + 3", "1 << 2 + 3"},
      {"1 < 2 == 3 < 4", "1 < 2 == 3 < 4"},
      {"1 | 2 ^ 3 & 4", "1 | 2 ^ (3 & 4)"},
      {"1 || 2 && 3", "1 || 2 && 3"},
      {"1 ? 2 : 3 ? 4 : 5", "1 ? 2 : (3 ? 4 : 5)"},
      {"-+1", "-1"},
      {"!~1", "!~1"},
      {"(int) 2.5", "(int) 2.5"},
      {"(2) - 1", "2 - 1"},
      {"1, 2", "1, 2"},
      {"$x = 5", "$x = 5"},
      {"$x += 5", "$x += 5"},
      {"$x[1]", "$x[1]"},
      {"(1)[2]", "1[2]"},
      {"{1, 2}", " {1, 2}"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(printed(text), expected) << text;
}

TEST_F(JavaLanguage, ErrorsOfTheLexerAndGrammar) {
  // The number of twenty nines is above the largest 64-bit value, 18446744073709551615. In "(1 +
  // 2) 3" the operand after the parentheses makes them a cast, and 1 + 2 is no type. An assignment
  // can be neither the right side of another nor made to a subscript, so the error points at the
  // equals sign that does not fit.
  const std::pair<const char *, const char *> cases[] = {
      {"1.5x", "Invalid number \"1.5x\""},
      {"12a", "Invalid number \"12a\""},
      {"99999999999999999999", "Numeric constant too large"},
      {"\"abc", "Unterminated string in expression"},
      {"''", "Empty character constant"},
      {"'ab'", "Invalid character constant"},
      {"'abc", "Unmatched single quote"},
      {"1 # 2", "Invalid character '#' in expression"},
      {"(1 + 2) 3", "Invalid cast expression"},
      {"$a = $b = 5", "syntax error: near `= 5'"},
      {"$a[0] = 5", "syntax error: near `= 5'"},
      // The debugger creates no objects or arrays of the program's; a class is looked up before that is said.
      {"new int[3]", "FIXME - ArrayCreationExpression"},
      {"new int[3][2][]", "FIXME - ArrayCreationExpression"},
      {"new Foo[2]", "No class named `Foo'"},
      {"new Foo(1, 2)", "No class named `Foo'"},
      {"super.f(1)", "Form of method invocation not implemented"},
      {"(1).f(1)", "Form of method invocation not implemented"},
      {"Foo[]", "No class named `Foo'"},
      {"x", "No symbol table is loaded.  Use the \"file\" command"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(failure(text), expected) << text;
}

TEST_F(JavaLanguage, StringLiteralsParseButDoNotEvaluate) {
  EXPECT_EQ(failure("\"abc\""), "no error");
  try {
    // Parsing has already succeeded, so the error has to come from evaluating the string.
    evaluate_expression(*parse_expression("\"abc\""));
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "not implemented - java_value_string");
  }
  // A branch not taken is skipped, and a skipped string gives the placeholder.
  EXPECT_EQ(value_as_long(*evaluate_expression(*parse_expression("1 ? 2 : \"abc\""))), 2);
}

TEST_F(JavaLanguage, NamesAndTheEndOfAnExpression) {
  // A "<" without a ">" is part of the name; "if" ends the expression.
  EXPECT_EQ(failure("i<10"), "No symbol table is loaded.  Use the \"file\" command");
  const char *text = "1 + 2 if x";
  // With the last argument false, a comma would be an operator; the "if" stops the parse and is
  // left for the caller.
  const expression_up exp = parse_exp_1(&text, 0, nullptr, false);
  EXPECT_STREQ(text, "if x");
  const char *list = "3, 4";
  // With the last argument true, the parse stops at a top-level comma, so a list can be read one
  // expression at a time.
  parse_exp_1(&list, 0, nullptr, true);
  EXPECT_STREQ(list, ", 4");
}

TEST_F(JavaLanguage, AClassPrintsItsStaticMethodsAsStatic) {
  // A reader marks a method static by its slot, as C++ methods are; the printer says so.
  ASSERT_TRUE(switch_to_cp_abi("ostrel-v3"));
  const builtin_type &b = get_builtin_type(nullptr);
  type *t = alloc_type_arch(nullptr);
  t->main_type->code = TYPE_CODE_STRUCT;
  t->main_type->name = t->main_type->tag_name = "p.Point";
  t->length = 4;
  // The reference is to the field stored in the type, so the name and type set through it reach
  // the class.
  field &member = append_field(*t->main_type, field{});
  member.name = "x";
  member.type = b.builtin_int;
  type *made = alloc_type_arch(nullptr), *moved = alloc_type_arch(nullptr);
  const field self{.type = lookup_pointer_type(t)}, amount{.type = b.builtin_int};
  // This method type has the int alone, with no leading pointer to the class, as a static method
  // has no object.
  smash_to_method_type(made, t, b.builtin_int, std::span(&amount, 1), false);
  const field both[] = {self, amount};
  // An instance method takes the object pointer first; the printed form leaves it out and shows
  // move(int).
  smash_to_method_type(moved, t, b.builtin_int, both, false);
  std::vector<fn_fieldlist> &lists = allocate_cplus_struct_type(t).fn_fieldlists;
  // The voffset of 1 is the slot value that marks a method as static. The entry for move keeps the
  // default and is printed without the word.
  lists.push_back({.name = "make",
                   .fn_fields = {{.physname = "p.Point.make(int)", .type = made, .is_public = true, .voffset = 1}}});
  lists.push_back({.name = "move", .fn_fields = {{.physname = "p.Point.move(int)", .type = moved, .is_public = true}}});
  string_file stream;
  java_print_type(t, "", stream, 1, 0, type_print_raw_options);
  EXPECT_EQ(stream.string(), "class p.Point {\n    public int x;\n\n    public static int make(int);\n"
                             "    public int move(int);\n}");
}

} // namespace
} // namespace vesk
