// The Fortran language without a program: the lexer's tokens and literals, the grammar's grouping and its sections
// and complex constants, the types it names, and the type printer's notation.
#include "vesk/arch/arch_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/languages/c_language_fixture.h"

#include "vesk/languages/fortran/f_language.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/parse.h"

#include <string>

namespace vesk {
namespace {

// Parses Fortran text and checks the opcodes, literals, printed form or error message that result,
// and prints types made by hand. The helpers printed, literal and failure share one path:
// parse_expression reads the text in the current language, and each turns the outcome into a
// string to compare. The constructor saves the old language, installs the type symbol services,
// registers Fortran and only then makes it current. The destructor restores the language and
// clears the services and hooks, since they are shared by the whole process.
class FortranLanguage : public testing::arch_test {
protected:
  FortranLanguage() {
    saved_ = testing::use_c_language();
    install_type_symbol_services();
    // The fixture is built anew for each test, but the static makes the registration run once in
    // the process.
    static const bool registered = [] {
      _initialize_f_language();
      return true;
    }();
    (void)registered;
    set_language(language_fortran);
  }
  ~FortranLanguage() override {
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

  // Text that parses gives "no error", so a row that unexpectedly succeeds shows up as a plain
  // mismatch.
  static std::string failure(const std::string &text) {
    try {
      parse_expression(text);
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return "no error";
  }

  static std::string literal(const std::string &text) {
    const expression_up exp = parse_expression(text);
    const exp_opcode op = exp->opcode(0);
    // Element 0 is the opcode, 1 the type and 2 the value. A logical constant carries no type, so
    // its value is in element 1.
    if (op == OP_LONG) return std::string(exp->elts[1].type->name()) + " " + std::to_string(exp->elts[2].longconst);
    if (op == OP_DOUBLE)
      return std::string(exp->elts[1].type->name()) + " " + std::to_string(double(exp->elts[2].doubleconst));
    if (op == OP_BOOL) return "logical " + std::to_string(exp->elts[1].longconst);
    if (op == OP_STRING) return "string " + std::string(exp->text(1));
    return "other";
  }

  static std::string type_text(type *t, const char *name = "") {
    string_file stream;
    // The 1 asks for the type's contents to be shown; with 0 a named type gives just its name.
    f_print_type(t, name, stream, 1, 0, type_print_options{});
    return stream.string();
  }

  const language_defn *saved_ = nullptr;
};

TEST_F(FortranLanguage, LiteralsAndTheirTypes) {
  // A plain number takes the first type that holds it: 4294967295 is too big for a signed 32-bit
  // int and becomes unsigned, and one more needs long long. A leading 0 means octal, so 017 is 8 +
  // 7 = 15. Inside quotes, a doubled quote stands for one.
  const std::pair<const char *, const char *> cases[] = {
      {"1.5d0", "real*8 1.500000"},
      {"1.5D2", "real*8 150.000000"},
      {"1d3", "real*8 1000.000000"},
      {"1.5x", "real*8 1.500000"},
      {"0x1F", "int 31"},
      {"017", "int 15"},
      {"10", "int 10"},
      {"10l", "long 10"},
      {"10u", "unsigned int 10"},
      {"4294967295", "unsigned int 4294967295"},
      // Wider than long, which is no wider than int here: the value is kept whole.
      {"4294967296", "long long 4294967296"},
      {"0x1000000000l", "long long 68719476736"},
      {".true.", "logical 1"},
      {".TRUE.", "logical 1"},
      {".false.", "logical 0"},
      {"'abc'", "string abc"},
      {"'it''s'", "string it's"},
      {"''''", "string '"},
      {"sizeof(integer)", "integer 4"},
      {"sizeof(complex_16)", "integer 16"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(literal(text), expected) << text;
}

TEST_F(FortranLanguage, OperatorsGroupAsFortranDoes) {
  // The logical .eqv. and .neqv. come back as .EQ. and .NE., as they share the comparison opcodes.
  // Parentheses leave no element of their own, so "(1)" prints as 1.
  const std::pair<const char *, const char *> cases[] = {
      {"1 + 2 * 3", "1 + 2 * 3"},
      {"1 .and. 0 .or. 1", "1 .AND. 0 .OR. 1"},
      {".not. 1 .and. 0", ".NOT.1 .AND. 0"},
      {"1 .eq. 2", "1 .EQ. 2"},
      {"1 .eqv. 2", "1 .EQ. 2"},
      {"1 .NEQV. 2", "1 .NE. 2"},
      {"1 .lt. 2 .and. 3 .ge. 4", "1 .LT. 2 .AND. 3 .GE. 4"},
      {"$a = $b = 3", "$a = $b = 3"},
      {"(1)", "1"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(printed(text), expected) << text;
  // A power binds tighter than a negation, and groups to the right: the prefix forms show the grouping.
  const expression_up negated = parse_expression("-2**2");
  // Operators come before their operands, so this order means -(2**2), which is -4, and not
  // (-2)**2.
  EXPECT_EQ(negated->opcode(0), UNOP_NEG);
  EXPECT_EQ(negated->opcode(1), BINOP_EXP);
  const expression_up right = parse_expression("2**3**2");
  EXPECT_EQ(right->opcode(0), BINOP_EXP);
  EXPECT_EQ(right->opcode(1), OP_LONG);
  // The first operand, 2, fills elements 1 to 4: opcode, type, value and closing opcode. The
  // second operand therefore starts at 5, and its being a power shows 2**(3**2).
  EXPECT_EQ(right->opcode(5), BINOP_EXP);
  const expression_up left = parse_expression("(2**3)**2");
  // Here the parentheses make the inner power the first operand, directly after the outer opcode.
  EXPECT_EQ(left->opcode(1), BINOP_EXP);
}

TEST_F(FortranLanguage, SectionsAndComplexConstants) {
  // Finds the first range opcode and returns the element after it, which tells the bounds that
  // were left out; -1 means the text made no range.
  const auto range_kind = [](const std::string &text) {
    const expression_up exp = parse_expression(text);
    for (int i = 0; i < exp->nelts(); ++i)
      if (exp->opcode(i) == OP_F90_RANGE) return exp->elts[size_t(i) + 1].longconst;
    return int64_t(-1);
  };
  EXPECT_EQ(range_kind("$a(1:3)"), NONE_BOUND_DEFAULT);
  EXPECT_EQ(range_kind("$a(:3)"), LOW_BOUND_DEFAULT);
  EXPECT_EQ(range_kind("$a(2:)"), HIGH_BOUND_DEFAULT);
  EXPECT_EQ(range_kind("$a(:)"), BOTH_BOUND_DEFAULT);
  const expression_up call = parse_expression("$a(1 : 2, 3)");
  // Subscripts and calls are written alike in Fortran, so the parser leaves open which one this
  // is.
  EXPECT_EQ(call->opcode(0), OP_F77_UNDETERMINED_ARGLIST);
  // The section 1 : 2 counts as one argument, which with the 3 makes two.
  EXPECT_EQ(call->elts[1].longconst, 2);
  EXPECT_EQ(parse_expression("$f()")->elts[1].longconst, 0);
  const expression_up complex = parse_expression("(1, 2)");
  EXPECT_EQ(complex->opcode(0), OP_COMPLEX);
  // The constant has this type even though both of its parts were written as integers.
  EXPECT_EQ(complex->elts[1].type->name(), "complex*16");
  // A parenthesized pair can be an operand like any other: the multiplication is outermost.
  EXPECT_EQ(parse_expression("(1, 2) * 3")->opcode(0), BINOP_MUL);
}

TEST_F(FortranLanguage, TypeNamesAndDeclarators) {
  const auto type_of = [](const std::string &text) {
    const expression_up exp = parse_expression(text);
    EXPECT_EQ(exp->opcode(0), OP_TYPE) << text;
    string_file stream;
    f_print_type(exp->elts[1].type, "", stream, 1, 0, type_print_options{});
    return stream.string();
  };
  EXPECT_EQ(type_of("integer *"), "PTR TO -> ( integer )");
  // Declarators apply from left to right, so the reference wraps the pointer and not the reverse.
  EXPECT_EQ(type_of("integer * &"), "REF TO -> ( PTR TO -> ( integer ))");
  // Typed names use an underscore where the printed name has a star, which in an expression is an
  // operator.
  EXPECT_EQ(type_of("real_8"), "real*8");
  EXPECT_EQ(type_of("logical_1"), "logical*1");
  const expression_up cast = parse_expression("(integer *) 0");
  EXPECT_EQ(cast->opcode(0), UNOP_CAST);
  EXPECT_EQ(check_typedef(cast->elts[1].type)->code(), TYPE_CODE_PTR);
  // The language's primitive types, by the names the type printer shows.
  veskarch *arch = target_veskarch();
  for (const char *name : {"integer", "real*8", "VOID", "character", "logical*1"})
    EXPECT_NE(language_lookup_primitive_type_by_name(current_language(), arch, name), nullptr) << name;
  EXPECT_EQ(language_bool_type(current_language(), arch)->name(), "logical*2");
}

TEST_F(FortranLanguage, ErrorsOfTheLexerAndGrammar) {
  // The dotted words are accepted in all lower or all upper case, so the mixed .And. and .True.
  // fail. A section is refused as the second argument, though it parses as the first. The text
  // after "near" begins at the token that did not fit.
  const std::pair<const char *, const char *> cases[] = {
      {"10lu", "Invalid number \"10lu\"."},
      {"''", "Invalid character ''' in expression."},
      {"'abc", "Invalid character ''' in expression."},
      {"1 # 2", "Invalid character '#' in expression."},
      {"\"a\"", "Invalid character '\"' in expression."},
      {"1 .And. 0", "A syntax error in expression, near `.And. 0'."},
      {".True.", "A syntax error in expression, near `.True.'."},
      {"1 < 2", "A syntax error in expression, near `< 2'."},
      {"1, 2", "A syntax error in expression, near `, 2'."},
      {"$a(1, 2:3)", "A syntax error in expression, near `:3)'."},
      {"q", "No symbol table is loaded.  Use the \"file\" command."},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(failure(text), expected) << text;
}

TEST_F(FortranLanguage, NamesRunOverColonsAndIfEndsTheExpression) {
  // The lookup error, in place of a syntax error, shows that "i:j" was read as a single name.
  EXPECT_EQ(failure("i:j"), "No symbol table is loaded.  Use the \"file\" command.");
  const char *text = "1 + 2 if x";
  // The parser moves the pointer to where it stopped, so the caller can go on from the "if".
  parse_exp_1(&text, 0, nullptr, false);
  EXPECT_STREQ(text, "if x");
  // Just the lower-case word ends an expression; in capitals it is looked up as a name.
  EXPECT_EQ(failure("IF"), "No symbol table is loaded.  Use the \"file\" command.");
  // A name that ends in a lone colon is looked up like any other.
  EXPECT_EQ(failure("$ah:"), "no error");
  EXPECT_EQ(failure("a:"), "No symbol table is loaded.  Use the \"file\" command.");
}

TEST_F(FortranLanguage, TypesInFortransNotation) {
  veskarch *arch = target_veskarch();
  const builtin_f_type &f = get_builtin_f_type(arch);
  // A lower bound of 1 is Fortran's default and is not printed; the -5 in the next case has to be.
  EXPECT_EQ(type_text(lookup_array_range_type(f.builtin_integer, 1, 10), "a"), "integer a(10)");
  EXPECT_EQ(type_text(lookup_array_range_type(f.builtin_integer, -5, 5), "a"), "integer a(-5:5)");
  // The inner dimension, 1 to 4, is printed first, as Fortran's first subscript varies fastest in
  // memory.
  type *rows = lookup_array_range_type(lookup_array_range_type(f.builtin_integer, 1, 4), 1, 3);
  EXPECT_EQ(type_text(rows, "m"), "integer m(4,3)");
  type *assumed = lookup_array_range_type(f.builtin_real, 1, 1);
  // The bounds belong to the array's index type, which is its field 0, so the mark is set there.
  check_typedef(assumed->fields()[0].type)->main_type->bounds()->high_undefined = true;
  EXPECT_EQ(type_text(assumed, "r"), "real r(*)");
  // An undefined upper bound still gives a number, while an undefined lower bound, below, is an
  // error.
  EXPECT_EQ(f77_get_upperbound(assumed), 1);
  type *no_low = lookup_array_range_type(f.builtin_real, 1, 3);
  check_typedef(no_low->fields()[0].type)->main_type->bounds()->low_undefined = true;
  try {
    f77_get_lowerbound(no_low);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Lower bound may not be '*' in F77");
  }
  type *text = lookup_string_range_type(f.builtin_character, 1, 10);
  EXPECT_EQ(type_text(text), "character*10");
  // A named type shown without expansion is its name alone.
  string_file stream;
  f_print_type(f.builtin_integer, "", stream, 0, 0, type_print_options{});
  EXPECT_EQ(stream.string(), "integer");
  type *point = arch_composite_type(arch, "point", TYPE_CODE_STRUCT);
  append_composite_type_field(point, "x", f.builtin_real);
  append_composite_type_field(point, "y", f.builtin_real);
  EXPECT_EQ(type_text(point), "Type point\n    real :: x\n    real :: y\nEnd Type point");
  // With no name to print, a floating type has no notation to fall back on, and the message
  // carries its type code.
  type *unnamed = arch_type(arch, TYPE_CODE_FLT, 4, nullptr);
  try {
    type_text(unnamed);
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Invalid type code (9) in symbol table.");
  }
}

TEST_F(FortranLanguage, CharactersBySize) {
  veskarch *arch = target_veskarch();
  EXPECT_EQ(f_get_encoding(get_builtin_f_type(arch).builtin_character), target_charset(true));
  // The byte order in the encoding's name follows the target, which is big-endian here.
  EXPECT_EQ(f_get_encoding(arch_character_type(arch, 32, true, "character(kind=4)")), "UTF-32BE");
  try {
    f_get_encoding(arch_character_type(arch, 16, true, "character(kind=2)"));
    FAIL();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "unrecognized character type");
  }
  // Names may contain colons, so the colon is taken out of the default set, which leaves it one
  // character shorter.
  EXPECT_EQ(f_word_break_characters().find(':'), std::string_view::npos);
  EXPECT_EQ(f_word_break_characters().size() + 1, default_word_break_characters_text().size());
}

} // namespace
} // namespace vesk
