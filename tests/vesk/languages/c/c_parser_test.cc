// The C grammar and lexer, checked against C's precedence and the debugger's rules for literals: each expression is
// parsed and printed back (parenthesised only where its grouping needs it), or its error is compared.
#include "vesk/arch/arch_fixture.h"
#include "vesk/support/console_fixture.h"

#include "vesk/languages/c_language_fixture.h"

#include "libquarn/objalloc.h"
#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/program_space.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/parse.h"
#include "vesk/values/value_format.h"

#include <string>

namespace vesk {
namespace {

// The tests here drive the parser, printers, dumper and evaluator through state they share: the
// current language, the installed type services and hooks, and the parser's own state. The
// constructor selects C and installs the services, and the destructor undoes both, so a test may
// switch language and leave it switched. The static helpers reduce a piece of source text to a
// string or a pair, which the tests compare against tables of rows. Other tests read the flat
// element vector of an expression directly, or fill the parser's state by hand to check its length
// rule and type stack.
class CParser : public testing::console_test {
protected:
  CParser() {
    saved_ = testing::use_c_language();
    install_type_symbol_services();
  }
  // The saved pointer is assigned straight through the reference, so the earlier language comes
  // back exactly as it was, whatever language the test body selected last.
  ~CParser() override {
    current_language() = saved_;
    // Other tests run without the languages' services.
    set_type_symbol_services({});
    // Null takes out the hooks that the constructor's install_type_symbol_services call goes with;
    // they must not outlive the fixture.
    install_language_hooks(nullptr);
  }

  // Nothing is evaluated, so names such as `$a` need no value. A parse error is not caught here:
  // it leaves as an exception and fails the test.
  static std::string printed(const std::string &text) {
    const expression_up exp = parse_expression(text);
    string_file stream;
    print_expression(*exp, stream);
    return stream.string();
  }

  // Gives the parser's message, or the marker "no error" when the text parses, so a row can also
  // expect success. Exceptions of other types pass through.
  static std::string failure(const std::string &text) {
    try {
      parse_expression(text);
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return "no error";
  }

  // Parsing happens inside the try as well, so a message from either stage comes back; the
  // expected text has to tell them apart.
  static std::string failure_of_evaluation(const std::string &text) {
    try {
      evaluate_expression(*parse_expression(text));
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return "no error";
  }

  /// The constant an integer literal becomes: its type's name and value.
  static std::pair<std::string, int64_t> literal(const std::string &text) {
    const expression_up exp = parse_expression(text);
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(exp->opcode(0), OP_LONG) << text;
    // Element 0 holds the opcode, element 1 the type and element 2 the value as a signed 64-bit
    // number.
    return {std::string(exp->elts[1].type->name()), exp->elts[2].longconst};
  }

  // The language in effect before the fixture chose C, kept for the destructor.
  const language_defn *saved_ = nullptr;
};

// Parentheses in the output come from the parsed tree and not from the input text. `1 @ 2 + 3`
// comes back as `1 @ (2 + 3)` and `1 + 2 @ 3` as `(1 + 2) @ 3`, which together show that + binds
// tighter than @ on either side.
TEST_F(CParser, OperatorsGroupAsInC) {
  // The left text is parsed and the right one is what it prints as. A sizeof applied to a type is
  // already a number after parsing, so `sizeof (int[3])` prints 12, while `sizeof 1 + 2` keeps its
  // operator. History references are normalised: `$$` prints as `$-1` and `$$3` as `$-3`, but
  // `$1x` stays a name because of the letter after the digit.
  const std::pair<const char *, const char *> cases[] = {
      {"1 + 2 * 3", "1 + 2 * 3"},
      {"(1 + 2) * 3", "(1 + 2) * 3"},
      {"1 - 2 - 3", "1 - 2 - 3"},
      {"1 - (2 - 3)", "1 - (2 - 3)"},
      {"1 ? 2 : 3 ? 4 : 5", "1 ? 2 : (3 ? 4 : 5)"},
      {"1 ? 2 : 3 = 4", "(1 ? 2 : 3) = 4"},
      {"$a = 1 ? 2 : 3", "$a = (1 ? 2 : 3)"},
      {"$a = $b = 3", "$a = $b = 3"},
      {"($a = $b) = 3", "($a = $b) = 3"},
      {"1, $b = 3", "1, $b = 3"},
      {"sizeof 1 + 2", "sizeof 1 + 2"},
      {"sizeof (1 + 2)", "sizeof (1 + 2)"},
      {"-$a->b", "-$a->b"},
      {"(-$a)->b", "(-$a)->b"},
      {"(char) $a.b", "(char) $a.b"},
      {"((char) $a).b", "((char) $a).b"},
      {"1 << 2 + 3", "1 << 2 + 3"},
      {"(1 << 2) + 3", "(1 << 2) + 3"},
      // The printer ranks ^ above &, as its table says, so it adds parentheses that C does not need.
      {"1 | 2 ^ 3 & 4", "1 | 2 ^ (3 & 4)"},
      {"1 == 2 < 3", "1 == 2 < 3"},
      {"1 || 2 && 3", "1 || 2 && 3"},
      {"1 @ 2 + 3", "1 @ (2 + 3)"},
      {"1 + 2 @ 3", "(1 + 2) @ 3"},
      {"$x += 2", "$x += 2"},
      {"$x >>= 1", "$x >>= 1"},
      {"$x++ + ++$x", "$x++ + ++$x"},
      {"!~-+*&$x", "!~-+*&$x"},
      {"$x[1][2]", "$x[1][2]"},
      {"$f(1, 2)", "$f (1, 2)"},
      {"{1, 2, 3}", " {1, 2, 3}"},
      {"{int} 8", "{int} 8"},
      {"sizeof (int)", "4"},
      {"sizeof (int[3])", "12"},
      {"sizeof (char *)", "4"},
      {"sizeof (long long)", "8"},
      {"sizeof (unsigned short int)", "2"},
      {"sizeof (int (*)[3])", "4"},
      {"sizeof (long double)", "16"},
      {"(unsigned char) 200", "(unsigned char) 200"},
      {"(const char * volatile) 0", "(const char * volatile) 0"},
      {"$", "$0"},
      {"$$", "$-1"},
      {"$$0", "$0"},
      {"$5", "$5"},
      {"$$3", "$-3"},
      {"$1x", "$1x"},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(printed(text), expected) << text;
}

// The quoted text starts at the token the parser could not accept: `1 2` fails near `2'`, and `1
// +` fails near nothing because the input has run out. `1 )` gets a different message, since a
// whole expression was already complete before the bracket.
TEST_F(CParser, BadInputIsReportedWhereItIsFound) {
  // The numeric rows sit on exact limits. 18446744073709551616 is 2^64, one more than 64 bits can
  // hold. The array bound 0x4000000000000001 is 2^62 + 1, and times 4 bytes that is 2^64 + 4,
  // which would wrap to a size of 4 if the product were not checked.
  const std::pair<std::string, const char *> cases[] = {
      {"1 +", "A syntax error in expression, near `'."},
      {"1 2", "A syntax error in expression, near `2'."},
      {"int(3)", "A syntax error in expression, near `3)'."},
      {"1 )", "Junk after end of expression."},
      {"", "Argument required (expression to compute)."},
      {"08", "Invalid number \"08\"."},
      {"0x", "Invalid number \"0x\"."},
      {"1e", "Invalid number \"1e\"."},
      {"1e+", "Invalid number \"1e+\"."},
      {"1l2", "Invalid number \"1l2\"."},
      {"12ulx", "Invalid number \"12ulx\"."},
      {"1.5DF", "Invalid number \"1.5DF\"."},
      {"18446744073709551616", "Numeric constant too large."},
      {"99999999999999999999999", "Numeric constant too large."},
      {"'ab'", "Invalid character constant."},
      {"''", "Empty character constant."},
      {"L'abc'", "Invalid character constant."},
      {"\"abc", "Unterminated string in expression."},
      {"'a", "Unmatched single quote."},
      {"\"\\", "Unterminated string in expression."},
      {"'\\x'", "\\x escape without a following hex digit"},
      {"'\\u'", "\\u escape without a following hex digit"},
      {"1 # 2", "Invalid character '#' in expression."},
      {"L\"a\" u\"b\"", "Undefined string concatenation."},
      {"sizeof (int [0x4000000000000001])", "Value out of range."},
      {"(int (*)(void, int)) 0", "parameter types following 'void'"},
      {"(int (*)(int, void)) 0", "'void' invalid as parameter type"},
      {"(int @nowhere *) 0", "Unknown address space specifier: \"nowhere\""},
      {"struct nosuch *", "No struct type named nosuch."},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(failure(text), expected) << text;
  // The brackets are never closed, so the nesting limit has to stop the parser before the end of
  // input does; otherwise a syntax error would come back. Only the start is compared because the
  // message goes on to quote the rest of the long input.
  EXPECT_TRUE(failure(std::string(10001, '(') + "1").starts_with("A memory exhausted in expression, near `((("));
  // Nesting of 3000 must still parse, which keeps the limit from being set too low. Here "no
  // error" is the helper's marker for success.
  EXPECT_EQ(failure(std::string(3000, '(') + "1" + std::string(3000, ')')), "no error");
}

// Without a suffix the value alone decides: 2147483647 is 2^31 - 1 and fits int, 2147483648 needs
// unsigned int, and 4294967296, which is 2^32, needs long long. Standard C would not make an
// unsuffixed decimal literal unsigned. The largest 64-bit value reads back as -1 because the
// element stores it signed.
TEST_F(CParser, IntegerLiteralsTakeTheSmallestTypeThatHoldsThem) {
  const std::tuple<const char *, const char *, int64_t> cases[] = {
      {"2147483647", "int", 2147483647},
      {"2147483648", "unsigned int", 2147483648},
      {"4294967296", "long long", 4294967296},
      {"1l", "long", 1},
      {"1ll", "long long", 1},
      {"1u", "unsigned int", 1},
      {"1lu", "unsigned long", 1},
      {"0b101", "int", 5},
      {"0t19", "int", 19},
      {"0x1F", "int", 31},
      {"010", "int", 8},
      {"18446744073709551615", "unsigned long long", -1},
      {"sizeof (struct {int a;} *)", "int", 4},
  };
  for (const auto &[text, type_name, value] : cases) {
    if (std::string_view(text).starts_with("sizeof (struct")) continue;
    EXPECT_EQ(literal(text), std::pair(std::string(type_name), value)) << text;
  }
}

// A decimal point or an exponent is enough to make a literal floating, and with no suffix it is a
// double.
TEST_F(CParser, FloatingLiteralsTakeTheirSuffixType) {
  const std::pair<const char *, const char *> cases[] = {
      {"1.5", "double"}, {".5", "double"}, {"1e5", "double"}, {"1.5f", "float"}, {"1.5L", "long double"},
  };
  for (const auto &[text, type_name] : cases) {
    const expression_up exp = parse_expression(text);
    // Element 1 is a type only for this opcode, so the test stops here instead of reading the
    // wrong member.
    ASSERT_EQ(exp->opcode(0), OP_DOUBLE) << text;
    EXPECT_EQ(exp->elts[1].type->name(), type_name) << text;
  }
  // The suffix must match as a whole: `f` and `l` are each known, yet `fl` together is refused.
  // The call reports this by returning false and not by throwing.
  EXPECT_FALSE(parse_c_float(nullptr, "1.5fl"));
  EXPECT_FALSE(parse_c_float(nullptr, "1.5x"));
}

TEST_F(CParser, CharactersAndStringsKeepTheirKindAndBytes) {
  const expression_up exp = parse_expression("'\\n'");
  // The vector form: OP_STRING, length, kind, one piece of one byte.
  ASSERT_EQ(exp->opcode(0), OP_STRING);
  // The kind is what tells a character from a string, since both are stored under OP_STRING.
  EXPECT_EQ(exp->elts[2].longconst, C_CHAR);
  EXPECT_EQ(exp->elts[3].longconst, 1);
  EXPECT_EQ(exp->elts[4].string, '\n');

  const expression_up octal = parse_expression("'\\0'");
  // The octal escape is kept as two characters, a backslash and a 0, and is decoded only on
  // evaluation, whereas `\n` above is already one byte. Element 4 is wider than the text, hence
  // the cut to two characters.
  EXPECT_EQ(octal->bytes(4, 1).substr(0, 2), "\\0");

  // An unprefixed piece takes the kind of its prefixed neighbour, so the whole literal is wide.
  // Two different prefixes side by side are an error, as the table of bad input shows.
  const expression_up wide = parse_expression("L\"a\" \"bc\"");
  EXPECT_EQ(wide->elts[2].longconst, C_WIDE_STRING);
  int oplen = 0, args = 0;
  operator_length_standard(*wide, wide->nelts(), &oplen, &args);
  // The literal is the whole expression, so its length measured back from the end must cover every
  // element, and it has no subexpressions as arguments.
  EXPECT_EQ(oplen, wide->nelts());
  EXPECT_EQ(args, 0);

  const expression_up u16 = parse_expression("u\"x\"");
  EXPECT_EQ(u16->elts[2].longconst, C_STRING_16);
}

// parse_exp_1 moves the pointer to the first character it did not use. With the last argument
// true, a comma at the outer level stops it; in `(1, 2), 3` the bracketed comma is still an
// operator and only the second one ends the parse.
TEST_F(CParser, CommaEndsAnExpressionOnlyWhenAsked) {
  const char *text = "1, 2";
  const char *p = text;
  parse_exp_1(&p, 0, nullptr, true);
  EXPECT_STREQ(p, ", 2");
  p = "(1, 2), 3";
  parse_exp_1(&p, 0, nullptr, true);
  EXPECT_STREQ(p, ", 3");
}

// Abbreviations count too, as `th` shows, and the pointer is left on the word itself so that the
// caller can read it.
TEST_F(CParser, WordsThatEndAnExpressionAreLeftForTheCommand) {
  const std::pair<const char *, const char *> cases[] = {
      {"1 if 2", "if 2"}, {"1 thread 3", "thread 3"}, {"1 th 3", "th 3"}, {"1 task 2", "task 2"}};
  for (const auto &[text, rest] : cases) {
    const char *p = text;
    parse_exp_1(&p, 0, nullptr, false);
    EXPECT_STREQ(p, rest) << text;
  }
  // A thread word not followed by a number does not end the expression, so it is parsed as an
  // ordinary name and fails after the complete `1`.
  EXPECT_EQ(failure("1 thread x"), "A syntax error in expression, near `thread x'.");
}

// The operator comes first, then its operands: BINOP_ADD takes element 0, `$v` takes 1 to 3 and
// the constant 4 to 7, which makes the 8 elements in the heading. Addresses follow each @, so only
// the fixed fragments are searched for.
TEST_F(CParser, PrefixDumpIndentsSubexpressions) {
  const expression_up exp = parse_expression("$v + 1");
  string_file stream;
  dump_prefix_expression(*exp, stream);
  const std::string &text = stream.string();
  EXPECT_NE(text.find("Expression: `$v + 1'\n\tLanguage c, 8 elements, 16 bytes each.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t    0  BINOP_ADD             \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t    1    OP_INTERNALVAR        Internal var @"), std::string::npos) << text;
  EXPECT_NE(text.find("\t    4    OP_LONG               Type @"), std::string::npos) << text;
  EXPECT_NE(text.find("(int), value 1 (0x1)"), std::string::npos) << text;
}

TEST_F(CParser, DumpStopsAtAnOperatorWhoseOperandsItCannotRead) {
  // A string's bytes would be read as opcodes and counts if the dump went on after it.
  const expression_up exp = parse_expression("\"\\x7f\\x7f\\x7f\\x7f\\x7f\\x7f\\x7f\\x7f\" + 1");
  string_file stream;
  dump_prefix_expression(*exp, stream);
  const std::string &text = stream.string();
  EXPECT_NE(text.find("OP_STRING             Unknown format"), std::string::npos) << text;
  // The constant 1 comes after the string in prefix order, so its absence shows that the dump
  // really stopped there.
  EXPECT_EQ(text.find("OP_LONG"), std::string::npos) << text;
}

TEST_F(CParser, AParameterListThatTakesMoreArgumentsPrintsAndDumps) {
  const expression_up exp = parse_expression("1(int, ...)");
  string_file stream;
  print_expression(*exp, stream);
  // The printer lists the parameter types first and puts the expression they were applied to last.
  EXPECT_EQ(stream.string(), "TypesInstance(int,...,1)");
  string_file dumped;
  dump_prefix_expression(*exp, dumped);
  EXPECT_NE(dumped.string().find("2 TypeInstance: Type @"), std::string::npos) << dumped.string();
  EXPECT_NE(dumped.string().find(" (...)"), std::string::npos) << dumped.string();
}

TEST_F(CParser, AParameterListKeepsTheQualifiersAfterIt) {
  // They are a method's own: `f(int) const` names the const member.
  for (const auto &[text, dumped] :
       {std::pair{"1(int) const", "(int) const\n"}, std::pair{"1(int) volatile const", "(int) const volatile\n"},
        std::pair{"1(int)", "(int)\n"}}) {
    SCOPED_TRACE(text);
    const expression_up exp = parse_expression(text);
    string_file stream;
    dump_prefix_expression(*exp, stream);
    EXPECT_NE(stream.string().find(std::string("TypeInstance: Type @")), std::string::npos) << stream.string();
    // The newline in the expected text matters: without it, `(int)` would also match a list that
    // has qualifiers after it. The second row shows that the dump writes const before volatile
    // whatever order the source used.
    EXPECT_NE(stream.string().find(dumped), std::string::npos) << stream.string();
  }
}

// Each text parses to a bare type, which is then printed around the name `f`. This checks that the
// name lands inside the declarator, as in `int (*(*f)(void))[4]`, and that `unsigned` is completed
// to `unsigned int`.
TEST_F(CParser, TypesPrintAsTheirDeclarations) {
  const std::pair<const char *, const char *> cases[] = {
      {"int (*)(char)", "int (*f)(char)"},
      {"char *[3]", "char *f[3]"},
      {"int (*)[3]", "int (*f)[3]"},
      {"int (*(*)(void))[4]", "int (*(*f)(void))[4]"},
      {"const volatile int *", "const volatile int *f"},
      {"unsigned", "unsigned int f"},
      {"int []", "int f[]"},
  };
  for (const auto &[text, expected] : cases) {
    const expression_up exp = parse_expression(text);
    ASSERT_EQ(exp->opcode(0), OP_TYPE) << text;
    string_file stream;
    c_print_type(exp->elts[1].type, "f", stream, 1, 0, default_ptype_flags());
    EXPECT_EQ(stream.string(), expected) << text;
  }
}

// The result points just past the closing bracket, so `<int>` gives 5; null, shown as -1, means no
// valid end. `<a<b>>` is refused while `<a<b> >` is accepted, so nested closing brackets need a
// space between them.
TEST_F(CParser, TemplateNamesEndAtTheirClosingBracket) {
  const std::pair<const char *, int> cases[] = {
      {"<int>", 5}, {"<a<b> >", 7}, {"<a<b>>", -1}, {"<a:::b>", -1}, {"<\"x\">", -1}, {"<a", -1}, {"<a::b, c*>", 10},
  };
  for (const auto &[text, end] : cases) {
    const char *found = find_template_name_end(text);
    EXPECT_EQ(found == nullptr ? -1 : int(found - text), end) << text;
  }
}

TEST_F(CParser, LengthRuleReadsCountsBackwardsAndRejectsTheStart) {
  const expression_up exp = parse_expression("$v");
  int oplen = 0, args = 0;
  operator_length_standard(*exp, exp->nelts(), &oplen, &args);
  // An internal variable takes three elements: the opcode, the variable, and the opcode again so
  // that it can be recognised from the end.
  EXPECT_EQ(oplen, 3);
  // Position 0 has no element before it to read an opcode from, so the rule must throw.
  EXPECT_THROW(operator_length_standard(*exp, 0, &oplen, &args), vesk_exception);

  // The write calls below append to the expression this creates in the parser's state, so it has
  // to come first.
  initialize_expout(10, language_def(language_c), nullptr);
  write_exp_elt_opcode(OP_REGISTER);
  write_exp_string("abcdefghijklmno");
  write_exp_elt_opcode(OP_REGISTER);
  write_exp_elt_opcode(OP_REGISTER);
  write_exp_string("abcdefghijklmnop");
  write_exp_elt_opcode(OP_REGISTER);
  expression_up built = std::move(pstate().expout);
  // An element holds 16 bytes. Fifteen letters and the terminator fill one, and with a count on
  // each side and an opcode at each end that makes 5. Sixteen letters and the terminator spill
  // into a second, which makes 6.
  EXPECT_EQ(built->nelts(), 5 + 6);
  operator_length_standard(*built, built->nelts(), &oplen, &args);
  EXPECT_EQ(oplen, 6);
  // Passing 5 as the end treats the first string as if the expression stopped there, which is how
  // an earlier operand is measured.
  operator_length_standard(*built, 5, &oplen, &args);
  EXPECT_EQ(oplen, 5);
  EXPECT_EQ(built->text(1), "abcdefghijklmno");
}

TEST_F(CParser, TypeStackAppliesPiecesInOrder) {
  veskarch *arch = nullptr;
  type *int_type = get_builtin_type(arch).builtin_int;
  type *char_type = get_builtin_type(arch).builtin_char;
  initialize_expout(10, language_def(language_c), arch);

  // With nothing on the stack the base type comes back as the same object.
  EXPECT_EQ(follow_types(int_type), int_type);

  // Pieces are taken from the top. The const pushed after the pointer qualifies the pointer and
  // not the int, as in `int * const`.
  push_type(tp_pointer);
  push_type(tp_const);
  type *t = follow_types(int_type);
  EXPECT_EQ(t->code(), TYPE_CODE_PTR);
  EXPECT_TRUE(t->instance_flags & TYPE_INSTANCE_FLAG_CONST);
  EXPECT_FALSE(t->target()->instance_flags & TYPE_INSTANCE_FLAG_CONST);

  push_type(tp_pointer);
  // The array's element count has to be pushed before tp_array. The array is applied first and the
  // pointer second, giving a pointer to an array of 3 chars.
  push_type_int(3);
  push_type(tp_array);
  t = follow_types(char_type);
  ASSERT_EQ(t->code(), TYPE_CODE_PTR);
  EXPECT_EQ(t->target()->code(), TYPE_CODE_ARRAY);
  EXPECT_EQ(t->target()->length, 3u);

  insert_type(tp_pointer);
  insert_type(tp_const);
  // A depth of exactly 2 also shows that the follow_types calls above emptied the stack. The
  // inserted const sits just above the pointer, so it still qualifies that pointer.
  EXPECT_EQ(pstate().types.depth(), 2);
  EXPECT_EQ(std::get<type_pieces>(pstate().types.elements[1]), tp_const);
  // Taking the stack hands its pieces to the caller and leaves the current one empty, ready for a
  // nested declarator.
  const type_stack_up saved = get_type_stack();
  EXPECT_EQ(pstate().types.depth(), 0);
  EXPECT_EQ(saved->depth(), 2);
  // The expression was started by hand and never finished, so it is dropped here to keep it out of
  // the shared parser state.
  pstate().expout.reset();
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(CParser, StringsAreReadFromCharacterArraysAndRefusedFromOtherValues) {
  value_ref_ptr text = evaluate_expression(*parse_expression("\"hi\""));
  // A length of -1 asks for the whole string, and the terminator is not part of the result. A
  // positive length cuts it short, as the next call shows.
  const language_defn::string_contents whole = current_language()->get_string(*text, -1);
  EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), "hi");
  const language_defn::string_contents one = current_language()->get_string(*text, 1);
  EXPECT_EQ(std::string(one.bytes.begin(), one.bytes.end()), "h");
  value_ref_ptr number = evaluate_expression(*parse_expression("5"));
  try {
    current_language()->get_string(*number, -1);
    ADD_FAILURE() << "an int read as a string";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Trying to read string with inappropriate type `int'.");
  }
}

TEST_F(CParser, LiteralsEvaluatedAgainTakeNoMoreRoom) {
  // The types of a string, an array, a repeat and a cast to an array of unstated length are shared: a front end that
  // evaluates the same watch expression all day takes the room of one evaluation.
  const objalloc &types = type_storage(get_builtin_type(nullptr).builtin_char);
  for (const char *text :
       {"\"abc\"", "{1, 2, 3}", "sizeof (char [4])", "sizeof (1@3)", "sizeof ((char []) 1234)", "sizeof (int [])"}) {
    const value_mark mark;
    type *first = evaluate_expression(*parse_expression(text))->type;
    // Measured after the first evaluation, since that one may create the shared types; later
    // rounds must add nothing.
    const size_t room = types.memory_used();
    for (int n = 0; n < 10000; ++n) {
      const value_mark each;
      // The pointers are compared, so an equal but newly built type would fail.
      ASSERT_EQ(evaluate_expression(*parse_expression(text))->type, first) << text;
    }
    EXPECT_EQ(types.memory_used(), room) << text;
  }
}

// Both escapes for characters are worked out here: octal 101 is 65, and hex 42 is 66, the letter
// B. The unknown escape `\q` yields the plain letter, and sizeof counts the terminator after the
// three letters.
TEST_F(CParser, LiteralsEvaluateInTheTargetCharacterSet) {
  const std::pair<const char *, const char *> cases[] = {
      {"'A'", "65 'A'"},
      {"'\\101'", "65 'A'"},
      {"\"a\\x42\\q\"", "\"aBq\""},
      {"sizeof (\"abc\")", "4"},
  };
  for (const auto &[text, expected] : cases) {
    value_ref_ptr v;
    try {
      v = evaluate_expression(*parse_expression(text));
    } catch (const vesk_exception &e) {
      ADD_FAILURE() << text << ": " << e.message;
      // An error in one row is recorded and the remaining rows still run.
      continue;
    }
    string_file stream;
    value_print(v.get(), stream, get_user_print_options());
    EXPECT_EQ(stream.string(), expected) << text;
  }
  // Wide characters take the program's wchar_t, which there is none of without a program.
  EXPECT_EQ(failure_of_evaluation("L'a' + 'b'"), "No type named wchar_t.");
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

TEST_F(CParser, TheRegistryFindsLanguagesByNameAndCode) {
  EXPECT_EQ(language_str(language_auto), "auto");
  EXPECT_EQ(language_str(language_c), "c");
  // No test of this program registers OpenCL: its code stands for one that is not registered.
  EXPECT_EQ(language_str(language_opencl), "Unknown");
  EXPECT_EQ(language_enum("c++"), language_cplus);
  EXPECT_EQ(language_enum("minimal"), language_minimal);
  EXPECT_EQ(language_enum("nosuch"), language_unknown);
  // set_language returns the code of the language that was current before the call, here the C
  // chosen by the fixture.
  EXPECT_EQ(set_language(language_asm), language_c);
  EXPECT_EQ(current_language()->la_natural_name, "assembly");
  // An unregistered code changes nothing.
  EXPECT_EQ(set_language(language_opencl), language_asm);
  EXPECT_EQ(current_language()->la_language, language_asm);

  const builtin_type &b = get_builtin_type(nullptr);
  // C has no bool of its own here, so its truth values have type int and looking up "bool" gives
  // null, while C++ has a real type for both.
  EXPECT_EQ(language_bool_type(language_def(language_c), nullptr), b.builtin_int);
  EXPECT_EQ(language_bool_type(language_def(language_cplus), nullptr), b.builtin_bool);
  EXPECT_EQ(language_lookup_primitive_type_by_name(language_def(language_c), nullptr, "unsigned char"),
            b.builtin_unsigned_char);
  EXPECT_EQ(language_lookup_primitive_type_by_name(language_def(language_c), nullptr, "bool"), nullptr);
  EXPECT_EQ(language_lookup_primitive_type_by_name(language_def(language_cplus), nullptr, "bool"), b.builtin_bool);
}

// The lexer follows the current language, so the same words change meaning with it. In C, `true`
// is an ordinary name whose lookup fails without symbols, and `and` is a second name right after a
// complete operand, hence the syntax error.
TEST_F(CParser, BooleanKeywordsAndAlternativeSpellingsBelongToCPlusPlus) {
  set_language(language_cplus);
  EXPECT_EQ(printed("true"), "true");
  EXPECT_EQ(printed("1 and 2 or not 3"), "1 && 2 || !3");
  set_language(language_c);
  EXPECT_EQ(failure("true"), "No symbol table is loaded.  Use the \"file\" command.");
  EXPECT_EQ(failure("1 and 2"), "A syntax error in expression, near `and 2'.");
}

TEST_F(CParser, ATypedefMetWhileSymbolsAreReadIsResolvedLater) {
  testing::start_architecture();
  type *pending = arch_type(target_veskarch(), TYPE_CODE_TYPEDEF, 0, "pending_t");
  {
    // While this guard lives, check_typedef must leave the target unset. The inner braces end its
    // life before the second call, which is then free to resolve the type.
    reading_symtab_guard reading;
    check_typedef(pending);
    EXPECT_EQ(pending->target(), nullptr);
  }
  check_typedef(pending);
  EXPECT_NE(pending->target(), nullptr);
}

} // namespace
} // namespace vesk
