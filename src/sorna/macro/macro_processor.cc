/*
 * Turns macro calls and repetitions into text that the assembly reads next. Directives with a body
 * have `buffer_and_nest` collect it; `define_macro` then stores it under a lower-case name, while
 * `s_rept` and `expand_irp` expand it at once. `try_macro` looks up a statement's first word among
 * the stored macros and expands the match with its arguments. The finished text goes to
 * `include_text` in one piece, so calls within it are met when that text is read.
 */
#include "sorna/macro/macro_processor.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/macro/argument_reader.h"
#include "sorna/macro/body_collector.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

std::vector<std::string> list_values(argument_reader &operands) {
  std::vector<std::string> values;
  for (; !operands.in().at_end(); operands.skip_comma()) values.push_back(operands.get_any_string());
  return values;
}

// Outside quotes, blanks between characters are skipped; within them they count, so `"a b"` gives
// `a`, a blank and `b`. An opening quote is dropped. A later quote with nothing but blanks behind
// it ends the list; otherwise it switches quoting and is itself a value.
std::vector<std::string> list_characters(argument_reader &operands) {
  std::vector<std::string> values;
  cursor &in = operands.in();
  for (bool is_quoted = in.accept('"'); !in.at_end();) {
    const char c = in.take();
    if (c == '"') {
      if (ascii::skip_space(in.rest()).empty()) break;
      is_quoted = !is_quoted;
    }
    values.emplace_back(1, c);
    if (!is_quoted) operands.skip_white();
  }
  return values;
}

void s_rept(assembly &as, int) {
  const int64_t count = std::max<int64_t>(get_absolute_expression(as), 0);
  const auto body = buffer_and_nest(as, body_kind::repetition);
  if (!body) return as_bad(as, "%s without %s", "REPT", "ENDR");
  if (body->empty()) return;
  // Dividing the limit avoids a product that could overflow. The empty body, which would divide by
  // zero, has already returned.
  if (static_cast<uint64_t>(count) > max_expansion_size / body->size()) as_fatal(as, "string buffer overflow");

  std::string copies;
  copies.reserve(count * body->size());
  for (int64_t copy = 0; copy < count; ++copy) copies += *body;
  as.input.include_text(copies, true);
}

void s_mexit(assembly &as, int) {
  if (as.input.macro_nest() == 0) return as_warn(as, "ignoring macro exit outside a macro definition.");
  // The conditionals begun in this text are dropped before it is left, because their `.endif`
  // lines will not be read.
  as.conditionals->cond_exit_macro(as.input.macro_nest());
  as.input.leave_text();
}

void s_purgem(assembly &as, int) {
  as.in.skip_blank();
  if (!as.in.at_end_of_statement()) {
    do as.macros->delete_macro(as.in.take_name());
    while (accept_comma(as.in));
  }
  demand_empty_rest_of_line(as);
}

void s_bad_end(assembly &as, int letter) {
  as_warn(as, ".end%c encountered without preceding %s", letter, letter == 'm' ? ".macro" : ".rept, .irp, or .irpc");
  demand_empty_rest_of_line(as);
}

void s_altmacro(assembly &as, int on) {
  demand_empty_rest_of_line(as);
  as.macros->macro_set_alternate(on != 0);
}

void s_macro(assembly &as, int) { as.macros->define_macro(); }
void s_irp(assembly &as, int by_character) { as.macros->expand_irp(by_character != 0); }

constexpr pseudo_op directives[] = {
    {"macro", s_macro},
    {"endm", s_bad_end, 'm'},
    {"endr", s_bad_end, 'r'},
    {"exitm", s_mexit},
    {"mexit", s_mexit},
    {"purgem", s_purgem},
    {"irp", s_irp, false},
    {"irep", s_irp, false},
    {"irpc", s_irp, true},
    {"irepc", s_irp, true},
    {"rept", s_rept},
    {"rep", s_rept},
    {"altmacro", s_altmacro, true},
    {"noaltmacro", s_altmacro, false},
};

} // namespace

pseudo_table macro_directives() { return directives; }

void macro_processor::macro_init() { alternate_ = as_.options.flag_macro_alternate; }

macro_syntax macro_processor::syntax() const { return {alternate_, as_.options.flag_mri}; }

void macro_processor::define_macro() {
  symbol *const label = as_.line_label;
  macro_entry macro{.where = as_.input.as_where()};
  const std::string heading(find_end_of_line(as_));
  // The body is collected before the heading is judged: a macro with a bad heading must not have
  // its lines assembled as ordinary statements.
  auto body = buffer_and_nest(as_, body_kind::macro);

  std::string error = read_heading(macro, heading, label);
  if (error.empty() && !body) error = format("unexpected end of file in macro `%s' definition", macro.name);
  macro.name = ascii::to_lower(macro.name);
  if (error.empty() && macros_.contains(macro.name)) error = format("Macro `%s' was already defined", macro.name);
  if (!error.empty()) return as_bad_where(as_, macro.where, "%s", error);

  if (label != nullptr) label->place(as_.sections.absolute_section, as_.symbols.fixed_value());
  if (macro.name.starts_with('.') && as_.directives->find(std::string_view(macro.name).substr(1)))
    as_warn_where(as_, macro.where, "attempt to redefine pseudo-op `%s' ignored", macro.name);
  macro.body = std::move(*body);
  // The key is a copy, made before `emplace` moves the macro and its name away.
  macros_.emplace(std::string(macro.name), std::move(macro));
  macro_defined_ = true;
}

/// Reads the name, unless a label gives it, and the parameters. Gives what is wrong with them, if anything is.
std::string macro_processor::read_heading(macro_entry &macro, std::string_view heading, const symbol *label) {
  argument_reader reader(as_, syntax(), heading);
  cursor &in = reader.in();
  reader.skip_white();
  // Two forms are read: `name .macro (a,b)`, where a label gives the name and parentheses may
  // enclose the parameters, and `.macro name a,b`, where a comma may follow the name.
  macro.name = label != nullptr ? label->name : in.take_name();
  if (macro.name.empty()) return "Missing macro name";

  const bool is_parenthesised = label != nullptr && in.accept('(');
  if (label == nullptr) reader.skip_comma();
  reader.do_formals(macro);
  if (is_parenthesised && !in.accept(')'))
    return format("missing `)' after formals in macro definition `%s'", macro.name);
  reader.skip_white();
  return in.at_end() ? "" : format("Bad parameter list for macro `%s'", macro.name);
}

void macro_processor::delete_macro(std::string_view name) {
  const std::string folded = ascii::to_lower(name);
  if (macros_.erase(folded) == 0) as_warn(as_, "Attempt to purge non-existant macro `%s'", folded);
}

bool macro_processor::try_macro(std::string_view statement) {
  argument_reader reader(as_, syntax(), statement.substr(0, statement.find('\r')));
  cursor &in = reader.in();
  const std::string_view word = in.take_name();
  auto found = macros_.find(ascii::to_lower(word));
  // In MRI mode a dot within the word may begin a qualifier.
  if (const size_t dot = word.find('.', 1); found == macros_.end() && syntax().mri && dot != word.npos) {
    found = macros_.find(ascii::to_lower(word.substr(0, dot)));
    // For a call `fill.b` of a macro `fill`, the whole word is sought first, then the part before
    // the dot. The cursor goes back to the dot so that `read_arguments` can take the qualifier.
    in.seek(word.data() + dot);
  }
  if (found == macros_.end()) return false;

  // If the arguments cannot be read, nothing is expanded, but the answer stays true, as the
  // statement did name a macro.
  if (const auto arguments = reader.read_arguments(found->second)) {
    std::string expansion;
    body_expander(as_, syntax(), counters_, found->second, *arguments).macro_expand_body(expansion);
    // Advanced after the expansion, so that the body is expanded with one number throughout and
    // the next call gets another.
    ++counters_.macro_number;
    as_.input.include_text(expansion, true);
  }
  return true;
}

void macro_processor::expand_irp(bool by_character) {
  // The loop is treated as a nameless macro with one parameter, and each value becomes the
  // argument of one expansion: `.irp r,1,2` writes the body twice, first with 1 and then with 2.
  macro_entry iteration{.where = as_.input.as_where()};
  const std::string operand_text(find_end_of_line(as_));
  auto body = buffer_and_nest(as_, body_kind::repetition);
  if (!body) return as_bad_where(as_, iteration.where, "unexpected end of file in irp or irpc");
  iteration.body = std::move(*body);

  argument_reader operands(as_, syntax(), operand_text);
  operands.skip_white();
  const std::string_view name = operands.in().take_name();
  if (name.empty()) return as_bad_where(as_, iteration.where, "missing model parameter");
  iteration.formals.push_back({std::string(name)});
  iteration.formal_indexes.emplace(name, 0);

  operands.skip_comma();
  std::vector<std::string> values = by_character ? list_characters(operands) : list_values(operands);
  // An empty list still gives one expansion, with the parameter empty.
  if (values.empty()) values.emplace_back();
  std::string expansion;
  for (std::string &value : values)
    body_expander(as_, syntax(), counters_, iteration, {{std::move(value)}}).macro_expand_body(expansion);
  as_.input.include_text(expansion, true);
}

} // namespace sorna
