// The productions for types and template arguments.
#include "libquarn/demangle/current/parser.h"

#include "libquarn/demangle/scoped_value.h"

#include <span>

namespace demangling {
namespace {

// Parses encoded types and template arguments into nodes, reading left to right through the shared
// cursor in_. cplus_demangle_type is the entry: it settles builtin types, substitutions and two
// special "D" codes itself, hands the rest to compound_type and records that result as a
// substitution candidate. The productions call back into it for nested types, so budget_ limits
// the depth. Candidates are numbered in the order in which they are recorded, so both the reading
// order and the moment of a d_add_substitution call matter.
constexpr size_t letter_count = 26;

// Takes the cursor by value, so nothing is consumed and the caller skips the row's code. The first
// 26 rows are indexed by letter, so 'c' looks at row 2, and an empty code there means that the
// letter is no builtin type. The later rows are searched for codes that begin with 'D'.
const demangle_builtin_type_info *builtin_type_at(name_cursor in) {
  if (ascii::is_lower(in.peek())) {
    const demangle_builtin_type_info &row = cplus_demangle_builtin_types[in.peek() - 'a'];
    return row.code.empty() ? nullptr : &row;
  }
  if (in.peek() != 'D') return nullptr;
  for (const demangle_builtin_type_info &row : std::span(cplus_demangle_builtin_types).subspan(letter_count))
    if (in.at(row.code)) return &row;
  return nullptr;
}

demangle_component_type qualifier_kind(char letter, bool of_function) {
  if (letter == 'r') return of_function ? DEMANGLE_COMPONENT_RESTRICT_THIS : DEMANGLE_COMPONENT_RESTRICT;
  if (letter == 'V') return of_function ? DEMANGLE_COMPONENT_VOLATILE_THIS : DEMANGLE_COMPONENT_VOLATILE;
  return of_function ? DEMANGLE_COMPONENT_CONST_THIS : DEMANGLE_COMPONENT_CONST;
}

bool is_void(node type) { return is(type, DEMANGLE_COMPONENT_BUILTIN_TYPE) && type->builtin().print == D_PRINT_VOID; }

} // namespace

node d_info::cplus_demangle_type() {
  const auto level = budget_.descend();
  if (!level) return fail();
  if (const auto *row = builtin_type_at(in_)) {
    in_.skip(row->code.size());
    return checked(nodes_.add({.type = DEMANGLE_COMPONENT_BUILTIN_TYPE, .payload = row}));
  }
  if (in_.peek() == 'S') return substituted_type();
  // "Da" and "DF" have to be taken before compound_type, whose extension_type fails on both
  // letters. Neither becomes a candidate.
  if (in_.accept("Da")) return d_make_name("auto");
  if (in_.accept("DF")) return fixed_point_type();
  return d_add_substitution(compound_type());
}

/// The types that are always substitution candidates; the caller records them.
node d_info::compound_type() {
  if (in_.at_digit() || in_.at_one_of("NZ")) return d_name();
  if (in_.at_one_of("rVK")) return qualified_type();
  if (in_.peek() == 'T') return template_param_type();
  switch (in_.next()) {
  case 'P': return make(DEMANGLE_COMPONENT_POINTER, cplus_demangle_type());
  case 'R': return make(DEMANGLE_COMPONENT_REFERENCE, cplus_demangle_type());
  case 'O': return make(DEMANGLE_COMPONENT_RVALUE_REFERENCE, cplus_demangle_type());
  case 'C': return make(DEMANGLE_COMPONENT_COMPLEX, cplus_demangle_type());
  case 'G': return make(DEMANGLE_COMPONENT_IMAGINARY, cplus_demangle_type());
  case 'u': return make(DEMANGLE_COMPONENT_VENDOR_TYPE, d_source_name());
  case 'F': return d_function_type();
  case 'A': return d_array_type();
  case 'D': return extension_type();
  case 'M': {
    // The owner is read into a local first because the evaluation order of function arguments is
    // unspecified.
    const node owner = cplus_demangle_type();
    return make(DEMANGLE_COMPONENT_PTRMEM_TYPE, owner, cplus_demangle_type());
  }
  case 'U': {
    const node qualifier = d_source_name();
    return make(DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL, cplus_demangle_type(), qualifier);
  }
  default: return fail();
  }
}

node d_info::extension_type() {
  switch (in_.next()) {
  case 'T':
  case 't': return closed_by('E', make(DEMANGLE_COMPONENT_DECLTYPE, d_expression()));
  case 'p': return make(DEMANGLE_COMPONENT_PACK_EXPANSION, cplus_demangle_type());
  case 'v': return d_vector_type();
  default: return fail();
  }
}

node d_info::qualified_type() {
  const std::string_view qualifiers = d_cv_qualifiers();
  // Before a function type the qualifiers are a member function's, and the bare function type is no candidate.
  if (in_.accept('F')) return d_function_type(qualifiers);
  const node inner = cplus_demangle_type();
  // The ref-qualifier node stays outermost: it is rebuilt around the qualified function instead of
  // being wrapped itself.
  if (is_ref_qualifier(inner)) return make(inner->type, qualify(inner->left, qualifiers, false));
  return qualify(inner, qualifiers, false);
}

/// A substitution is not a candidate again, but what is built on it is.
node d_info::substituted_type() {
  // A lower-case second letter, as in "St" or "Sa", is read as a name, while forms such as "S_"
  // refer to a recorded candidate.
  if (ascii::is_lower(in_.peek(1))) {
    const node type = d_name();
    return is(type, DEMANGLE_COMPONENT_SUB_STD) ? type : d_add_substitution(type);
  }
  const node type = d_substitution(false);
  return in_.peek() == 'I' ? d_add_substitution(with_template_args(type)) : type;
}

node d_info::template_param_type() {
  const node parameter = d_template_param();
  if (!is_conversion_ || in_.peek() != 'I') return candidate_with_template_args(parameter);

  // In "cvT_I...E" the arguments are the conversion operator's own, unless a second list follows for that.
  const name_cursor position = in_;
  // The parameter's node already exists, so it survives the rollback below. Nodes and candidates
  // made by the trial must go, or later candidate numbers would shift, and a failure inside the
  // trial must not fail the whole name.
  const size_t node_count = nodes_.size();
  const size_t substitution_count = substitutions_.size();
  const node arguments = d_template_args();
  if (in_.peek() == 'I') return make(DEMANGLE_COMPONENT_TEMPLATE, d_add_substitution(parameter), arguments);
  in_ = position;
  nodes_.shrink_to(node_count);
  substitutions_.resize(substitution_count);
  failed_ = false;
  return parameter;
}

node d_info::fixed_point_type() {
  // For "DF16i15s" the digits before the base type set accum and the final 's' sets sat; the
  // number between them is read only to move past it.
  const bool accum = !in_.take_digits().empty();
  const node base = cplus_demangle_type();
  d_number();
  const demangle_fixed_point traits = {.accum = accum, .sat = in_.next() == 's'};
  return checked(nodes_.add({.type = DEMANGLE_COMPONENT_FIXED_TYPE, .left = base, .payload = traits}));
}

std::string_view d_info::d_cv_qualifiers() {
  return in_.take_while([](char c) { return c == 'r' || c == 'V' || c == 'K'; });
}

/// The first qualifier becomes the outermost.
node d_info::qualify(node inner, std::string_view qualifiers, bool of_function) {
  for (; !qualifiers.empty(); qualifiers.remove_suffix(1))
    inner = make(qualifier_kind(qualifiers.back(), of_function), inner);
  return inner;
}

char d_info::d_ref_qualifier() { return in_.at_one_of("RO") ? in_.next() : '\0'; }

node d_info::add_ref_qualifier(node function, char letter) {
  if (letter == '\0') return function;
  return make(letter == 'R' ? DEMANGLE_COMPONENT_REFERENCE_THIS : DEMANGLE_COMPONENT_RVALUE_REFERENCE_THIS, function);
}

node d_info::d_function_type(std::string_view qualifiers) {
  in_.accept('Y'); // C linkage is not shown.
  const node function = qualify(d_bare_function_type(true), qualifiers, true);
  return closed_by('E', add_ref_qualifier(function, d_ref_qualifier()));
}

node d_info::d_bare_function_type(bool has_return_type) {
  // accept comes first so that a 'J' is consumed even when has_return_type is already true.
  const node result = in_.accept('J') || has_return_type ? cplus_demangle_type() : nullptr;
  return make(DEMANGLE_COMPONENT_FUNCTION_TYPE, result, d_parmlist());
}

node d_info::d_parmlist() {
  // "RE" and "OE" are ref-qualifiers of the enclosing function, since 'E' cannot begin the type
  // that a reference parameter would need. The end of the text or a '.' also closes the list,
  // because a top-level function has no 'E'.
  const auto at_list_end = [&] { return in_.at_end() || in_.at_one_of("E.") || in_.at("RE") || in_.at("OE"); };
  list_ends list;
  while (!at_list_end()) {
    const node type = cplus_demangle_type();
    // A lone void means an empty list: it becomes an ARGLIST node without a type, so the list
    // itself is not null.
    const bool no_parameters = !list.first && is_void(type) && at_list_end();
    append(list, DEMANGLE_COMPONENT_ARGLIST, no_parameters ? nullptr : type);
  }
  return checked(list.first);
}

node d_info::d_array_type() {
  node dimension = nullptr;
  // "A10_i" keeps "10" as text, "A_i" leaves the dimension null, and anything else before the '_'
  // is an expression.
  if (in_.peek() != '_') dimension = in_.at_digit() ? d_make_name(in_.take_digits()) : d_expression();
  if (!in_.accept('_')) return fail();
  return make(DEMANGLE_COMPONENT_ARRAY_TYPE, dimension, cplus_demangle_type());
}

node d_info::d_vector_type() {
  const node dimension = closed_by('_', in_.accept('_') ? d_expression() : d_number_component());
  return make(DEMANGLE_COMPONENT_VECTOR_TYPE, dimension, cplus_demangle_type());
}

node d_info::d_template_param() {
  in_.skip();
  return make_numbered(DEMANGLE_COMPONENT_TEMPLATE_PARAM, d_compact_number());
}

node d_info::d_template_args() {
  const auto level = budget_.descend();
  if (!level) return fail();
  const scoped_value keep(last_name_, last_name_);
  in_.skip();
  list_ends list;
  while (!in_.accept('E') && !failed_) append(list, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST, d_template_arg());
  // "IE" appends nothing, so the empty list is given one node without an argument.
  return list.first ? checked(list.first) : make(DEMANGLE_COMPONENT_TEMPLATE_ARGLIST, nullptr);
}

node d_info::d_template_arg() {
  if (in_.accept('X')) return closed_by('E', d_expression());
  if (in_.accept('L')) return d_expr_primary();
  return in_.at_one_of("IJ") ? d_template_args() : cplus_demangle_type();
}

node d_info::with_template_args(node name) {
  return in_.peek() == 'I' ? make(DEMANGLE_COMPONENT_TEMPLATE, name, d_template_args()) : name;
}

// Records the bare name before its arguments are parsed, so it gets a lower number than the
// candidates inside them. Without arguments nothing is recorded here; a template parameter is then
// recorded once, by cplus_demangle_type.
node d_info::candidate_with_template_args(node name) {
  return in_.peek() == 'I' ? with_template_args(d_add_substitution(name)) : name;
}

} // namespace demangling
