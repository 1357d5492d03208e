// The directives from `.if` to `.endif`, and the conditions that they test.
#include "sorna/assembly.h"
#include "sorna/expr/parser.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

/// Reads an expression and compares it with zero.
bool read_condition(assembly &as, int comparison, std::string_view directive) {
  const expression operand = read_expression(as, as.in, expr_evaluate);
  if (!operand.is_constant()) as_bad(as, "non-constant expression in \"%s\" statement", directive);
  const int64_t value = operand.X_add_number;
  switch (comparison) {
  case O_eq: return value == 0;
  case O_lt: return value < 0;
  case O_le: return value <= 0;
  case O_ge: return value >= 0;
  case O_gt: return value > 0;
  default: return value != 0;
  }
}

/// In MRI mode, whatever is left is a comment.
void end_statement(assembly &as) { as.options.flag_mri ? ignore_rest_of_line(as) : demand_empty_rest_of_line(as); }

void s_if(assembly &as, int comparison) {
  const bool is_skipped = as.conditionals->ignoring();
  as.conditionals->open(!is_skipped && read_condition(as, comparison, ".if"));
  is_skipped ? ignore_rest_of_line(as) : end_statement(as);
}

void s_elseif(assembly &as, int comparison) {
  if (!as.conditionals->next_branch()) return ignore_rest_of_line(as);
  as.conditionals->choose(read_condition(as, comparison, ".elseif"));
  demand_empty_rest_of_line(as);
}

void s_else(assembly &as, int) {
  as.conditionals->last_branch();
  end_statement(as);
}

void s_endif(assembly &as, int) {
  as.conditionals->close();
  end_statement(as);
}

// For the remaining tests, `wanted` is the outcome on which the branch is taken.

void s_ifdef(assembly &as, int wanted) {
  as.in.skip_blank();
  if (!as.in.at_name()) return refuse_statement(as, "invalid identifier for \".ifdef\"");
  const symbol *const named = as.symbols.symbol_find(as.in.take_name());
  const bool is_defined = named && (named->is_defined() || named->is_equated()) && !named->section->is_register();
  as.conditionals->open(is_defined == (wanted != 0));
  demand_empty_rest_of_line(as);
}

void s_ifb(assembly &as, int wanted) {
  as.conditionals->open(is_it_end_of_statement(as.in) == (wanted != 0));
  ignore_rest_of_line(as);
}

/// An operand of `.ifc`, with any apostrophes around it.
std::string_view get_mri_string(cursor &in, char terminator) {
  in.skip_blank();
  const char *const start = in.position();
  if (in.peek() != '\'') {
    const std::string_view text = in.take_while([=](char c) { return c != terminator && !is_end_of_line(c); });
    return text.substr(0, text.find_last_not_of(" \t") + 1);
  }
  // A doubled apostrophe reads as the end of one quoted piece and the start of the next.
  while (in.accept('\'')) {
    in.take_while([](char c) { return c != '\'' && !is_end_of_line(c); });
    if (!in.accept('\'')) break;
  }
  const std::string_view text = in.since(start);
  in.skip_blank();
  return text;
}

void s_ifc(assembly &as, int wanted) {
  const std::string_view first = get_mri_string(as.in, ',');
  if (!as.in.accept(',')) as_bad(as, "bad format for ifc or ifnc");
  as.conditionals->open((first == get_mri_string(as.in, line_separator)) == (wanted != 0));
  end_statement(as);
}

void s_ifeqs(assembly &as, int wanted) {
  const auto first = demand_copy_C_string(as);
  // Without a string the statement has been skipped already, and its line must not take the next one with it.
  const auto is_over = [&] { return is_end_of_line(as.in.previous()); };
  if (!first || !accept_comma(as.in)) {
    as_bad(as, ".ifeqs syntax error");
    if (!is_over()) ignore_rest_of_line(as);
    return;
  }
  as.conditionals->open((first == demand_copy_C_string(as)) == (wanted != 0));
  if (!is_over()) demand_empty_rest_of_line(as);
}

constexpr pseudo_op directives[] = {
    {"if", s_if, O_ne},         {"ifne", s_if, O_ne},
    {"ifeq", s_if, O_eq},       {"iflt", s_if, O_lt},
    {"ifle", s_if, O_le},       {"ifge", s_if, O_ge},
    {"ifgt", s_if, O_gt},       {"ifdef", s_ifdef, true},
    {"ifndef", s_ifdef, false}, {"ifnotdef", s_ifdef, false},
    {"ifb", s_ifb, true},       {"ifnb", s_ifb, false},
    {"ifc", s_ifc, true},       {"ifnc", s_ifc, false},
    {"ifeqs", s_ifeqs, true},   {"ifnes", s_ifeqs, false},
    {"elseif", s_elseif, O_ne}, {"else", s_else},
    {"elsec", s_else},          {"endif", s_endif},
    {"endc", s_endif},
};

} // namespace

pseudo_table conditional_directives() { return directives; }

} // namespace sorna
