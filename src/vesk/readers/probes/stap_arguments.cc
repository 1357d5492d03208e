/*
 * Turns the argument text of a SystemTap probe into one expression for each argument. For every
 * argument stap_parse_argument_text reads the size prefix, lets operand_parser write the operand
 * in postfix order to the parser state's shared expout, adds a cast to the argument's type and
 * converts the result to prefix form. The parsing methods share one cursor, p_.arg, and the
 * parenthesis count beside it, which decides whether white space is skipped or ends the argument.
 * The spellings of registers, constants and indirections come from the architecture's lists. An
 * unknown size ends the reading with a complaint, a malformed operand with an error.
 */
#include "vesk/readers/probes/stap_arguments.h"

#include "vesk/arch/veskarch.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/frames/user_regs.h"
#include "vesk/languages/language.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/parse.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

namespace vesk {
namespace {

/// The operators of the argument language, longer spellings before the shorter ones they begin with.
struct stap_operator {
  std::string_view spelling;
  exp_opcode opcode;
  stap_operand_prec prec;
};
// Comparisons share a level with '+' and '-', and shifts share one with '*', '/' and '%'. Each
// first character that stap_is_operator accepts needs an entry here that matches, or operator_at
// ends in an internal error.
constexpr std::array<stap_operator, 19> stap_operators{{
    {"<<", BINOP_LSH, STAP_OPERAND_PREC_MUL},
    {">>", BINOP_RSH, STAP_OPERAND_PREC_MUL},
    {"&&", BINOP_LOGICAL_AND, STAP_OPERAND_PREC_LOGICAL_AND},
    {"||", BINOP_LOGICAL_OR, STAP_OPERAND_PREC_LOGICAL_OR},
    {"==", BINOP_EQUAL, STAP_OPERAND_PREC_ADD_CMP},
    {"<>", BINOP_NOTEQUAL, STAP_OPERAND_PREC_ADD_CMP},
    {"<=", BINOP_LEQ, STAP_OPERAND_PREC_ADD_CMP},
    {">=", BINOP_GEQ, STAP_OPERAND_PREC_ADD_CMP},
    {"*", BINOP_MUL, STAP_OPERAND_PREC_MUL},
    {"/", BINOP_DIV, STAP_OPERAND_PREC_MUL},
    {"%", BINOP_REM, STAP_OPERAND_PREC_MUL},
    {"&", BINOP_BITWISE_AND, STAP_OPERAND_PREC_BITWISE},
    {"|", BINOP_BITWISE_IOR, STAP_OPERAND_PREC_BITWISE},
    {"^", BINOP_BITWISE_XOR, STAP_OPERAND_PREC_BITWISE},
    {"!", UNOP_LOGICAL_NOT, STAP_OPERAND_PREC_BITWISE},
    {"+", BINOP_ADD, STAP_OPERAND_PREC_ADD_CMP},
    {"-", BINOP_SUB, STAP_OPERAND_PREC_ADD_CMP},
    {"<", BINOP_LESS, STAP_OPERAND_PREC_ADD_CMP},
    {">", BINOP_GTR, STAP_OPERAND_PREC_ADD_CMP},
}};

/// The longest operator at the front of TEXT, which `stap_is_operator` accepted.
const stap_operator &operator_at(const char *text) {
  // The first match is the longest because of the table's order: "<=5" finds "<=" before "<" is
  // tried.
  for (const stap_operator &op : stap_operators)
    if (std::strncmp(text, op.spelling.data(), op.spelling.size()) == 0) return op;
  internal_error(__FILE__, __LINE__, "Invalid opcode in expression `%s' for SystemTap", text);
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_white(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

/// The first entry of LIST that starts TEXT, compared without case; a missing list matches with the empty text.
std::optional<std::string_view> generic_prefix(const char *text, const char *const *list) {
  // An empty optional means no match, while an empty text is a match that consumes nothing;
  // callers must test the optional and not the length.
  if (list == nullptr) return std::string_view();
  // An empty entry matches any text, so it makes the item optional and hides whatever follows it
  // in the list.
  for (const char *const *entry = list; *entry != nullptr; ++entry)
    if (strncasecmp(text, *entry, std::strlen(*entry)) == 0) return std::string_view(*entry);
  return std::nullopt;
}

/// An integer prefix: an empty entry matches a text that starts with a digit, and so does a missing list.
std::optional<std::string_view> integer_prefix(veskarch *arch, const char *text) {
  const char *const *list = veskarch_stap_integer_prefixes(arch);
  if (list == nullptr) return is_digit(*text) ? std::optional<std::string_view>(std::string_view()) : std::nullopt;
  for (const char *const *entry = list; *entry != nullptr; ++entry) {
    const size_t length = std::strlen(*entry);
    // Without the digit test an empty entry would match everything, and a register operand would
    // be read as a constant.
    if ((length == 0 && is_digit(*text)) || (length > 0 && strncasecmp(text, *entry, length) == 0))
      return std::string_view(*entry);
  }
  return std::nullopt;
}

/// The parse of one argument's operand, written as expression elements in postfix order.
class operand_parser {
public:
  explicit operand_parser(stap_parse_info &p) : p_(p), arch_(p.veskarch) {}

  /// An expression whose operators are of precedence PREC or above; with HAS_LHS its left operand is written.
  void parse_expression(bool has_lhs, stap_operand_prec prec, int depth = 0) {
    // Operands nest through parentheses and unary operators: bound the recursion.
    if (depth > max_depth) error("Cannot parse expression `%s'.", p_.saved_arg);
    // Inside parentheses white space is insignificant; outside it separates arguments, so "(1 +
    // 2)" is one argument while a bare "1 +2" ends after the 1.
    if (p_.inside_paren_p) skip_white();
    if (!has_lhs) parse_operand(depth + 1);
    // A closing parenthesis is left unread for parse_operand, which opened the group and checks
    // for it.
    while (*p_.arg != '\0' && *p_.arg != ')' && !is_white(*p_.arg)) {
      if (!stap_is_operator(p_.arg)) error("Invalid operator `%c' on expression `%s'.", *p_.arg, p_.saved_arg);
      const stap_operator &op = operator_at(p_.arg);
      // The looser operator stays unread, so the caller that holds the left operand's outer
      // expression takes it up.
      if (op.prec < prec) break;
      p_.arg += op.spelling.size();
      if (p_.inside_paren_p) skip_white();
      // For "1+2*3" the 2 is written here, the loop below sees '*' and writes 3 and the
      // multiplication, and only then is the addition written: 1 2 3 * +. Equal levels do not
      // enter that loop, so "8-3-2" becomes 8 3 - 2 -, which groups from the left.
      parse_operand(depth + 1);
      // Operators that bind tighter than this one take its right operand as their left one.
      while (*p_.arg != '\0' && stap_is_operator(p_.arg) && operator_at(p_.arg).prec > op.prec)
        parse_expression(true, operator_at(p_.arg).prec, depth + 1);
      write_exp_elt_opcode(op.opcode);
    }
  }

private:
  static constexpr int max_depth = 200;

  void skip_white() { p_.arg = skip_spaces_const(p_.arg); }

  // The opcode stands at both ends of the element, around the type and the value; registers and
  // casts are written in the same bracketed way.
  void write_long(long number) {
    write_exp_elt_opcode(OP_LONG);
    write_exp_elt_type(get_builtin_type(arch_).builtin_long);
    write_exp_elt_longcst(number);
    write_exp_elt_opcode(OP_LONG);
  }

  bool indirection_prefix_at(const char *text) const {
    return generic_prefix(text, veskarch_stap_register_indirection_prefixes(arch_)).has_value();
  }

  void parse_operand(int depth) {
    if (!veskarch_stap_is_single_operand_p(arch_))
      internal_error(__FILE__, __LINE__, "%s", "gdbarch_stap_is_single_operand_p (gdbarch)");
    const char c = *p_.arg;
    // The architecture is asked before '(' is taken as grouping, so that it can claim a register
    // indirection that itself opens with a parenthesis.
    if (c != '+' && c != '-' && c != '~' && !is_digit(c) && !veskarch_stap_is_single_operand(arch_, p_.arg)) {
      if (c != '(') error("Cannot parse expression `%s'.", p_.saved_arg);
      ++p_.arg;
      skip_white();
      // A count and not a flag, because groups nest: the inner ')' must not end the skipping of
      // white space in the outer group.
      ++p_.inside_paren_p;
      parse_expression(false, STAP_OPERAND_PREC_NONE, depth + 1);
      --p_.inside_paren_p;
      if (*p_.arg != ')') error("Missign close-paren on expression `%s'.", p_.saved_arg);
      ++p_.arg;
      // After the outermost ')' the white space is kept, since there it marks the end of the
      // argument.
      if (p_.inside_paren_p) skip_white();
      return;
    }
    parse_single_operand(depth);
  }

  void parse_single_operand(int depth) {
    // The architecture's special forms get the first look and work on the same parse state; a true
    // result means that the operand is done.
    if (veskarch_stap_parse_special_token_p(arch_) && veskarch_stap_parse_special_token(arch_, &p_)) return;
    const char c = *p_.arg;
    if (c == '-' || c == '~' || c == '+') {
      // A sign before a register's displacement belongs to the register operand.
      const char *ahead = p_.arg + 1;
      if (p_.inside_paren_p) ahead = skip_spaces_const(ahead);
      while (is_digit(*ahead)) ++ahead;
      // In "-8(%rbp)", with '(' as the indirection prefix, the look ahead passes the 8 and finds
      // '(', so the sign goes to the register operand. In "-8" it finds none, and the minus
      // becomes a negation.
      if (indirection_prefix_at(ahead)) {
        if (c == '~') error("Invalid operator `%c' for register displacement on expression `%s'.", c, p_.saved_arg);
        parse_register_operand();
        return;
      }
      ++p_.arg;
      // The sign applies to one operand, not to the rest of the expression: "-1+2" is written as
      // 1, negate, 2, add. A plus sign writes nothing.
      parse_operand(depth + 1);
      if (c == '-') write_exp_elt_opcode(UNOP_NEG);
      if (c == '~') write_exp_elt_opcode(UNOP_COMPLEMENT);
      return;
    }
    if (is_digit(c)) {
      char *end = nullptr;
      // Looks past the number to learn its role. The cursor has not moved yet, so
      // parse_register_operand can read the same digits again as a displacement.
      const long number = std::strtol(p_.arg, &end, 10);
      const char *after = end;
      if (p_.inside_paren_p) after = skip_spaces_const(after);
      // Where the architecture's constants need a prefix such as '$', a bare number is accepted
      // only as a displacement.
      if (integer_prefix(arch_, p_.arg) && !indirection_prefix_at(after)) {
        write_long(number);
        p_.arg = after;
        skip_integer_suffix();
      } else if (indirection_prefix_at(after)) {
        parse_register_operand();
      } else {
        error("Unknown numeric token on expression `%s'.", p_.saved_arg);
      }
      return;
    }
    if (const std::optional<std::string_view> prefix = integer_prefix(arch_, p_.arg)) {
      p_.arg += prefix->size();
      char *end = nullptr;
      // strtol takes a sign too, so with the prefix '$' the text "$-5" gives -5 without a separate
      // negation.
      write_long(std::strtol(p_.arg, &end, 10));
      p_.arg = end;
      skip_integer_suffix();
      return;
    }
    // An architecture without a list of register prefixes matches here with the empty text; the
    // name check in parse_register_operand then decides.
    if (generic_prefix(p_.arg, veskarch_stap_register_prefixes(arch_)) || indirection_prefix_at(p_.arg)) {
      parse_register_operand();
      return;
    }
    error("Operator `%c' not recognized on expression `%s'.", c, p_.saved_arg);
  }

  void skip_integer_suffix() {
    const std::optional<std::string_view> suffix = generic_prefix(p_.arg, veskarch_stap_integer_suffixes(arch_));
    // With a list of suffixes, a constant without one passes only if the list has an empty entry;
    // a missing list accepts it.
    if (!suffix) error("Invalid constant suffix on expression `%s'.", p_.saved_arg);
    p_.arg += suffix->size();
  }

  // Reads sign, displacement, indirection prefix, register prefix, name and the suffixes, in that
  // order. For "-8(%rbp)" it writes 8, negate, the register, add, the cast to a pointer and the
  // indirection.
  void parse_register_operand() {
    bool minus = false;
    if (*p_.arg == '+') {
      ++p_.arg;
    } else if (*p_.arg == '-') {
      minus = true;
      ++p_.arg;
    }
    bool displaced = false, indirect = false;
    if (is_digit(*p_.arg)) {
      displaced = true;
      char *end = nullptr;
      write_long(std::strtol(p_.arg, &end, 10));
      p_.arg = end;
      // Written straight after the number, so the negation covers the displacement and not the
      // register.
      if (minus) write_exp_elt_opcode(UNOP_NEG);
    }
    if (const auto prefix = generic_prefix(p_.arg, veskarch_stap_register_indirection_prefixes(arch_))) {
      indirect = true;
      p_.arg += prefix->size();
    }
    // A number in front of a register has a meaning only as an offset in memory.
    if (displaced && !indirect) error("Invalid register displacement syntax on expression `%s'.", p_.saved_arg);
    if (const auto prefix = generic_prefix(p_.arg, veskarch_stap_register_prefixes(arch_))) p_.arg += prefix->size();

    const char *start = p_.arg;
    while (std::isalnum(static_cast<unsigned char>(*p_.arg))) ++p_.arg;
    std::string name(start, p_.arg);
    // Some assemblers write registers as bare numbers; with the prefix "r" and no suffix, "3"
    // becomes "r3", the name that is looked up below.
    if (const char *prefix = veskarch_stap_vesk_register_prefix(arch_); prefix && is_digit(*start)) {
      const char *suffix = veskarch_stap_vesk_register_suffix(arch_);
      name = std::string(prefix) + name + (suffix ? suffix : "");
    }
    // The expression stores the register by name, so an unknown name is refused here, before it is
    // written.
    if (user_reg_map_name_to_regnum(arch_, name) == -1)
      error("Invalid register name `%s' on expression `%s'.", name, p_.saved_arg);
    write_exp_elt_opcode(OP_REGISTER);
    write_exp_string(name);
    write_exp_elt_opcode(OP_REGISTER);

    if (indirect) {
      // The displacement was written before the register, so both operands are in place and the
      // addition comes before the cast.
      if (displaced) write_exp_elt_opcode(BINOP_ADD);
      write_exp_elt_opcode(UNOP_CAST);
      // The pointed-to type sets how much memory is read: for an argument marked "4@" the
      // indirection fetches 4 bytes.
      write_exp_elt_type(lookup_pointer_type(p_.arg_type));
      write_exp_elt_opcode(UNOP_CAST);
      write_exp_elt_opcode(UNOP_IND);
    }
    const auto suffix = generic_prefix(p_.arg, veskarch_stap_register_suffixes(arch_));
    if (!suffix) error("Missing register name suffix on expression `%s'.", p_.saved_arg);
    p_.arg += suffix->size();
    if (indirect) {
      // The suffixes close in the reverse order of the prefixes: the register's own first, then
      // the one of the indirection.
      const auto ind_suffix = generic_prefix(p_.arg, veskarch_stap_register_indirection_suffixes(arch_));
      if (!ind_suffix) error("Missing indirection suffix on expression `%s'.", p_.saved_arg);
      p_.arg += ind_suffix->size();
    }
  }

  stap_parse_info &p_;
  veskarch *arch_;
};

/// The size prefix of the argument at TEXT: its bitness and the text after it, or nothing when the text has a
/// character there that names no size.
struct bitness_prefix {
  stap_arg_bitness bitness;
  const char *rest;
};
// Tells a signed size from a negative operand: "-4@%eax" is a signed 32-bit argument with "%eax"
// left to parse, while "-4(%rbp)" has no size and is returned whole. On failure, bad receives the
// character that names no size.
std::optional<bitness_prefix> read_bitness(const char *text, char &bad) {
  // A minus sign that is not followed by a size and an at sign belongs to the operand.
  if (text[0] == '-' && text[1] != '@' && !(text[1] != '\0' && text[2] == '@'))
    return bitness_prefix{STAP_ARG_BITNESS_UNDEFINED, text};
  bool is_signed = false;
  if (*text == '-') {
    is_signed = true;
    ++text;
  }
  stap_arg_bitness bitness;
  if (*text == '4')
    bitness = is_signed ? STAP_ARG_BITNESS_32BIT_SIGNED : STAP_ARG_BITNESS_32BIT_UNSIGNED;
  else if (*text == '8')
    bitness = is_signed ? STAP_ARG_BITNESS_64BIT_SIGNED : STAP_ARG_BITNESS_64BIT_UNSIGNED;
  else {
    bad = *text;
    return std::nullopt;
  }
  ++text;
  // The at sign is taken as it is; the end of the text is not skipped.
  if (*text != '\0') ++text;
  return bitness_prefix{bitness, text};
}

struct type *type_of_bitness(veskarch *arch, stap_arg_bitness bitness) {
  const builtin_type &types = get_builtin_type(arch);
  switch (bitness) {
  case STAP_ARG_BITNESS_32BIT_UNSIGNED: return types.builtin_uint32;
  case STAP_ARG_BITNESS_32BIT_SIGNED: return types.builtin_int32;
  case STAP_ARG_BITNESS_64BIT_UNSIGNED: return types.builtin_uint64;
  case STAP_ARG_BITNESS_64BIT_SIGNED: return types.builtin_int64;
  // The caller replaces the null type by the architecture's long for parsing, but atype of the
  // argument stays null.
  case STAP_ARG_BITNESS_UNDEFINED: return nullptr;
  }
  return nullptr;
}

/// Keeps the expression of a parse that may be under way while an argument is read.
class saved_expout {
public:
  // Takes ownership of the expression under way, so that initialize_expout can start a new one in
  // the same shared place.
  saved_expout() : saved_(std::move(pstate().expout)) {}
  // Runs however the scope is left, so an error in an operand also brings the outer expression
  // back, in place of the half-written one.
  ~saved_expout() { pstate().expout = std::move(saved_); }
  saved_expout(const saved_expout &) = delete;
  saved_expout &operator=(const saved_expout &) = delete;

private:
  expression_up saved_;
};

} // namespace

// Judges by the first character, which also covers "<<", "&&" and the other two-character
// spellings. A single '=' is refused because it has no entry in the operator table.
bool stap_is_operator(std::string_view text) {
  if (text.empty()) return false;
  switch (text[0]) {
  case '!':
  case '%':
  case '&':
  case '*':
  case '+':
  case '-':
  case '/':
  case '<':
  case '>':
  case '^':
  case '|': return true;
  case '=': return text.size() > 1 && text[1] == '=';
  default: return false;
  }
}

// A nonzero level dumps each expression twice, before and after the conversion to prefix form.
unsigned &stap_expression_debug() {
  static unsigned level = 0;
  return level;
}

void stap_parse_argument_text(const char *text, std::string_view probe_name, veskarch *arch,
                              std::vector<stap_probe_arg> &args) {
  // A text that is missing, empty or starts with a colon stands for no arguments; args is left as
  // it was.
  if (text == nullptr || *text == '\0' || *text == ':') return;
  const char *cur = text;
  while (*cur != '\0') {
    char bad = '\0';
    const std::optional<bitness_prefix> prefix = read_bitness(cur, bad);
    if (!prefix) {
      complaint(symfile_complaints(), "unrecognized bitness `%s' for probe `%s'", std::string_view(&bad, bad ? 1 : 0),
                probe_name);
      // The arguments read before this one stay in args; the rest of the text is given up.
      return;
    }
    stap_probe_arg arg;
    arg.bitness = prefix->bitness;
    arg.atype = type_of_bitness(arch, prefix->bitness);

    stap_parse_info p;
    p.arg = prefix->rest;
    // Stays at the start of the operand while p.arg advances, so that error messages can quote the
    // operand and what follows it.
    p.saved_arg = prefix->rest;
    // An argument without a size is read as the architecture's long.
    p.arg_type = arg.atype ? arg.atype : get_builtin_type(arch).builtin_long;
    p.veskarch = arch;
    {
      // Must come before initialize_expout, which would otherwise replace an expression that is
      // still being built.
      saved_expout keep;
      initialize_expout(10, current_language(), arch);
      operand_parser(p).parse_expression(false, STAP_OPERAND_PREC_NONE);
      // The closing cast gives the value the declared width and sign: a register holding
      // 0xffffffff reads as -1 under "-4@" and as 4294967295 under "4@".
      write_exp_elt_opcode(UNOP_CAST);
      write_exp_elt_type(p.arg_type);
      write_exp_elt_opcode(UNOP_CAST);
      reallocate_expout();
      // Moved out before the block ends, because the destructor of keep then puts the saved
      // expression in this place.
      arg.aexpr = std::move(pstate().expout);
    }
    // A group either finds its ')' and lowers the count or raises an error, so a normal return
    // leaves it at zero.
    if (p.inside_paren_p != 0) internal_error(__FILE__, __LINE__, "%s", "p.inside_paren_p == 0");
    // Steps over the white space at which the operand ended, to the next size prefix or the end of
    // the text.
    cur = skip_spaces_const(p.arg);
    if (stap_expression_debug()) dump_raw_expression(*arg.aexpr, *vesk_stdlog(), "before conversion to prefix form");
    // The operands were written before their operators; the stored expression has to have the
    // operators first.
    prefixify_expression(*arg.aexpr);
    if (stap_expression_debug()) dump_prefix_expression(*arg.aexpr, *vesk_stdlog());
    // Reached only when the whole argument has been parsed and converted, so an error adds no
    // partial entry.
    args.push_back(std::move(arg));
  }
}

} // namespace vesk
