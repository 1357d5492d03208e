/*
 * Turns the text of an expression into the element array that evaluation walks. The language's
 * parser appends operators in postfix order through the writers here, and the finished array is
 * then rewritten in prefix order and handed to the caller. Operators that carry data have their
 * opcode at both ends of their block, so that the block can be read backwards in the first form
 * and forwards in the second. Writers, lexer helpers, argument counts and completion marks share
 * one parser state, which parse_exp_in_context resets before each parse. Completion runs the same
 * parse, keeps what was built before an error, and evaluates the marked operand for its type.
 */
#include "vesk/values/parse.h"

#include "vesk/values/value_services.h"

#include "orx/core/section.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/overlays.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/internalvar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

struct parse_settings {
  unsigned expressiondebug = 0;
  bool parser_debug = false;
  parse_context_services default_services;
  // Points at this object's own member until set_parse_services replaces it, so a copy of the
  // structure would still refer to the original.
  parse_context_services *services = &default_services;
};

parse_settings &settings() {
  static parse_settings s;
  return s;
}

// Needs an expression in the parser state: initialize_expout must have run, and
// parse_exp_in_context must not yet have moved the result out.
std::vector<exp_element> &elts() { return pstate().expout->elts; }

/// Room for `count` more elements, grown as the composite writers grow it.
void reserve_for(size_t count) {
  auto &e = elts();
  // With capacity 10, 8 elements present and 3 more wanted, 11 reaches the limit and the new
  // capacity is the larger of 20 and 21.
  if (e.size() + count >= e.capacity()) e.reserve(std::max(2 * e.capacity(), e.size() + count + 10));
}

// `element` must not refer into the array itself, because `reserve` may move the elements before
// the copy is made.
void write_exp_elt(const exp_element &element) {
  auto &e = elts();
  if (e.size() == e.capacity()) e.reserve(2 * e.capacity());
  e.push_back(element);
}

// Clears the whole element, so bytes not covered by the one member a writer sets are zero and not
// leftovers.
exp_element zeroed() {
  exp_element element;
  std::memset(&element, 0, sizeof element);
  return element;
}

/// Appends the bytes packed 16 to an element, the rest of the last element zero.
void write_bytes(std::string_view bytes, size_t element_count) {
  auto &e = elts();
  const size_t start = e.size();
  // `element_count` must be large enough for the bytes; the copy below does not check. With `abc`
  // and one element, three bytes are text and the other thirteen stay zero, which also ends the
  // string.
  e.resize(start + element_count, zeroed());
  if (!bytes.empty()) std::memcpy(&e[start], bytes.data(), bytes.size());
}

/// "$" then only decimal digits, or "$$" then only digits: the history index, relative for "$$".
std::optional<int64_t> history_index(std::string_view text) {
  size_t digits_start = 1;
  bool negate = false;
  if (text.size() >= 2 && text[1] == '$') {
    negate = true;
    digits_start = 2;
  }
  std::string_view digits = text.substr(digits_start);
  if (digits.empty()) return negate ? -1 : 0;
  // Wider than the limit on purpose: the step before the clamp can reach INT32_MAX * 10 + 9, which
  // would overflow 32 bits.
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // More digits than any history can have: the entry is as far out of reach as the largest number says.
    n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
  }
  return negate ? -n : n;
}

} // namespace

int parse_context_services::user_reg_map_name_to_regnum(veskarch *arch, std::string_view name) const {
  return frame_services().user_reg_map_name_to_regnum(arch, name);
}

parse_context_services &parse_services() { return *settings().services; }

// Finds the block on first use and remembers it, so a parse that does not need the source position
// does not pay for it. `pending_` is cleared before the lookup, so a lookup that fails with an
// error is not tried again.
expression_block::operator const struct block *() const {
  if (pending_) {
    pending_ = false;
    block_ = parse_services().current_source_static_block();
  }
  return block_;
}
// Stores the address without taking ownership: the services must live for as long as they are
// installed.
void set_parse_services(parse_context_services &services) { settings().services = &services; }

// There is one state for the whole program, so two parses cannot be under way at once without
// overwriting each other's position and counts.
parser_state &pstate() {
  static parser_state state;
  return state;
}

unsigned &expressiondebug() { return settings().expressiondebug; }
bool &parser_debug() { return settings().parser_debug; }

// Discards an expression still held from before. The architecture is stored in the new one because
// write_dollar_variable reads it from there to recognise register names.
void initialize_expout(int capacity, const language_defn *language, veskarch *arch) {
  auto &ps = pstate();
  ps.expout = std::make_unique<expression>();
  ps.expout->language_defn = language;
  ps.expout->veskarch = arch;
  ps.expout->elts.reserve(size_t(std::max(capacity, 1)));
}

void reallocate_expout() { elts().shrink_to_fit(); }

// This and the single-value writers that follow append exactly one element per call. Block lengths
// are counted on that basis, so an operator's writers must be called in the order its reader
// expects.
void write_exp_elt_opcode(exp_opcode opcode) {
  exp_element e = zeroed();
  e.opcode = opcode;
  write_exp_elt(e);
}

void write_exp_elt_sym(struct symbol *sym) {
  exp_element e = zeroed();
  e.symbol = sym;
  write_exp_elt(e);
}

void write_exp_elt_block(const struct block *b) {
  exp_element e = zeroed();
  e.block = b;
  write_exp_elt(e);
}

void write_exp_elt_objfile(objfile *owner) {
  exp_element e = zeroed();
  e.objfile = owner;
  write_exp_elt(e);
}

void write_exp_elt_longcst(int64_t number) {
  exp_element e = zeroed();
  e.longconst = number;
  write_exp_elt(e);
}

void write_exp_elt_dblcst(long double number) {
  exp_element e = zeroed();
  e.doubleconst = number;
  write_exp_elt(e);
}

// The array bound in the parameter is not enforced; 16 readable bytes are required.
void write_exp_elt_decfloatcst(const uint8_t bytes[16]) {
  exp_element e = zeroed();
  std::memcpy(e.decfloatconst, bytes, 16);
  write_exp_elt(e);
}

void write_exp_elt_type(struct type *t) {
  exp_element e = zeroed();
  e.type = t;
  write_exp_elt(e);
}

void write_exp_elt_intern(internalvar *variable) {
  exp_element e = zeroed();
  e.internalvar = variable;
  write_exp_elt(e);
}

void write_exp_string(std::string_view text) {
  // One byte is added for the terminating zero, so a text of 16 characters needs 17 bytes and two
  // elements. With the length before and after it that makes four, and the length can be read from
  // either end.
  const size_t length = text.size(), count = size_t(bytes_to_exp_elem(int64_t(length) + 1));
  reserve_for(2 + count);
  write_exp_elt_longcst(int64_t(length));
  write_bytes(text, count);
  write_exp_elt_longcst(int64_t(length));
}

void write_exp_string_vector(int kind, std::span<const typed_stoken> pieces) {
  int64_t s = 0;
  for (const typed_stoken &piece : pieces) s += 1 + bytes_to_exp_elem(int64_t(piece.text.size()));
  // `s` counts the elements of the pieces, one for each length plus its bytes. `l` is chosen so
  // that a reader treating it as a plain string length finds the right size: for `ab` and `c`, `s`
  // is 4 and `l` is 79, and 80 bytes are five elements, the kind and the four of the pieces. The
  // whole block takes nine.
  const int64_t l = 16 * s + 15;
  reserve_for(size_t(5 + s));
  write_exp_elt_opcode(OP_STRING);
  write_exp_elt_longcst(l);
  write_exp_elt_longcst(kind);
  for (const typed_stoken &piece : pieces) {
    write_exp_elt_longcst(int64_t(piece.text.size()));
    write_bytes(piece.text, size_t(bytes_to_exp_elem(int64_t(piece.text.size()))));
  }
  write_exp_elt_longcst(l);
  write_exp_elt_opcode(OP_STRING);
}

void write_exp_bitstring(std::span<const uint8_t> bits, int count) {
  // `count` is in bits: 10 bits take two bytes and one element. If `bits` is shorter than that,
  // only what it holds is copied and the rest stays zero.
  const size_t bytes = size_t(count + 7) / 8, elements = size_t(bytes_to_exp_elem(int64_t(bytes)));
  reserve_for(2 + elements);
  write_exp_elt_longcst(count);
  write_bytes({reinterpret_cast<const char *>(bits.data()), std::min(bytes, bits.size())}, elements);
  write_exp_elt_longcst(count);
}

// A minimal symbol has an address but no debug type. It is written as an address constant with an
// operator on top that reads memory there as a stand-by type chosen from the symbol's kind.
void write_exp_msymbol(const bound_minimal_symbol &msymbol) {
  objfile *owner = msymbol.objfile;
  const minimal_symbol &msym = *msymbol.minsym;
  CORE_ADDR address = msym.address();
  obj_section *section = nullptr;
  // An index that is negative or beyond the table leaves `section` null, which the thread-local
  // test below has to allow for.
  if (msym.ginfo.section >= 0 && size_t(msym.ginfo.section) < owner->sections.size())
    section = &owner->sections[size_t(msym.ginfo.section)];
  // SPARC has no function descriptors, so the address is the function's own.
  if (overlays().overlay_debugging != ovly_off) address = symbol_overlayed_address(address, section);

  const objfile_type &types = get_objfile_type(owner);
  write_exp_elt_opcode(OP_LONG);
  write_exp_elt_type(types.builtin_core_addr);
  write_exp_elt_longcst(int64_t(address));
  write_exp_elt_opcode(OP_LONG);

  if (section != nullptr && section->the_orx_section != nullptr &&
      (section->the_orx_section->flags & SEC_THREAD_LOCAL)) {
    // The value of a thread-local symbol is an offset into its module's thread storage, not an
    // address. The object file is therefore written along with the type, which makes this block
    // one element longer than that of the ordinary case.
    write_exp_elt_opcode(UNOP_MEMVAL_TLS);
    write_exp_elt_objfile(owner);
    write_exp_elt_type(types.nodebug_tls_symbol);
    write_exp_elt_opcode(UNOP_MEMVAL_TLS);
    return;
  }
  struct type *t;
  switch (msym.type) {
  case mst_text:
  case mst_file_text:
  case mst_solib_trampoline: t = types.nodebug_text_symbol; break;
  case mst_text_gnu_ifunc: t = types.nodebug_text_gnu_ifunc_symbol; break;
  case mst_data:
  case mst_file_data:
  case mst_bss:
  case mst_file_bss: t = types.nodebug_data_symbol; break;
  case mst_slot_got_plt: t = types.nodebug_got_plt_symbol; break;
  default: t = types.nodebug_unknown_symbol; break;
  }
  write_exp_elt_opcode(UNOP_MEMVAL);
  write_exp_elt_type(t);
  write_exp_elt_opcode(UNOP_MEMVAL);
}

void write_var_value(const struct block *b, struct symbol *sym) {
  // When another symbol is meant, the block that came with the first one no longer applies and is
  // dropped.
  if (symbol *meant = function_meant(sym); meant != sym) {
    sym = meant;
    b = nullptr;
  }
  write_exp_elt_opcode(OP_VAR_VALUE);
  write_exp_elt_block(b);
  write_exp_elt_sym(sym);
  write_exp_elt_opcode(OP_VAR_VALUE);
}

void write_minimal_symbol_or_fail(std::string_view name) {
  const std::string copy(name);
  if (const bound_minimal_symbol msymbol = lookup_bound_minimal_symbol(copy)) {
    write_exp_msymbol(msymbol);
    return;
  }
  // With no symbols loaded, the missing table is reported rather than the name, as that is what
  // the user has to put right.
  if (!have_full_symbols() && !have_partial_symbols()) error("No symbol table is loaded.  Use the \"file\" command.");
  error("No symbol \"%s\" in current context.", copy);
}

// Keeps the most deeply nested block among those of the symbols used so far; a block not contained
// in the present one changes nothing. `block_found` reports on a symbol lookup, so this has to be
// called before another lookup is made.
void update_innermost_block(parser_state &ps) {
  const struct block *found = block_found();
  if (ps.innermost_block == nullptr || contained_in(found, ps.innermost_block)) ps.innermost_block = found;
}

// The order of the tests decides what a name means: history entry, register, existing convenience
// variable, program symbol, minimal symbol, and at last a convenience variable not met before.
// `$1` is therefore history. `text` includes the dollar sign.
void write_dollar_variable(std::string_view text) {
  if (const std::optional<int64_t> index = history_index(text)) {
    write_exp_elt_opcode(OP_LAST);
    write_exp_elt_longcst(*index);
    write_exp_elt_opcode(OP_LAST);
    return;
  }
  const std::string_view name = text.substr(1);
  if (parse_services().user_reg_map_name_to_regnum(pstate().expout->veskarch, name) >= 0) {
    write_exp_elt_opcode(OP_REGISTER);
    write_exp_string(name);
    write_exp_elt_opcode(OP_REGISTER);
    return;
  }
  // Comes before the symbol lookups, so a convenience variable already in use hides a program
  // symbol spelled with the same dollar name. Registers and variables are looked up without the
  // dollar, symbols with it.
  if (internalvar *existing = lookup_only_internalvar(name)) {
    write_exp_elt_opcode(OP_INTERNALVAR);
    write_exp_elt_intern(existing);
    write_exp_elt_opcode(OP_INTERNALVAR);
    return;
  }
  // Names that begin with a dollar sign may also be symbols of the program, from assembly above all.
  if (symbol *sym = lookup_symbol(text, nullptr, VAR_DOMAIN, nullptr)) {
    write_exp_elt_opcode(OP_VAR_VALUE);
    write_exp_elt_block(block_found());
    write_exp_elt_sym(sym);
    write_exp_elt_opcode(OP_VAR_VALUE);
    return;
  }
  if (const bound_minimal_symbol msymbol = lookup_bound_minimal_symbol(text)) {
    write_exp_msymbol(msymbol);
    return;
  }
  // Nothing else claimed the name. Unlike `lookup_only_internalvar`, whose null was handled above,
  // this lookup must supply a variable.
  write_exp_elt_opcode(OP_INTERNALVAR);
  write_exp_elt_intern(lookup_internalvar(name));
  write_exp_elt_opcode(OP_INTERNALVAR);
}

// Saves the count of the enclosing call. In `f(a, g(b, c))` the list of `g` starts from 0 while
// the count for `f` waits on the chain; end_arglist then gives 2 for `g` and goes on with `f`.
void start_arglist() {
  auto &ps = pstate();
  ps.funcall_chain.push_back(ps.arglist_len);
  ps.arglist_len = 0;
}

// Must be paired with an earlier start_arglist, since taking the back of an empty chain is
// undefined.
int end_arglist() {
  auto &ps = pstate();
  const int count = ps.arglist_len;
  ps.arglist_len = ps.funcall_chain.back();
  ps.funcall_chain.pop_back();
  return count;
}

void mark_struct_expression() {
  auto &ps = pstate();
  vesk_assert_as(ps.parse_completion && ps.expout_tag_completion_type == TYPE_CODE_UNDEF, __func__,
                 "parse_completion && expout_tag_completion_type == TYPE_CODE_UNDEF");
  // Records the index at which the next operator block will start, so this must be called just
  // before the member access is written. prefixify_subexp compares block starts with it, and a
  // mark made at another moment would match nothing or the wrong operator. A later mark replaces
  // an earlier one.
  ps.expout_last_struct = int(elts().size());
}

void mark_completion_tag(type_code tag, std::string_view text) {
  auto &ps = pstate();
  // A parse completes either a tag or a member, not both, and a tag is marked at most once.
  // parse_exp_in_context clears these fields, so the conditions hold anew for the next parse.
  vesk_assert_as(ps.parse_completion && ps.expout_tag_completion_type == TYPE_CODE_UNDEF &&
                     !ps.expout_completion_name && ps.expout_last_struct == -1,
                 __func__,
                 "parse_completion && expout_tag_completion_type == TYPE_CODE_UNDEF && expout_completion_name == NULL "
                 "&& expout_last_struct == -1");
  vesk_assert_as(
      tag == TYPE_CODE_UNION || tag == TYPE_CODE_STRUCT || tag == TYPE_CODE_ENUM, __func__,
      "tag == TYPE_CODE_UNION || tag == TYPE_CODE_STRUCT || tag == TYPE_CODE_CLASS || tag == TYPE_CODE_ENUM");
  ps.expout_tag_completion_type = tag;
  ps.expout_completion_name = std::string(text);
}

// The stream is just checked, not written to: the text goes to the debugger's own error stream
// whatever is passed, with a notice in front if it was not `stderr`.
void parser_fprintf(std::FILE *stream, std::string_view text) {
  ui_file &errors = *vesk_stderr();
  if (stream != stderr) errors.puts(" Unknown FILE used.\n");
  errors.puts(text);
}

int parser_trace_buffer::overflow(int c) {
  if (c != traits_type::eof()) {
    const char ch = char(c);
    parser_fprintf(stderr, std::string_view(&ch, 1));
  }
  return c;
}

// Sends a whole run of text in one call instead of a character at a time, and returns the full
// count so that the stream takes it as written.
std::streamsize parser_trace_buffer::xsputn(const char *text, std::streamsize count) {
  parser_fprintf(stderr, std::string_view(text, size_t(count)));
  return count;
}

// False means the character ends the expression; it is then left unread and the state unchanged.
// With `comma_terminates`, the comma in `a, b` stops the parse, while the one in `f(a, b)` is at
// depth 1 and is consumed. Parentheses and brackets share one depth, so matching their kinds is
// left to the grammar.
bool lex_paren_or_comma(parser_state &ps, char c) {
  switch (c) {
  case '(':
  case '[': ++ps.paren_depth; break;
  case ')':
  case ']':
    if (ps.paren_depth == 0) return false;
    --ps.paren_depth;
    break;
  case ',':
    if (ps.comma_terminates && ps.paren_depth == 0) return false;
    break;
  default: internal_error(__FILE__, __LINE__, "lex_paren_or_comma: unexpected character '%c'", c);
  }
  ++ps.lexptr;
  return true;
}

void parse_error_near(parser_state &ps, const char *message) {
  // Steps back to the start of the last token, so that the message shows the text that caused the
  // error and not what follows it.
  if (ps.prev_lexptr != nullptr) ps.lexptr = ps.prev_lexptr;
  error("A %s in expression, near `%s'.", message != nullptr ? message : "error", ps.lexptr);
}

// The pointer refers to a single shared buffer and is good only until the next call.
const char *copy_name(std::string_view text) {
  std::string &buffer = pstate().name_buffer;
  buffer.assign(text);
  return buffer.c_str();
}

// `p` must point at the opening `<`. The result is the position just past the matching `>`, or
// null when the text does not look like a template name. The terminating zero falls into the
// default case and gives null, which ends the loop on unclosed input.
const char *find_template_name_end(const char *p) {
  int depth = 1, colons = 0;
  bool just_seen_right = false;
  for (++p;; ++p) {
    switch (*p) {
    case '\'':
    case '"':
    case '{':
    case '}': return nullptr;
    case ':':
      // Two colons in a row are a scope operator and a third is refused. The count is cleared by
      // the next ordinary character, so `<a::b>` passes.
      if (colons == 2) return nullptr;
      ++colons;
      just_seen_right = false;
      break;
    case '<':
      if (colons > 0 || just_seen_right) return nullptr;
      ++depth;
      just_seen_right = false;
      colons = 0;
      break;
    case '>':
      // Two closing brackets with nothing between them are refused: `<a<b> >` ends past its last
      // character, whereas `<a<b>>` gives null. The same holds for a bracket straight after a
      // colon.
      if (colons > 0 || just_seen_right) return nullptr;
      if (depth == 1) return p + 1;
      --depth;
      just_seen_right = true;
      colons = 0;
      break;
    case ' ':
    case '\t':
    case '\n':
      colons = 0;
      just_seen_right = false;
      break;
    default:
      if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_' ||
            *p == ',' || *p == '&' || *p == '*' || *p == '(' || *p == ')' || *p == '[' || *p == ']'))
        return nullptr;
      colons = 0;
      just_seen_right = false;
      break;
    }
  }
}

std::optional<std::pair<long double, size_t>> parse_float(std::string_view text) {
  // strtold stops before an exponent without digits ("1e", "1e+"), which then counts as a suffix that no type
  // has; a scan with "%Lg" would take the letters and give 1.
  const std::string copy(text);
  char *end = nullptr;
  const long double value = std::strtold(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  return std::pair{value, size_t(end - copy.c_str())};
}

// `1.5` is a double, `1.5f` a float and `1.5L` a long double. A remainder of more than one
// character, or another letter, makes the whole text no number.
std::optional<std::pair<long double, struct type *>> parse_c_float(veskarch *arch, std::string_view text) {
  const auto number = parse_float(text);
  if (!number) return std::nullopt;
  const std::string_view suffix = text.substr(number->second);
  const builtin_type &types = get_builtin_type(arch);
  if (suffix.empty()) return std::pair{number->first, types.builtin_double};
  if (suffix.size() != 1) return std::nullopt;
  if (suffix[0] == 'f' || suffix[0] == 'F') return std::pair{number->first, types.builtin_float};
  if (suffix[0] == 'l' || suffix[0] == 'L') return std::pair{number->first, types.builtin_long_double};
  return std::nullopt;
}

int length_of_subexp(const expression &exp, int end) {
  if (end < 1) error("?error in length_of_subexp");
  const exp_descriptor &descriptor = exp.language_defn->la_exp_desc();
  // Backwards from the end, each operator's block is passed and its operands become subexpressions still to be
  // passed, until none is left.
  int position = end;
  // Take two constants of four elements under a one-element operator with two operands, ending at
  // 9. The operator leaves position 8 and two pending, the constants leave 4 and one, then 0 and
  // none, so the length is 9.
  for (int pending = 1; pending > 0;) {
    // Reaching the start with operands still pending means the array is malformed.
    if (position < 1) error("?error in length_of_subexp");
    int oplen = 0, args = 0;
    descriptor.operator_length(exp, position, &oplen, &args);
    position -= oplen;
    pending += args - 1;
  }
  return end - position;
}

namespace {

/// The length of the subexpression that ends at each position of the postfix form where an operator's block ends
/// (0 elsewhere), found in one pass over the blocks, so that deep nesting does not measure the same operands again
/// at every level.
std::vector<int> subexp_lengths(const expression &exp) {
  const exp_descriptor &descriptor = exp.language_defn->la_exp_desc();
  struct block {
    int end, oplen, args;
  };
  std::vector<block> blocks;
  // Blocks can only be measured from their end, so they are collected backwards here and processed
  // forwards in the second loop.
  for (int end = exp.nelts(); end > 0;) {
    int oplen = 0, args = 0;
    descriptor.operator_length(exp, end, &oplen, &args);
    // Without this check a block of no length would keep the loop at the same position for ever.
    if (oplen < 1) error("?error in length_of_subexp");
    blocks.push_back({end, oplen, args});
    end -= oplen;
  }
  std::vector<int> lengths(size_t(exp.nelts()) + 1, 0);
  // A stack of the lengths of finished subexpressions. With blocks of 4 and 4 and a one-element
  // operator taking both, it holds 4 and 4, then the single entry 9; `lengths` has 4 at positions
  // 4 and 8, and 9 at position 9.
  std::vector<int> operands;
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
    if (operands.size() < size_t(b->args)) error("?error in length_of_subexp");
    int length = b->oplen;
    for (int i = 0; i < b->args; ++i) {
      length += operands.back();
      operands.pop_back();
    }
    operands.push_back(length);
    lengths[size_t(b->end)] = length;
  }
  return lengths;
}

/// Copies the postfix subexpression of `in` that ends at `inend` into `out` at `outbeg` in prefix order; the prefix
/// index of the marked member access when it is inside, else -1.
int prefixify_subexp(const expression &in, const std::vector<int> &lengths, expression &out, int inend, int outbeg,
                     int last_struct) {
  // The recursion goes as deep as the expression is nested, so the room is checked on entry at
  // each level.
  check_expression_stack_room();
  int oplen = 0, args = 0;
  in.language_defn->la_exp_desc().operator_length(in, inend, &oplen, &args);
  int result = -1;
  const int own_start = inend - oplen;
  // `last_struct` is a postfix index and `outbeg` the place the same block takes in prefix order.
  // This is where the one is translated into the other.
  if (own_start == last_struct) result = outbeg;
  // A block is moved as a unit; the elements within it keep their order.
  std::memcpy(&out.elts[size_t(outbeg)], &in.elts[size_t(own_start)], size_t(oplen) * sizeof(exp_element));
  outbeg += oplen;
  // The subexpressions end, from the last to the first, at these positions of the postfix copy.
  std::vector<int> ends(static_cast<size_t>(args));
  int position = own_start;
  // Lengths are known by where a subexpression ends, so the operands have to be located from last
  // to first, though they are copied from first to last.
  for (int i = args - 1; i >= 0; --i) {
    ends[size_t(i)] = position;
    if (position < 1 || lengths[size_t(position)] == 0) error("?error in length_of_subexp");
    position -= lengths[size_t(position)];
  }
  for (int i = 0; i < args; ++i) {
    const int end = ends[size_t(i)];
    const int found = prefixify_subexp(in, lengths, out, end, outbeg, last_struct);
    // Once the marked access has been found, the operands after it are not copied, and that part
    // of `out` keeps its old contents. The marked subexpression itself is complete, and it is what
    // completion goes on to evaluate.
    if (found != -1) return found;
    outbeg += lengths[size_t(end)];
  }
  return result;
}

} // namespace

int prefixify_expression(expression &exp) {
  // The rewrite needs a copy to read from, because an operator moved to the front would overwrite
  // operands not yet moved. The length stays the same: [a][b][+] becomes [+][a][b].
  const expression copy = exp;
  return prefixify_subexp(copy, subexp_lengths(copy), exp, exp.nelts(), 0, pstate().expout_last_struct);
}

// On success `*stringptr` is moved to the first character not consumed; when an error is thrown it
// keeps its value. `subexp` may be null, and otherwise receives the prefix index of the marked
// member access or -1.
expression_up parse_exp_in_context(const char **stringptr, CORE_ADDR pc, const struct block *block, bool comma,
                                   bool void_context, int *subexp) {
  auto &ps = pstate();
  // The state outlives a parse, and one that ended in an error may have left anything behind. A
  // leftover `paren_depth`, for example, would let an unmatched `)` be consumed instead of ending
  // the expression.
  ps.expout_last_struct = -1;
  ps.prev_lexptr = nullptr;
  ps.lexptr = *stringptr;
  ps.paren_depth = 0;
  ps.types.elements.clear();
  ps.expout_tag_completion_type = TYPE_CODE_UNDEF;
  ps.expout_completion_name.reset();
  ps.comma_terminates = comma;
  if (ps.lexptr == nullptr || *ps.lexptr == '\0') error_no_arg("expression to compute");
  ps.funcall_chain.clear();
  ps.arglist_len = 0;

  ps.expression_context_block = block;
  ps.expression_context_is_listing = false;
  // The scope comes from the block given, else from the selected frame, else from the current
  // source file. A `pc` of 0 counts as not given, and the start of the block is used.
  if (block != nullptr) {
    ps.expression_context_pc = pc != 0 ? pc : block->startaddr;
  } else if (const auto scope = parse_services().selected_frame_scope()) {
    ps.expression_context_block = scope->first;
    ps.expression_context_pc = scope->second;
  } else {
    // The file's start says nothing of the line the user is at, and is not needed.
    ps.expression_context_block.from_current_source();
    ps.expression_context_pc = 0;
    ps.expression_context_is_listing = true;
  }

  const language_defn *language = current_language();
  // In automatic mode an explicit block brings the language of its function with it. A language
  // chosen by the user stays in force, and an unknown one does not replace the current language.
  if (language_mode() == language_mode_auto && block != nullptr) {
    if (const symbol *function = block_linkage_function(block)) {
      const language_defn *found = language_def(function->ginfo.language);
      if (found != nullptr && found->la_language != language_unknown) language = found;
    }
  }

  initialize_expout(10, language, parse_services().current_arch());
  // The chosen language must be the current one through parsing and the steps after it. The
  // restore runs on every way out, including an error.
  scoped_restore restore_language(current_language(), language);
  if (ps.parse_completion) {
    // Completion takes what was parsed before the error.
    try {
      if (language->la_parser(ps) != 0) language->la_error(nullptr);
    } catch (const vesk_exception &) {
    }
  } else {
    // An error passes through untouched; only the half-built expression goes with it.
    struct drop_on_error {
      parser_state &ps;
      bool done = false;
      ~drop_on_error() {
        if (!done) ps.expout.reset();
      }
    } drop{ps};
    if (language->la_parser(ps) != 0) language->la_error(nullptr);
    drop.done = true;
  }

  // The move empties the parser state, so the element writers cannot be used beyond this point.
  // The completion marks stay behind in the state, where prefixify_expression and the completion
  // code read them.
  expression_up exp = std::move(ps.expout);
  if (expressiondebug()) dump_raw_expression(*exp, *vesk_stdlog(), "before conversion to prefix form");
  const int marked = prefixify_expression(*exp);
  if (subexp != nullptr) *subexp = marked;
  // Comes after the conversion, so the language's hook sees the prefix form that the caller will
  // get.
  language->la_post_parser(exp, void_context);
  if (expressiondebug()) dump_prefix_expression(*exp, *vesk_stdlog());
  *stringptr = ps.lexptr;
  return exp;
}

expression_up parse_exp_1(const char **text, CORE_ADDR pc, const struct block *block, bool comma) {
  return parse_exp_in_context(text, pc, block, comma, false, nullptr);
}

expression_up parse_expression(std::string_view text) {
  // The parser reads up to a terminating zero, which the view may not have. `p` points into this
  // copy.
  const std::string copy(text);
  const char *p = copy.c_str();
  expression_up exp = parse_exp_1(&p, 0, nullptr, false);
  // The parser may stop early without an error, for instance at an unmatched `)`, so what remains
  // has to be checked.
  if (*p != '\0') error("Junk after end of expression.");
  return exp;
}

// An empty result means there is nothing to complete, whether because the text failed to parse far
// enough or because no tag or member was marked. Errors in parsing and evaluation are swallowed,
// as completion should not interrupt typing.
completion_parse parse_expression_for_completion(std::string_view text) {
  auto &ps = pstate();
  const std::string copy(text);
  const char *p = copy.c_str();
  expression_up exp;
  int subexp = -1;
  {
    // Confined to the inner scope, so that the flag has its old value again before the result is
    // examined.
    scoped_restore completing(ps.parse_completion, true);
    try {
      exp = parse_exp_in_context(&p, 0, nullptr, false, false, &subexp);
    } catch (const vesk_exception &) {
      return {};
    }
  }
  if (!exp) return {};
  if (ps.expout_tag_completion_type != TYPE_CODE_UNDEF) {
    completion_parse result;
    result.tag = ps.expout_tag_completion_type;
    result.name = std::move(*ps.expout_completion_name);
    ps.expout_completion_name.reset();
    return result;
  }
  if (ps.expout_last_struct == -1 || subexp < 0) return {};
  const exp_opcode op = exp->opcode(subexp);
  if (op != STRUCTOP_STRUCT && op != STRUCTOP_PTR) return {};
  completion_parse result;
  result.name = std::string(exp->text(subexp + 1));
  // Skips the member access block to reach the object in front of the dot or arrow. The block is
  // an opcode, a length, the name, the length and the opcode again: for `ab` the name with its
  // zero fits one element, so the object starts at `subexp` + 5.
  int pos = subexp + 4 + bytes_to_exp_elem(int64_t(result.name.size()) + 1);
  try {
    // Just the type is wanted, so evaluation is asked to avoid side effects: completing after a
    // call must not run it.
    const value_ref_ptr object =
        exp->language_defn->la_exp_desc().evaluate_exp(nullptr, *exp, &pos, EVAL_AVOID_SIDE_EFFECTS);
    result.type = object->type;
  } catch (const vesk_exception &) {
    return {};
  }
  return result;
}

void _initialize_parse() {
  // The commands are bound to the fields of the shared settings, so a change takes effect the next
  // time expressiondebug or parser_debug is read.
  auto &s = settings();
  command_tables &t = tables();
  add_setshow_zuinteger_cmd("expression", class_maintenance, &s.expressiondebug, "Set expression debugging.",
                            "Show expression debugging.",
                            "When non-zero, the internal representation of expressions will be printed.", {},
                            show_sentence("Expression debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  add_setshow_boolean_cmd("parser", class_maintenance, &s.parser_debug, "Set parser debugging.",
                          "Show parser debugging.", "When non-zero, expression parser tracing will be enabled.", {},
                          show_sentence("Parser debugging is %s.\n"), t.setdebuglist, t.showdebuglist);
  pstate().types.elements = {};
}

} // namespace vesk
