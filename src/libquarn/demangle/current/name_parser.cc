// The productions for encodings and names.
#include "libquarn/demangle/current/parser.h"

#include "libquarn/demangle/scoped_value.h"

#include <algorithm>

namespace demangling {
namespace {

// Reads encodings and names by recursive descent over the cursor in_, building nodes in nodes_.
// cplus_demangle_mangled_name checks the prefix and calls d_encoding, which reads either a special
// name or a name with its function type; d_name then chooses among nested, local, std and plain
// names. Prefixes are recorded as substitution candidates in the order they are completed, and
// later back references count on that order. last_name_ carries the latest source name on to
// constructors and destructors, whose encoding does not repeat it.
static_assert(std::ranges::is_sorted(cplus_demangle_operators, {}, &demangle_operator_info::code));

// Follows the right links to the last component, since that decides: for a constructor template
// A::A<int> the name under the template ends in CTOR, and no return type is encoded.
bool is_ctor_dtor_or_conversion(node name) {
  while (is(name, DEMANGLE_COMPONENT_QUAL_NAME, DEMANGLE_COMPONENT_LOCAL_NAME)) name = name->right;
  return is(name, DEMANGLE_COMPONENT_CTOR, DEMANGLE_COMPONENT_DTOR, DEMANGLE_COMPONENT_CAST);
}

/// Only the instances of function templates have their return type encoded; a member template of a class local to a
/// function, such as the call operator of a generic lambda, is one too.
bool has_return_type(node name) {
  name = without_function_qualifiers(name);
  if (is(name, DEMANGLE_COMPONENT_LOCAL_NAME)) {
    name = name->right;
    if (is(name, DEMANGLE_COMPONENT_DEFAULT_ARG)) name = name->left;
    name = without_function_qualifiers(name);
  }
  // For "_Z1fIiEvT_" the name is a template instance, so the "v" is read as the return type and
  // "T_" as the only parameter. For "_Z1fv" it is not, and "v" is the parameter list.
  return is(name, DEMANGLE_COMPONENT_TEMPLATE) && !is_ctor_dtor_or_conversion(name->left);
}

// Matches identifiers such as "_GLOBAL__N_1". The separator is only peeked at, hence the 'N' is
// looked for one position further on.
bool names_anonymous_namespace(std::string_view identifier) {
  name_cursor in(identifier);
  return in.accept("_GLOBAL_") && in.at_one_of("._$") && in.peek(1) == 'N';
}

constexpr bool is_clone_letter(char c) { return ascii::is_lower(c) || c == '_'; }

std::optional<char> java_resource_escape(char code) {
  switch (code) {
  case 'S': return '/';
  case '_': return '.';
  case '$': return '$';
  default: return std::nullopt;
  }
}

} // namespace

node d_info::cplus_demangle_mangled_name(bool top_level) {
  // Some compilers left out the underscore of a name within a template argument.
  if ((!in_.accept('_') && top_level) || !in_.accept('Z')) return fail();
  node encoding = d_encoding(top_level);
  // Each round wraps one more suffix around the encoding: ".isra.0.cold" is read as ".isra.0" and
  // then ".cold". The condition guarantees a letter or digit after the dot, so every round
  // consumes something.
  if (top_level && options_.any(DEMANGLE_OPT_PARAMS))
    while (in_.peek() == '.' && (is_clone_letter(in_.peek(1)) || in_.at_digit(1))) encoding = d_clone_suffix(encoding);
  return encoding;
}

node d_info::d_clone_suffix(node encoding) {
  // A copy of the cursor, from which the whole suffix is cut out at the end, dots included.
  const name_cursor start = in_;
  // The word is optional: ".isra.0" has one, ".123" goes straight to the numbers.
  if (is_clone_letter(in_.peek(1))) {
    in_.skip();
    in_.take_while(is_clone_letter);
  }
  while (in_.at_digit(1) && in_.accept('.')) in_.take_digits();
  return make(DEMANGLE_COMPONENT_CLONE, encoding, d_make_name(in_.since(start)));
}

node d_info::d_encoding(bool top_level) {
  const auto level = budget_.descend();
  if (!level) return fail();
  if (in_.at_one_of("GT")) return d_special_name();
  const node name = d_name();
  // Without parameters the function type is not even parsed, so the cursor stops right after the
  // name.
  if (top_level && options_.none(DEMANGLE_OPT_PARAMS)) return name_without_qualifiers(name);
  // Nothing after the name means that it is a variable or other object, which has no function
  // type. 'E' ends an encoding nested in another name.
  if (in_.at_end() || in_.peek() == 'E') return name;
  return make(DEMANGLE_COMPONENT_TYPED_NAME, name, d_bare_function_type(has_return_type(name)));
}

/// Without its parameter list a member function does not show its qualifiers either.
node d_info::name_without_qualifiers(node name) {
  name = without_function_qualifiers(name);
  // Only the entity link is replaced; the enclosing function on the left keeps its own qualifiers.
  if (is(name, DEMANGLE_COMPONENT_LOCAL_NAME)) nodes_.link(name, without_function_qualifiers(name->right));
  return name;
}

// d_encoding has already seen that the letter is 'G' or 'T', so anything but 'T' is 'G' here.
node d_info::d_special_name() { return in_.next() == 'T' ? table_or_thunk_name() : guard_or_clone_name(); }

node d_info::table_or_thunk_name() {
  // The letter is peeked at and left in place, because d_call_offset reads it again to learn how
  // many numbers follow.
  if (in_.at_one_of("hv")) {
    const auto type = in_.peek() == 'h' ? DEMANGLE_COMPONENT_THUNK : DEMANGLE_COMPONENT_VIRTUAL_THUNK;
    d_call_offset();
    return make(type, d_encoding(false));
  }
  switch (in_.next()) {
  case 'V': return make(DEMANGLE_COMPONENT_VTABLE, cplus_demangle_type());
  case 'T': return make(DEMANGLE_COMPONENT_VTT, cplus_demangle_type());
  case 'I': return make(DEMANGLE_COMPONENT_TYPEINFO, cplus_demangle_type());
  case 'S': return make(DEMANGLE_COMPONENT_TYPEINFO_NAME, cplus_demangle_type());
  case 'F': return make(DEMANGLE_COMPONENT_TYPEINFO_FN, cplus_demangle_type());
  case 'J': return make(DEMANGLE_COMPONENT_JAVA_CLASS, cplus_demangle_type());
  case 'H': return make(DEMANGLE_COMPONENT_TLS_INIT, d_name());
  case 'W': return make(DEMANGLE_COMPONENT_TLS_WRAPPER, d_name());
  case 'c':
    // A covariant thunk has two adjustments, one for the object and one for the result, each with
    // its own 'h' or 'v'.
    d_call_offset();
    d_call_offset();
    return make(DEMANGLE_COMPONENT_COVARIANT_THUNK, d_encoding(false));
  case 'C': {
    // The text gives the derived type, an offset, '_' and the base type, while the node has the
    // base on the left. The derived type must therefore be held until the base is read. The offset
    // is checked for its sign and then dropped.
    const node derived = cplus_demangle_type();
    if (d_number() < 0 || !in_.accept('_')) return fail();
    return make(DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE, cplus_demangle_type(), derived);
  }
  default: return fail();
  }
}

node d_info::guard_or_clone_name() {
  switch (in_.next()) {
  case 'V': return make(DEMANGLE_COMPONENT_GUARD, d_name());
  case 'A': return make(DEMANGLE_COMPONENT_HIDDEN_ALIAS, d_encoding(false));
  case 'r': return d_java_resource();
  case 'R': {
    const node name = d_name();
    return make(DEMANGLE_COMPONENT_REFTEMP, name, d_number_component());
  }
  case 'T': {
    // The letter is consumed in either case; only 'n' selects the nontransaction form.
    const auto type =
        in_.next() == 'n' ? DEMANGLE_COMPONENT_NONTRANSACTION_CLONE : DEMANGLE_COMPONENT_TRANSACTION_CLONE;
    return make(type, d_encoding(false));
  }
  default: return fail();
  }
}

/// The adjustments of a thunk are not shown.
void d_info::d_call_offset() {
  const auto skip_offset = [&] {
    // The value is ignored, so an offset of either sign passes; the underscore after it is what is
    // required.
    d_number();
    return in_.accept('_');
  };
  const char kind = in_.next();
  // 'h' has one number and 'v' has two, each closed by '_'. The short-circuiting && reads them
  // from left to right and stops at the first that does not fit.
  if (!(kind == 'h' && skip_offset()) && !(kind == 'v' && skip_offset() && skip_offset())) fail();
}

node d_info::d_java_resource() {
  const auto text = in_.take_counted();
  // The counted text gets a cursor of its own, so its end bounds the loop below. If the count
  // could not be read, the empty text fails the test for '_'.
  name_cursor resource(text.value_or(""));
  if (!resource.accept('_')) return fail();

  node chain = nullptr;
  while (!resource.at_end() && !failed_) {
    node piece = nullptr;
    if (!resource.accept('$'))
      piece = d_make_name(resource.take_while([](char c) { return c != '$'; }));
    else if (const auto character = java_resource_escape(resource.next()))
      piece = make_numbered(DEMANGLE_COMPONENT_CHARACTER, *character);
    // The chain grows to the left: "a$Sb" gives the pieces "a", "/" and "b", linked as ((a, /),
    // b).
    chain = chain ? make(DEMANGLE_COMPONENT_COMPOUND_NAME, chain, piece) : checked(piece);
  }
  return make(DEMANGLE_COMPONENT_JAVA_RESOURCE, chain);
}

node d_info::d_name() {
  const auto level = budget_.descend();
  if (!level) return fail();
  if (in_.accept('N')) return d_nested_name();
  if (in_.accept('Z')) return d_local_name();
  // This has to come before the test for 'S', which would take "St" for an ordinary substitution.
  if (in_.accept("St")) {
    const node scope = d_make_name("std");
    return candidate_with_template_args(make(DEMANGLE_COMPONENT_QUAL_NAME, scope, d_unqualified_name()));
  }
  // What a substitution stands for is a candidate already, so here, unlike with the other names,
  // it is not recorded a second time.
  if (in_.peek() == 'S') return with_template_args(d_substitution(false));
  if (in_.peek() == 'U') return d_unqualified_name();
  return candidate_with_template_args(d_unqualified_name());
}

node d_info::d_nested_name() {
  const std::string_view qualifiers = d_cv_qualifiers();
  const char reference = d_ref_qualifier();
  // The qualifiers precede the name in the text but belong to the function as a whole, so they are
  // set aside and wrapped around the finished prefix: "_ZNK1A1fEv" is A::f() const.
  return closed_by('E', add_ref_qualifier(qualify(d_prefix(), qualifiers, true), reference));
}

node d_info::d_prefix() {
  node prefix = nullptr;
  while (in_.peek() != 'E' && !failed_) {
    // A closure in the initialiser of a data member is simply shown within that member.
    if (prefix && in_.accept('M')) continue;
    // Remembered now, because the cursor has moved on by the time the substitution rule below
    // needs it.
    const char first = in_.peek();
    if (first == 'I')
      prefix = make(DEMANGLE_COMPONENT_TEMPLATE, prefix, d_template_args());
    else
      prefix = prefix ? make(DEMANGLE_COMPONENT_QUAL_NAME, prefix, prefix_component()) : prefix_component();
    // The complete name, which is followed by 'E', is not recorded here, nor is a component that
    // came from a substitution. "N1A1B1fE" records A and A::B but not A::B::f. One candidate too
    // many or too few would shift the meaning of every later back reference.
    if (first != 'S' && in_.peek() != 'E') d_add_substitution(prefix);
  }
  return checked(prefix);
}

node d_info::prefix_component() {
  if (in_.peek() == 'S') return d_substitution(true);
  if (in_.peek() == 'T') return d_template_param();
  if (in_.at("DT") || in_.at("Dt")) return compound_type();
  return d_unqualified_name();
}

node d_info::d_unqualified_name() { return d_abi_tags(untagged_name()); }

node d_info::untagged_name() {
  if (in_.at_digit()) return d_source_name();
  if (in_.at_one_of("CD")) return d_ctor_dtor_name();
  if (ascii::is_lower(in_.peek())) {
    const node op = d_operator_name();
    // "li" is a literal operator, whose suffix follows as a source name; the pair is kept as a
    // unary node.
    return operator_code(op) == "li" ? make(DEMANGLE_COMPONENT_UNARY, op, d_source_name()) : op;
  }
  if (in_.accept('L')) {
    const node name = d_source_name();
    // The discriminator only tells apart entities of the same name, so it is consumed and not
    // shown.
    d_discriminator();
    return checked(name);
  }
  // Like any other name, these two become substitution candidates only as part of a prefix or a type.
  if (in_.accept("Ul")) return d_lambda();
  if (in_.accept("Ut")) return make_numbered(DEMANGLE_COMPONENT_UNNAMED_TYPE, d_compact_number());
  return fail();
}

node d_info::d_abi_tags(node name) {
  // The constructor of a tagged class is named after the class, not after the tag.
  const scoped_value keep(last_name_, last_name_);
  while (in_.accept('B')) name = make(DEMANGLE_COMPONENT_TAGGED_NAME, name, d_source_name());
  return name;
}

node d_info::d_source_name() {
  const auto identifier = in_.take_counted();
  if (!identifier) return fail();
  // Java appends a dollar sign to an identifier that is a C++ keyword.
  if (options_.any(DEMANGLE_OPT_JAVA)) in_.accept('$');
  // Remembered so that a constructor or destructor can repeat it: in "3FooC1" the "C1" takes the
  // name Foo from here.
  return last_name_ = d_make_name(names_anonymous_namespace(*identifier) ? "(anonymous namespace)" : *identifier);
}

node d_info::d_operator_name() {
  const auto code = in_.take(2);
  if (!code) return fail();
  // The digit is the operand count, which the expression parser later reads back from the node to
  // know how many operands to expect.
  if (code->front() == 'v' && ascii::is_digit(code->back()))
    return make_numbered(DEMANGLE_COMPONENT_EXTENDED_OPERATOR, ascii::digit_value(code->back()), d_source_name());
  if (code == "cv") {
    // Outside an expression "cv" names a conversion operator, and the flag says so while its
    // target type is being parsed. Within one it is a plain cast.
    const scoped_value conversion(is_conversion_, !is_expression_);
    return make(DEMANGLE_COMPONENT_CAST, cplus_demangle_type());
  }
  // The binary search relies on the order asserted at the top. It yields the first row that is not
  // less than the code, so an unknown code lands on another row or on the end, and both are tested
  // for.
  const auto *row = std::ranges::lower_bound(cplus_demangle_operators, *code, {}, &demangle_operator_info::code);
  if (row == std::end(cplus_demangle_operators) || row->code != code) return fail();
  return checked(nodes_.add({.type = DEMANGLE_COMPONENT_OPERATOR, .payload = row}));
}

node d_info::d_ctor_dtor_name() {
  // A digit's position, counted from 1, is the kind.
  const bool constructs = in_.next() == 'C';
  // "C1" is found at position 0 and becomes kind 1, while "D0" also becomes kind 1 and "D1" kind
  // 2. There is no '3' among the destructors, so "D3" fails.
  const size_t position = std::string_view(constructs ? "12345" : "01245").find(in_.next());
  // Without an earlier source name there is no class to name the constructor or destructor after.
  if (position == std::string_view::npos || !last_name_) return fail();
  return make_numbered(constructs ? DEMANGLE_COMPONENT_CTOR : DEMANGLE_COMPONENT_DTOR,
                       static_cast<int64_t>(position) + 1, last_name_);
}

node d_info::d_lambda() {
  // The parameter types come before the number in the text, so they are read first, in a separate
  // statement.
  const node parameters = closed_by('E', d_parmlist());
  return make_numbered(DEMANGLE_COMPONENT_LAMBDA, d_compact_number(), parameters);
}

node d_info::d_local_name() {
  // Not being top level, the enclosing function keeps its parameter types whatever the options
  // say.
  const node function = closed_by('E', d_encoding(false));
  // A string literal has no name in the encoding, only an optional discriminator, so a fixed text
  // stands in for it.
  if (in_.accept('s')) {
    d_discriminator();
    return make(DEMANGLE_COMPONENT_LOCAL_NAME, function, d_make_name("string literal"));
  }
  const bool in_default_argument = in_.accept('d');
  // The number of the argument precedes the name and must be consumed before d_name runs.
  const int64_t argument = in_default_argument ? d_compact_number() : 0;
  node name = d_name();
  // These two carry their own number.
  if (!is(name, DEMANGLE_COMPONENT_LAMBDA, DEMANGLE_COMPONENT_UNNAMED_TYPE)) d_discriminator();
  // The wrapper sits between the local name and its entity, which is why has_return_type looks
  // through a DEFAULT_ARG.
  if (in_default_argument) name = make_numbered(DEMANGLE_COMPONENT_DEFAULT_ARG, argument, name);
  return make(DEMANGLE_COMPONENT_LOCAL_NAME, function, name);
}

} // namespace demangling
