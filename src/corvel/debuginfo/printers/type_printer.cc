/*
 * Builds the text of a type in C's notation on a stack of type_text: simple types push a text,
 * modifiers such as pointer and const rework the top one, and composite types pop their parts
 * first. The parts must therefore be on the stack before the type that uses them, and they come
 * off in reverse order. A text may have a hole for the declarator, which stays open until declare
 * or shown fills it and hands out a plain string.
 */
#include "corvel/debuginfo/printers/type_printer.h"

#include "libquarn/format.h"

namespace corvel {
namespace {

std::string_view keyword_of(debug_type_kind kind) {
  switch (kind) {
  case DEBUG_KIND_STRUCT: return "struct ";
  case DEBUG_KIND_UNION: return "union ";
  case DEBUG_KIND_CLASS: return "class ";
  case DEBUG_KIND_UNION_CLASS: return "union class ";
  case DEBUG_KIND_ENUM: return "enum ";
  default: return {};
  }
}

/// A class as it stands before "::": without its keyword, when a plain name is all that follows.
std::string_view as_scope(std::string_view text) {
  // Turns "class Foo" into "Foo" but leaves "class Foo *" whole, since its second blank shows that
  // more than a name follows.
  for (const std::string_view keyword : {keyword_of(DEBUG_KIND_CLASS), keyword_of(DEBUG_KIND_UNION_CLASS)})
    if (text.starts_with(keyword) && text.find(' ', keyword.size()) == text.npos) return text.substr(keyword.size());
  return text;
}

/// Wraps around instead of overflowing.
orx_signed_vma successor(orx_signed_vma value) { return static_cast<orx_signed_vma>(static_cast<orx_vma>(value) + 1); }

} // namespace

type_text type_printer::pop() {
  type_text text = std::move(top());
  stack_.pop_back();
  return text;
}

void type_printer::int_type(unsigned size, bool unsignedp) {
  push(format("%sint%d", unsignedp ? "u" : "", size * bits_per_byte));
}

void type_printer::float_type(unsigned size) {
  constexpr unsigned float_size = 4, double_size = 8;
  push(size == float_size ? "float" : size == double_size ? "double" : format("float%d", size * bits_per_byte));
}

void type_printer::complex_type(unsigned size) {
  float_type(size);
  top().prepend("complex ");
}

void type_printer::bool_type(unsigned size) { push(format("bool%d", size * bits_per_byte)); }

void type_printer::enum_type(std::string_view tag, const debug_enum_type *members) {
  std::string text = format("enum %s%s{ ", tag, tag.empty() ? "" : " ");
  if (members) {
    // A value is written only where C would not count to it by itself: 0, 1, 5, 6 give "A, B, C =
    // 5, D".
    orx_signed_vma expected = 0;
    for (const debug_enumerator &member : members->members) {
      if (&member != members->members.data()) text += ", ";
      text += member.name;
      if (member.value != expected) format_to(text, " = %ld", member.value);
      expected = successor(member.value);
    }
  } else {
    text += "/* undefined */";
  }
  push(text + " }");
}

void type_printer::pointer_type() {
  // Brackets bind tighter than a star: "int [4]" has to become "int (*)[4]", as "int *[4]" would
  // be an array of pointers. A function needs no such case, because function_type leaves its hole
  // inside parentheses.
  if (top().hole_precedes('['))
    top().derive("(*", ")");
  else
    top().derive("*");
}

std::string type_printer::take_arguments(std::optional<debug_argument_count> arguments) {
  if (!arguments) return "(/* unknown */)";
  if (arguments->varargs) push("...");
  // The arguments lie in order with the first one deepest, so they are read upwards and erased
  // together. The "..." pushed above counts as one more: a count of 2 with varargs takes three
  // texts.
  const auto first = stack_.end() - static_cast<ptrdiff_t>(arguments->count + arguments->varargs);
  std::string text = "(";
  for (auto argument = first; argument != stack_.end(); ++argument)
    text.append(argument == first ? "" : ", ").append(std::move(*argument).declare());
  stack_.erase(first, stack_.end());
  return text + ')';
}

void type_printer::function_type(std::optional<debug_argument_count> arguments) {
  const std::string list = take_arguments(arguments);
  top().derive("(", ") " + list);
}

void type_printer::method_type(bool domainp, std::optional<debug_argument_count> arguments) {
  // The class lies above the arguments and these above the return type, so both must be gone
  // before top() is the text to derive from. "int", "char" and "class Foo" give "int Foo::
  // (char)", with the hole behind the colons.
  const std::string domain = domainp ? pop().declare() : std::string();
  const std::string list = take_arguments(arguments);
  top().derive(format("%s::", as_scope(domain)), ' ' + list);
}

void type_printer::range_type(orx_signed_vma lower, orx_signed_vma upper) {
  push(format("range (%s):%ld:%ld", pop().declare(), lower, upper));
}

void type_printer::array_type(orx_signed_vma lower, orx_signed_vma upper, bool stringp) {
  const std::string index = pop().shown();
  // Bounds 0 and 9 give "[10]", 1 and 5 give "[1:5]", 0 and -1 give "[]". The hole stays in front
  // of the brackets, so an outer dimension added later lands before the inner one, as C wants.
  if (lower != 0)
    top().derive({}, format("[%ld:%ld]", lower, upper));
  else
    top().derive({}, upper == -1 ? "[]" : format("[%ld]", successor(upper)));
  if (index != "int") top().append(':' + index);
  if (stringp) top().append(" /* string */");
}

void type_printer::set_type(bool bitstringp) {
  push(format("set { %s }%s", pop().declare(), bitstringp ? "/* bitstring */" : ""));
}

void type_printer::offset_type() {
  // Separate statements fix the order of the pops, which C++ leaves open among the arguments of
  // one call.
  const std::string target = pop().declare();
  const std::string base = pop().declare();
  stack_.push_back(type_text::before_hole(format("%s %s::", target, base)));
}

void type_printer::tag_type(std::string_view tag, unsigned id, debug_type_kind kind) {
  push(format("%s%s", keyword_of(kind), aggregate_name(tag, id)));
}

std::string type_printer::take_method(std::string_view name, const debug_method_variant &variant) {
  if (variant.volatilep) top().append(" volatile");
  if (variant.constp) top().append(" const");
  if (variant.is_static) top().prepend("static ");
  return pop().declare(name);
}

std::string type_printer::take_parameter(std::string_view name, debug_parm_kind kind) {
  // The reference goes first, so that parentheses which derive may put around the text do not
  // enclose "register".
  if (kind == DEBUG_PARM_REFERENCE || kind == DEBUG_PARM_REF_REG) reference_type();
  if (kind == DEBUG_PARM_REG || kind == DEBUG_PARM_REF_REG) top().prepend("register ");
  return pop().declare(name);
}

std::string type_printer::take_vtable_note(debug_vptr vptr) {
  if (vptr == debug_vptr::none) return {};
  return format(" vtable %s ", vptr == debug_vptr::own ? "self" : pop().shown());
}

std::string type_printer::base_specifier(std::string_view text, const debug_baseclass &base) {
  const std::string_view keyword = keyword_of(DEBUG_KIND_CLASS);
  if (text.starts_with(keyword)) text.remove_prefix(keyword.size());
  const bool known = base.visibility != DEBUG_VISIBILITY_IGNORE;
  return format("%s %s%s", known ? visibility_name(base.visibility) : "/* unknown visibility */",
                base.is_virtual ? "virtual " : "", text);
}

std::string type_printer::aggregate_name(std::string_view tag, unsigned id) {
  return tag.empty() ? format("%%anon%u", id) : std::string(tag);
}

std::string_view type_printer::visibility_name(debug_visibility visibility) {
  // Indexed by debug_visibility, so the order must match that enumeration.
  constexpr std::string_view names[] = {"public", "protected", "private", "/* ignore */"};
  return names[visibility];
}

} // namespace corvel
