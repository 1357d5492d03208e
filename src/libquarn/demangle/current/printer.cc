// The printing of names, templates and lists.
#include "libquarn/demangle/current/printer.h"

#include "libquarn/demangle/name_cursor.h"
#include "libquarn/demangle/scoped_value.h"
#include "libquarn/number_parsing.h"

#include <climits>

namespace demangling {
namespace {

/// For the kinds that print as a fixed text followed by their operand.
std::optional<std::string_view> introduction_of(demangle_component_type type) {
  // An empty text and no text differ: a constructor prints just its operand, while nullopt makes
  // d_print_comp_inner go on to print_expression.
  switch (type) {
  case DEMANGLE_COMPONENT_CTOR:
  case DEMANGLE_COMPONENT_VENDOR_TYPE: return "";
  case DEMANGLE_COMPONENT_DTOR: return "~";
  case DEMANGLE_COMPONENT_EXTENDED_OPERATOR: return "operator ";
  case DEMANGLE_COMPONENT_VTABLE: return "vtable for ";
  case DEMANGLE_COMPONENT_VTT: return "VTT for ";
  case DEMANGLE_COMPONENT_TYPEINFO: return "typeinfo for ";
  case DEMANGLE_COMPONENT_TYPEINFO_NAME: return "typeinfo name for ";
  case DEMANGLE_COMPONENT_TYPEINFO_FN: return "typeinfo fn for ";
  case DEMANGLE_COMPONENT_THUNK: return "non-virtual thunk to ";
  case DEMANGLE_COMPONENT_VIRTUAL_THUNK: return "virtual thunk to ";
  case DEMANGLE_COMPONENT_COVARIANT_THUNK: return "covariant return thunk to ";
  case DEMANGLE_COMPONENT_JAVA_CLASS: return "java Class for ";
  case DEMANGLE_COMPONENT_GUARD: return "guard variable for ";
  case DEMANGLE_COMPONENT_TLS_INIT: return "TLS init function for ";
  case DEMANGLE_COMPONENT_TLS_WRAPPER: return "TLS wrapper function for ";
  case DEMANGLE_COMPONENT_HIDDEN_ALIAS: return "hidden alias for ";
  case DEMANGLE_COMPONENT_TRANSACTION_CLONE: return "transaction clone for ";
  case DEMANGLE_COMPONENT_NONTRANSACTION_CLONE: return "non-transaction clone for ";
  case DEMANGLE_COMPONENT_JAVA_RESOURCE: return "java resource ";
  case DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS: return "global constructors keyed to ";
  case DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS: return "global destructors keyed to ";
  default: return std::nullopt;
  }
}

/// Reads "__U", a character code in hexadecimal and "_", if they come next.
std::optional<char> take_java_escape(name_cursor &in) {
  // The match is tried on a copy, so that a sequence that breaks off midway leaves the caller's
  // cursor where it was. "__U2e_" gives '.'.
  name_cursor escape = in;
  if (!escape.accept("__U")) return std::nullopt;
  const auto code = parse_unsigned(escape.take_while(ascii::is_xdigit), 16);
  // A code above UCHAR_MAX would lose bits in the cast, so "__U100_" is not taken as an escape and
  // stays as written.
  if (!code || *code > UCHAR_MAX || !escape.accept('_')) return std::nullopt;
  in = escape;
  return static_cast<char>(*code);
}

} // namespace

// The text is moved out at the end, which is why a second call is not possible. After a failure
// the part already written is not handed out.
std::optional<std::string> d_print_info::print(node root, size_t estimate) {
  out_.reserve(estimate);
  write(root);
  if (failed_) return std::nullopt;
  return std::move(out_);
}

// The charge comes before the append, so text that the budget refuses never reaches the output.
void d_print_info::put(std::string_view text) {
  if (!budget_.spend(text.size())) return fail();
  out_ += text;
}

// Going through the text overload charges the digits to the budget too.
void d_print_info::put(int64_t number) { put(std::to_string(number)); }

// All recursion over the tree passes through here, so this is where depth, null operands and an
// earlier failure are tested. The printers can therefore hand on an operand without looking at it.
void d_print_info::put(node component) {
  const auto level = budget_.descend();
  if (!level || !component || failed_) return fail();
  const d_component_stack frame = {component, component_stack_};
  // The frame lives in this call, and the scoped value takes its address off the stack again
  // before the frame ends.
  const scoped_value entered(component_stack_, &frame);
  d_print_comp_inner(component);
}

// Kinds with a layout of their own are handled in the switch. The rest are tried as qualifiers,
// then as a fixed text with one operand, and what remains is taken for an expression.
void d_print_info::d_print_comp_inner(node dc) {
  switch (dc->type) {
  case DEMANGLE_COMPONENT_NAME: return print_name(dc->text());
  case DEMANGLE_COMPONENT_SUB_STD: return write(dc->text());
  case DEMANGLE_COMPONENT_QUAL_NAME:
  // The separator may consume a default argument node, so the member to print is what
  // print_scope_separator returns, not dc->right itself.
  case DEMANGLE_COMPONENT_LOCAL_NAME: write(dc->left); return write(print_scope_separator(dc->right));
  case DEMANGLE_COMPONENT_TEMPLATE: return print_template(dc);
  case DEMANGLE_COMPONENT_TEMPLATE_PARAM: return print_template_param(dc);
  case DEMANGLE_COMPONENT_ARGLIST:
  case DEMANGLE_COMPONENT_TEMPLATE_ARGLIST: return print_list(dc);
  case DEMANGLE_COMPONENT_PACK_EXPANSION: return print_pack_expansion(dc);
  case DEMANGLE_COMPONENT_OPERATOR: return print_operator(dc->op());
  case DEMANGLE_COMPONENT_CAST: write("operator "); return d_print_cast(dc);
  case DEMANGLE_COMPONENT_CONSTRUCTION_VTABLE: return write("construction vtable for ", dc->left, "-in-", dc->right);
  case DEMANGLE_COMPONENT_REFTEMP: return write("reference temporary #", dc->right, " for ", dc->left);
  case DEMANGLE_COMPONENT_COMPOUND_NAME: return write(dc->left, dc->right);
  case DEMANGLE_COMPONENT_CHARACTER: return write(std::string(1, static_cast<char>(dc->number())));
  // Numbers are stored from 0 and shown from 1: a stored 0 prints as "#1".
  case DEMANGLE_COMPONENT_LAMBDA: return write("{lambda(", dc->left, ")#", dc->number() + 1, "}");
  case DEMANGLE_COMPONENT_UNNAMED_TYPE: return write("{unnamed type#", dc->number() + 1, "}");
  case DEMANGLE_COMPONENT_TAGGED_NAME: return write(dc->left, "[abi:", dc->right, "]");
  case DEMANGLE_COMPONENT_CLONE: return write(dc->left, " [clone ", dc->right, "]");

  case DEMANGLE_COMPONENT_BUILTIN_TYPE: return write(java() ? dc->builtin().java_name : dc->builtin().name);
  case DEMANGLE_COMPONENT_FIXED_TYPE: return print_fixed_type(dc);
  case DEMANGLE_COMPONENT_DECLTYPE: return write("decltype (", dc->left, ")");
  case DEMANGLE_COMPONENT_TYPED_NAME: return print_typed_name(dc);
  case DEMANGLE_COMPONENT_FUNCTION_TYPE: return print_function(dc);
  case DEMANGLE_COMPONENT_ARRAY_TYPE: return print_array(dc);
  case DEMANGLE_COMPONENT_REFERENCE:
  case DEMANGLE_COMPONENT_RVALUE_REFERENCE: return print_reference(dc);
  // These two keep the type they modify on the right, the pointer-like kinds below on the left.
  case DEMANGLE_COMPONENT_PTRMEM_TYPE:
  case DEMANGLE_COMPONENT_VECTOR_TYPE: return print_modified(dc, dc->right);
  case DEMANGLE_COMPONENT_POINTER:
  case DEMANGLE_COMPONENT_COMPLEX:
  case DEMANGLE_COMPONENT_IMAGINARY:
  case DEMANGLE_COMPONENT_VENDOR_TYPE_QUAL: return print_modified(dc, dc->left);
  default: break;
  }
  if (is_cv_qualifier(dc)) return print_qualified(dc);
  if (is_function_qualifier(dc)) return print_modified(dc, dc->left);
  if (const auto introduction = introduction_of(dc->type)) return write(*introduction, dc->left);
  print_expression(dc);
}

void d_print_info::print_name(std::string_view name) {
  if (!java()) return write(name);
  std::string decoded;
  for (name_cursor in(name); !in.at_end();) {
    const auto escaped = take_java_escape(in);
    // Either way at least one character is consumed, so the loop ends. Text that only resembles an
    // escape is copied character by character.
    decoded += escaped ? *escaped : in.next();
  }
  write(decoded);
}

/// Writes what stands between a scope and `member`, and gives what is left to print of the member.
node d_print_info::print_scope_separator(node member) {
  write(java() ? "." : "::");
  if (!is(member, DEMANGLE_COMPONENT_DEFAULT_ARG)) return member;
  // A stored number 0 gives "{default arg#1}::" before the entity that is local to the argument.
  write("{default arg#", member->number() + 1, "}::");
  return member->left;
}

void d_print_info::print_template(node dc) {
  // A pending modifier belongs to the template as a whole, never to one of its arguments.
  const scoped_value no_modifiers(modifiers_, nullptr);
  // While the name is printed, d_print_cast finds the arguments of a conversion operator through
  // this value.
  const scoped_value current(current_template_, dc);
  // A Java array of int prints as "int[]", without the template's name or brackets.
  if (java() && is(dc->left, DEMANGLE_COMPONENT_NAME) && dc->left->text() == "JArray") return write(dc->right, "[]");
  write(dc->left);
  print_template_arguments(dc->right);
}

/// Two angle brackets in a row would read as a shift.
void d_print_info::print_template_arguments(node arguments) {
  // The last character is read anew for each bracket: "operator<" with the argument int gives
  // "operator< <int>", and a nested list ends in "> >". A null list fails the printing, while a
  // cell without an item prints as "<>".
  write(last_char() == '<' ? " <" : "<", arguments);
  write(last_char() == '>' ? " >" : ">");
}

void d_print_info::print_template_param(node dc) {
  // No argument is found if the index is past the end of the list, or if the pack is shorter than
  // the current pack index.
  const node argument = argument_for(dc);
  if (!argument) return fail();
  // The argument was written outside the template, and may refer to the parameters of an outer one.
  const scoped_value outer(templates_, templates_->next);
  write(argument);
}

/// An empty pack prints nothing, and takes its separator with it.
void d_print_info::print_list(node list) {
  // The list may start in the middle of the output, so being first is judged by this position and
  // not by an empty output.
  const size_t start = out_.size();
  while (list && !failed_) {
    // Cells that print nothing are charged as well, which bounds the loop even when no text is
    // written.
    if (!budget_.spend()) return fail();
    const bool is_cell = is(list, DEMANGLE_COMPONENT_ARGLIST, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST);
    const size_t before_separator = out_.size();
    if (before_separator != start) write(", ");
    const size_t before_item = out_.size();
    if (const node item = is_cell ? list->left : list) write(item);
    // With int, an empty pack and char, the output goes from "int" to "int, ", is cut back to
    // "int", and ends as "int, char".
    if (out_.size() == before_item) out_.resize(before_separator);
    // A node that is not a cell is printed as the last item.
    list = is_cell ? list->right : nullptr;
  }
}

void d_print_info::print_pack_expansion(node dc) {
  const node pack = d_find_pack(dc->left);
  if (!pack) {
    // The elements of a function parameter pack are not known.
    d_print_subexpr(dc->left);
    return write("...");
  }
  int64_t index = 0;
  // An empty pack is a cell without an item, so it ends the loop at once and nothing is written.
  for (node cell = pack; is(cell, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST) && cell->left && !failed_; cell = cell->right) {
    // The whole pattern is printed once for each element, and argument_for uses this index to pick
    // the element: 0 in the first round, 1 in the second.
    const scoped_value element(pack_index_, index++);
    write(cell == pack ? "" : ", ", dc->left);
  }
}

void d_print_info::print_operator(const demangle_operator_info &op) {
  // A word needs a blank, a sign does not: "operator new" but "operator+". Trimming drops the
  // blank that table names such as "sizeof " carry for their operand. Reading the first character
  // relies on the name not being empty, which holds for every row of the table.
  write(ascii::is_lower(op.name.front()) ? "operator " : "operator", ascii::trim(op.name));
}

void d_print_info::print_fixed_type(node dc) {
  if (dc->fixed().sat) write("_Sat ");
  // The base type int is left out: with int only "_Accum" is written, with short "short _Accum".
  if (!is(dc->left, DEMANGLE_COMPONENT_BUILTIN_TYPE) || dc->left->builtin().name != "int") write(dc->left, " ");
  write(dc->fixed().accum ? "_Accum" : "_Fract");
}

/// The type of a conversion operator template is written in terms of the arguments that follow it.
void d_print_info::d_print_cast(node dc) {
  const bool to_template = is(dc->left, DEMANGLE_COMPONENT_TEMPLATE);
  {
    // The scope covers the type alone and ends with the block, because the arguments written
    // afterwards do not belong inside it. For a conversion to parameter 0 with the argument int,
    // the type prints as int.
    const scoped_value scope(templates_, current_template_ ? scope_of(current_template_) : templates_);
    write(to_template ? dc->left->left : dc->left);
  }
  if (to_template) print_template_arguments(dc->left->right);
}

const d_print_info::d_print_template *d_print_info::scope_of(node template_decl) {
  budget_.spend(sizeof(d_print_template));
  // A forward_list never moves its elements, so pointers to earlier scopes stay valid. The new
  // scope links to the one in force, which need not be the one added last.
  scopes_.push_front({template_decl, templates_});
  return &scopes_.front();
}

// In a list of int and char, index 1 gives char. An index past the end, a negative one, or a node
// that is not a list gives null.
node d_print_info::list_item(node list, int64_t index) {
  for (; is(list, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST) && budget_.spend(); list = list->right)
    if (index-- == 0) return list->left;
  return nullptr;
}

// Having no template in scope fails the whole printing. A missing argument only gives null, and
// the caller decides what that means.
node d_print_info::d_lookup_template_argument(node parameter) {
  if (templates_) return list_item(templates_->template_decl->right, parameter->number());
  fail();
  return nullptr;
}

/// Of a pack, the element that is being expanded.
node d_print_info::argument_for(node parameter) {
  const node argument = d_lookup_template_argument(parameter);
  // An ordinary argument is returned as it is, whatever the pack index.
  return is(argument, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST) ? list_item(argument, pack_index_) : argument;
}

/// The first argument pack that `pattern` refers to and does not expand itself.
node d_print_info::d_find_pack(node pattern) {
  const auto level = budget_.descend();
  // Right operands are followed in the loop and left ones by recursion, so the leftmost pack is
  // found first and a long list does not add depth.
  for (; pattern && budget_.spend(); pattern = pattern->right) {
    if (is(pattern, DEMANGLE_COMPONENT_LAMBDA, DEMANGLE_COMPONENT_PACK_EXPANSION, DEMANGLE_COMPONENT_TAGGED_NAME))
      break;
    if (is(pattern, DEMANGLE_COMPONENT_TEMPLATE_PARAM)) {
      const node argument = d_lookup_template_argument(pattern);
      // An ordinary argument ends only this branch; a caller that came down a left operand goes on
      // to the right one.
      return is(argument, DEMANGLE_COMPONENT_TEMPLATE_ARGLIST) ? argument : nullptr;
    }
    if (const node pack = d_find_pack(pattern->left)) return pack;
  }
  return nullptr;
}

} // namespace demangling
