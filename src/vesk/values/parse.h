// Building expressions: the state one parse works on, the writers every language's parser appends elements with,
// the conversion of the finished postfix array into prefix order, and the entry points that parse a text.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/types/type.h"
#include "vesk/values/expression.h"
#include "vesk/values/type_stack.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
struct bound_minimal_symbol;
struct macro_scope;

/// One piece of a string literal: its kind and bytes.
struct typed_stoken {
  int type = 0;
  std::string_view text;
};

/// What parsing needs of the floors above the values: the current architecture, the selected frame's scope and
/// the register names. The defaults are those of a debugger with no program and no architecture of its own.
class parse_context_services {
public:
  virtual ~parse_context_services() = default;
  virtual veskarch *current_arch() const { return nullptr; }
  /// The selected frame's block and pc, when there is a frame.
  virtual std::optional<std::pair<const struct block *, CORE_ADDR>> selected_frame_scope() const {
    return std::nullopt;
  }
  /// The macro scope of the current source position when no block is given; null when there is none.
  virtual std::unique_ptr<macro_scope> default_macro_scope() const { return nullptr; }
  /// The static block of the current source file, when there is one.
  virtual const struct block *current_source_static_block() const { return nullptr; }
  /// The register number of a register or user-register name of the architecture, or -1.
  virtual int user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) const;
};
parse_context_services &parse_services();
void set_parse_services(parse_context_services &services);

/// Whether the text at `text`, which ends in a null, begins with `word`, which holds none. The bytes are compared in
/// turn, so none is read past the text's end; the lexers look up their operators this way, without a call for each.
constexpr bool text_begins_with(const char *text, std::string_view word) {
  for (size_t i = 0; i < word.size(); ++i)
    if (text[i] != word[i]) return false;
  return true;
}

/// The first row of `table`, then of each table after it, whose `text` begins the text at `text`; null when none does.
template <class Row, size_t N, class... Later>
const Row *find_leading_row(const char *text, const Row (&table)[N], const Later &...later) {
  for (const Row &row : table)
    if (text_begins_with(text, row.text)) return &row;
  if constexpr (sizeof...(later) > 0)
    return find_leading_row(text, later...);
  else
    return nullptr;
}

/// Whether `c` is a punctuation character of ASCII. Every operator of the lexers' tables begins with one, so a name,
/// a number or a blank need not be looked up in them.
constexpr bool is_ascii_punctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

/// The block in which the names of an expression are looked up. Without a frame it is the static block of the file
/// being listed, which is found when the parse first reads it: an expression with no names in it, such as the number
/// a setting is given, reads no symbols.
class expression_block {
public:
  expression_block &operator=(const struct block *b) {
    block_ = b;
    pending_ = false;
    return *this;
  }
  /// Takes the current source's static block when the block is first read.
  void from_current_source() {
    block_ = nullptr;
    pending_ = true;
  }
  operator const struct block *() const;
  const struct block *operator->() const { return *this; }

private:
  mutable const struct block *block_ = nullptr;
  mutable bool pending_ = false;
};

/// The state of the one parse under way.
struct parser_state {
  expression_up expout;
  expression_block expression_context_block;
  CORE_ADDR expression_context_pc = 0;
  /// The context block is only the static block of the file being listed (no frame, no block given): its start
  /// says nothing of the line the user is at, so macros are expanded in the default scope.
  bool expression_context_is_listing = false;
  /// The innermost block of the frame-dependent symbols the expression uses; callers clear it themselves.
  const struct block *innermost_block = nullptr;
  /// The lexer's position; the start of the token just read (for messages), null at the start.
  const char *lexptr = nullptr;
  const char *prev_lexptr = nullptr;
  int paren_depth = 0;
  bool comma_terminates = false;
  int arglist_len = 0;
  /// Saved counts of the enclosing calls.
  std::vector<int> funcall_chain;
  bool parse_completion = false;
  /// Completion: the element index of the member access being completed, -1 when none; the tag kind and the
  /// partial tag name when a tag is completed.
  int expout_last_struct = -1;
  type_code expout_tag_completion_type = TYPE_CODE_UNDEF;
  std::optional<std::string> expout_completion_name;
  type_stack types;
  /// The buffer of `copy_name`.
  std::string name_buffer;
};
parser_state &pstate();

/// The "expression" and "parser" debug settings.
unsigned &expressiondebug();
bool &parser_debug();
/// The generated parsers' trace: all of it goes to the error stream, with a word first when another was asked for.
void parser_fprintf(std::FILE *stream, std::string_view text);
/// The stream buffer behind a generated parser's trace stream: everything written goes to `parser_fprintf`.
class parser_trace_buffer final : public std::streambuf {
protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char *text, std::streamsize count) override;
};
/// Runs `body(context, parser)` with a `Context` made of `ps` afresh for this parse and a `Parser` that reads it. The
/// parser is kept from one parse to the next, with the context beside it made again in place each time, so that the
/// parser's stack is made once and not for each expression (it starts with room for 200 states). What a parse that
/// failed left on the stack goes when the next one begins. A parse begun while another is under way gets a parser and
/// a context of its own.
template <class Parser, class Context, class Body> int run_kept_parser(parser_state &ps, Body &&body) {
  struct kept {
    explicit kept(parser_state &state) : context(state), parser(context) {}
    Context context;
    Parser parser;
    bool busy = false;
  };
  // Never destroyed: it lives as long as the program, as the parser state does.
  static kept &slot = *new kept(ps);
  if (slot.busy) {
    Context context(ps);
    Parser parser(context);
    return body(context, parser);
  }
  struct in_use {
    bool &busy;
    explicit in_use(bool &flag) : busy(flag) { busy = true; }
    ~in_use() { busy = false; }
  } hold(slot.busy);
  std::destroy_at(&slot.context);
  std::construct_at(&slot.context, ps);
  return body(slot.context, slot.parser);
}

/// The syntax error of the parsers that report one the same way: "A MESSAGE in expression, near `TEXT'.", the text
/// from the start of the token just read.
[[noreturn]] void parse_error_near(parser_state &ps, const char *message);
/// A lexer's step over the opening or closing parenthesis or bracket, or the comma, C at the text pointer: false,
/// and nothing read, when it ends the expression (a closer with none open, a comma where commas end it); otherwise
/// the depth of nesting follows it and the text pointer moves past it.
bool lex_paren_or_comma(parser_state &ps, char c);

void initialize_expout(int capacity, const class language_defn *language, veskarch *arch);
void reallocate_expout();
void write_exp_elt_opcode(exp_opcode opcode);
void write_exp_elt_sym(struct symbol *sym);
void write_exp_elt_block(const struct block *b);
void write_exp_elt_objfile(objfile *owner);
void write_exp_elt_longcst(int64_t number);
void write_exp_elt_dblcst(long double number);
void write_exp_elt_decfloatcst(const uint8_t bytes[16]);
void write_exp_elt_type(struct type *t);
void write_exp_elt_intern(internalvar *variable);
/// A text run: its length, the bytes and a zero byte packed 16 to an element, the length again.
void write_exp_string(std::string_view text);
/// The vector form of `OP_STRING`, both opcodes included.
void write_exp_string_vector(int kind, std::span<const typed_stoken> pieces);
void write_exp_bitstring(std::span<const uint8_t> bits, int count);
void write_exp_msymbol(const bound_minimal_symbol &msymbol);
/// `OP_VAR_VALUE` of SYM in block B (null for the symbol's own).
void write_var_value(const struct block *b, struct symbol *sym);
/// A name without a symbol: its minimal symbol, or the error that says why there is none.
void write_minimal_symbol_or_fail(std::string_view name);
/// The innermost block of the frame-dependent symbols seen so far becomes the block of the last symbol looked up
/// when it lies within it (or none was kept yet).
void update_innermost_block(parser_state &ps);
/// A token that begins with a dollar sign: a history reference, a register, a convenience variable or a symbol.
void write_dollar_variable(std::string_view text);

void start_arglist();
int end_arglist();
void mark_struct_expression();
void mark_completion_tag(type_code tag, std::string_view text);
/// A zero-terminated copy, valid until the next call.
const char *copy_name(std::string_view text);
/// The position just after the '>' matching the '<' at `text`, or null when the text there is no template argument
/// list.
const char *find_template_name_end(const char *text);

/// A host long double read as "%Lg" from the text, and the position after it within the text.
std::optional<std::pair<long double, size_t>> parse_float(std::string_view text);
/// A C floating literal: its value and type by suffix (none double, f float, l long double).
std::optional<std::pair<long double, struct type *>> parse_c_float(veskarch *arch, std::string_view text);

/// Element counts of the postfix subexpression that ends at `end`.
int length_of_subexp(const expression &exp, int end);
/// Reorders a postfix expression into prefix order; the prefix index of the marked member access, or -1.
int prefixify_expression(expression &exp);

/// As `parse_exp_1`, also handing out the prefix index of the member access marked for completion.
expression_up parse_exp_in_context(const char **text, CORE_ADDR pc, const struct block *block, bool comma,
                                   bool void_context, int *subexp);

/// The type whose members are being completed and the partial member name; or, for a tag, no type and the tag kind
/// and the partial name.
struct completion_parse {
  struct type *type = nullptr;
  std::string name;
  type_code tag = TYPE_CODE_UNDEF;
};
completion_parse parse_expression_for_completion(std::string_view text);

void _initialize_parse();

} // namespace vesk
