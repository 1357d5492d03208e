/*
 * Prints a type as a Pascal declaration, in pieces around the name. pascal_print_type writes the
 * name, a prefix such as "^" or "array [0..9] of ", the base type, and a suffix with closing
 * parentheses, arguments and result; the pieces call each other to get through pointers, elements
 * and members. show says how much to reveal: at 0 or below a named type is given by its name, and
 * record members get one less than their record. level is the indentation. Prefix and suffix walk
 * the same chain of types with the same early returns, so the two have to be changed together.
 */
#include "vesk/languages/pascal/pascal_type_print.h"

#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vesk {
namespace {

bool function_like(type_code code) { return code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD; }

/// Codes the declaration pieces cannot show: pointers to members and everything after typedef. A bit set such as a
/// status register's has no declarator and prints by its name.
bool unprintable_in_declaration(type_code code) {
  return code == TYPE_CODE_METHODPTR || code == TYPE_CODE_MEMBERPTR || code > TYPE_CODE_TYPEDEF;
}

/// An object rather than a record: C++ data that says something. The C++ support also gives plain records a part of
/// their own when it notes that they have no virtual table, which must not turn them into objects.
bool has_cplus_data(const type *t) {
  // The tag is tested first because it tells which member of type_specific may be read, and the
  // shared default means that no C++ data was noted. Past that, a single base class, method list,
  // access or virtual bit set, or member typedef is enough to make the type print as "class" with
  // section labels.
  if (t->main_type->type_specific_field != TYPE_SPECIFIC_CPLUS_STUFF ||
      t->main_type->type_specific.cplus_stuff == &cplus_struct_default)
    return false;
  const cplus_struct_type &c = cplus_of(t);
  return c.n_baseclasses > 0 || c.is_dynamic > 0 || !c.fn_fieldlists.empty() || !c.private_field_bits.empty() ||
         !c.protected_field_bits.empty() || !c.virtual_field_bits.empty() || !c.typedef_fields.empty();
}

bool returns_void(const type *t) { return t->target() == nullptr || t->target()->code() == TYPE_CODE_VOID; }

const range_bounds *index_bounds(const type *array) {
  if (array->fields().empty() || array->fields()[0].type == nullptr) return nullptr;
  return array->fields()[0].type->main_type->bounds();
}

enum class section { none, public_section, private_section, protected_section };

/// Prints the label of a record section when it changes.
void print_section(section wanted, section &current, ui_file &stream, int level) {
  // current starts as none, so the first member of a class gets its label even when it is public.
  // print_fields and print_methods share the variable, so a method in the same section as the last
  // field repeats no label.
  if (wanted == current) return;
  current = wanted;
  const char *label = wanted == section::protected_section ? "protected\n"
                      : wanted == section::private_section ? "private\n"
                                                           : "public\n";
  fprintfi_filtered(level + 2, stream, "%s", label);
}

void pascal_type_print_derivation_info(ui_file &stream, type *t) {
  const int count = n_baseclasses(t);
  // Base classes occupy the first fields of the type, and the access bits use the same index. Two
  // of them can come out as ": public A, private virtual B "; the blank before "virtual" is in its
  // own string, so a plain base gets no double space.
  for (int i = 0; i < count; ++i) {
    const bool is_private = bit_is_set(cplus_of(t).private_field_bits, size_t(i));
    const bool is_protected = bit_is_set(cplus_of(t).protected_field_bits, size_t(i));
    fputs_filtered(i == 0 ? ": " : ", ", stream);
    fprintf_filtered(stream, "%s%s ",
                     !is_private && !is_protected ? "public"
                     : is_private                 ? "private"
                                                  : "protected",
                     base_is_virtual(t, i) ? " virtual" : "");
    const std::string_view name = type_name_no_tag(t->fields()[size_t(i)].type);
    fputs_filtered(name.empty() ? std::string_view("(null)") : name, stream);
  }
  if (count > 0) fputs_filtered(" ", stream);
}

void print_fields(type *t, ui_file &stream, int show, int level, const type_print_options &flags, section &current) {
  const bool cplus = has_cplus_data(t);
  const field_list &fields = t->fields();
  for (size_t i = size_t(n_baseclasses(t)); i < fields.size(); ++i) {
    quit_if_interrupted();
    const field &f = fields[i];
    // A name needs a "$" or "." after "_vptr" to be skipped as the virtual-table pointer, so a
    // field called "_vptr" or "_vptrs" is still printed. The size test makes f.name[5] valid to
    // read.
    if (f.name.starts_with("_vptr") && f.name.size() > 5 && (f.name[5] == '$' || f.name[5] == '.')) continue;
    if (cplus) {
      const section wanted = bit_is_set(cplus_of(t).protected_field_bits, i) ? section::protected_section
                             : bit_is_set(cplus_of(t).private_field_bits, i) ? section::private_section
                                                                             : section::public_section;
      print_section(wanted, current, stream, level);
    }
    print_spaces_filtered(level + 4, stream);
    const bool is_static = field_is_static(f);
    if (is_static) fputs_filtered("static ", stream);
    // With show 1 a member gets 0 and, if its type is named, prints just that name; show 2 expands
    // it by one level.
    pascal_print_type(f.type, f.name, stream, show - 1, level + 4, flags);
    if (!is_static && f.bitsize != 0) fprintf_filtered(stream, " : %d", int(f.bitsize));
    fputs_filtered(";\n", stream);
  }
}

void print_methods(type *t, ui_file &stream, int level, section &current) {
  for (const fn_fieldlist &list : method_lists(t)) {
    for (const fn_field &method : list.fn_fields) {
      const bool constructor = method.physname.starts_with("__ct__");
      const bool destructor = method.physname.starts_with("__dt__");
      quit_if_interrupted();
      const section wanted = method.is_protected ? section::protected_section
                             : method.is_private ? section::private_section
                                                 : section::public_section;
      print_section(wanted, current, stream, level);
      print_spaces_filtered(level + 4, stream);
      // voffset doubles as a marker: 1 is a static method, anything above 1 a virtual one, and 0
      // neither.
      if (method.voffset == 1) fputs_filtered("static ", stream);
      type *result = method.type != nullptr ? method.type->target() : nullptr;
      if (result == nullptr) {
        fprintf_filtered(stream, "<undefined type> %s;\n", method.physname);
        break;
      }
      const bool is_void = result->code() == TYPE_CODE_VOID;
      // Constructors and destructors are told by the prefix of physname, ahead of the result type.
      // The padding makes "function" and "procedure" equally wide, so the names after them line
      // up.
      fputs_filtered(constructor  ? "constructor "
                     : destructor ? "destructor  "
                     : !is_void   ? "function  "
                                  : "procedure ",
                     stream);
      pascal_type_print_method_args(method.physname, list.name, stream);
      if (!is_void) {
        fputs_filtered(" : ", stream);
        type_print(result, "", stream, -1);
      }
      if (method.voffset > 1) fputs_filtered("; virtual", stream);
      fputs_filtered(";\n", stream);
    }
  }
}

void print_record_body(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  wrap_here("    ");
  // The heading, with the tag if there is one, is already out when this runs. Below 0 a tagged
  // record stops there and an untagged one shows "{...}"; at 0 an untagged record is still printed
  // in full, since it has no tag to refer to.
  if (show < 0) {
    if (t->main_type->tag_name.empty()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && !t->main_type->tag_name.empty()) return;
  pascal_type_print_derivation_info(stream, t);
  fputs_filtered("\n", stream);
  const bool has_methods = !method_lists(t).empty();
  if (t->fields().size() <= size_t(n_baseclasses(t)) && !has_methods) {
    fprintfi_filtered(level + 4, stream, "%s", t->main_type->flag_stub ? "<incomplete type>\n" : "<no data fields>\n");
  }
  section current = section::none;
  print_fields(t, stream, show, level, flags, current);
  if (has_methods && current != section::none) fputs_filtered("\n", stream);
  print_methods(t, stream, level, current);
  fprintfi_filtered(level, stream, "end");
}

void print_enum(type *t, ui_file &stream, int show) {
  const std::string_view tag = t->main_type->tag_name;
  if (!tag.empty()) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  fputs_filtered(" = ", stream);
  wrap_here("    ");
  if (show < 0) {
    if (tag.empty()) fputs_filtered("(...)", stream);
    return;
  }
  if (show == 0 && !tag.empty()) return;
  print_enum_literals(t, stream, ":=");
}

/// What follows a function's or method's argument list: " : " and the result type, unless it is void.
void print_result(type *t, ui_file &stream, int show, bool passed_a_ptr, const type_print_options &flags) {
  type *result = t->target();
  if (result == nullptr || result->code() == TYPE_CODE_VOID) return;
  fputs_filtered(" : ", stream);
  pascal_type_print_varspec_prefix(result, stream, 0, false, flags);
  pascal_type_print_base(result, stream, show, 0, flags);
  pascal_type_print_varspec_suffix(result, stream, 0, passed_a_ptr, false, flags);
}

} // namespace

void pascal_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                       const type_print_options &flags) {
  // The code is read before check_typedef, so a typedef of a function is laid out like a variable.
  // Functions put the prefix ahead of the name, as in "function  f"; other types put the name and
  // " : " first, so an unnamed pointer to int called p gives "p : ", "^", "int". A null type
  // passes through the pieces too and ends as "<type unknown>".
  const type_code code = t != nullptr ? t->code() : TYPE_CODE_UNDEF;
  if (show > 0 && t != nullptr) t = check_typedef(t);
  if (function_like(code)) pascal_type_print_varspec_prefix(t, stream, show, false, flags);
  fputs_filtered(varstring, stream);
  if (!varstring.empty() && !function_like(code)) fputs_filtered(" : ", stream);
  if (!function_like(code)) pascal_type_print_varspec_prefix(t, stream, show, false, flags);
  pascal_type_print_base(t, stream, show, level, flags);
  // A "(" in the name means that it already spells its arguments, so the suffix must not print
  // them again.
  const bool demangled_args = varstring.find('(') != std::string_view::npos;
  pascal_type_print_varspec_suffix(t, stream, show, false, demangled_args, flags);
}

void pascal_print_typedef(type *t, symbol *new_symbol, ui_file &stream) {
  // Resolving first matters: with show 0 a typedef would print as its own name, and "type x = x"
  // would say nothing.
  t = check_typedef(t);
  fputs_filtered("type ", stream);
  fprintf_filtered(stream, "%s = ", symbol_print_name(*new_symbol));
  type_print(t, "", stream, 0);
  fputs_filtered(";\n", stream);
}

void pascal_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr,
                                      const type_print_options &flags) {
  if (t == nullptr) return;
  // A named type at this depth is written by pascal_type_print_base as its name, so it gets no
  // prefix. The suffix function makes the same test; if the two differed, parentheses could be
  // left unmatched.
  if (!t->name().empty() && show <= 0) return;
  quit_if_interrupted();
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_PTR:
    // The target is told that a pointer came before it, so arrays and functions open a parenthesis
    // after the "^". A pointer to an array 0..9 of int becomes "^(array [0..9] of int)", its ")"
    // coming from the suffix.
    fputs_filtered("^", stream);
    pascal_type_print_varspec_prefix(t->target(), stream, 0, true, flags);
    break;
  case TYPE_CODE_REF:
    pascal_type_print_varspec_prefix(t->target(), stream, 0, true, flags);
    fputs_filtered("&", stream);
    break;
  case TYPE_CODE_METHOD:
  case TYPE_CODE_FUNC:
    if (passed_a_ptr) fputs_filtered("(", stream);
    fputs_filtered(returns_void(t) ? "procedure " : "function  ", stream);
    if (t->code() == TYPE_CODE_METHOD && passed_a_ptr) {
      fputs_filtered(" ", stream);
      pascal_type_print_base(t->main_type->vptr_basetype(), stream, 0, 1, flags);
      fputs_filtered("::", stream);
    }
    break;
  case TYPE_CODE_ARRAY: {
    if (passed_a_ptr) fputs_filtered("(", stream);
    fputs_filtered("array ", stream);
    const range_bounds *bounds = index_bounds(t);
    // Bounds are left out when the element has no size, or when the index range or its upper end
    // is unknown, which leaves "array of ".
    if (t->target() != nullptr && t->target()->length > 0 && bounds != nullptr && !bounds->high_undefined)
      fprintf_filtered(stream, "[%lld..%lld] ", static_cast<long long>(bounds->low),
                       static_cast<long long>(bounds->high));
    fputs_filtered("of ", stream);
    break;
  }
  default:
    if (unprintable_in_declaration(t->code())) error("type not handled in pascal_type_print_varspec_prefix()");
    break;
  }
}

void pascal_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool demangled_args,
                                      const type_print_options &flags) {
  if (t == nullptr) return;
  if (!t->name().empty() && show <= 0) return;
  quit_if_interrupted();
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_ARRAY:
    if (passed_a_ptr) fputs_filtered(")", stream);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: pascal_type_print_varspec_suffix(t->target(), stream, 0, true, false, flags); break;
  case TYPE_CODE_METHOD:
    if (passed_a_ptr) fputs_filtered(")", stream);
    pascal_type_print_method_args("", "", stream);
    print_result(t, stream, show, passed_a_ptr, flags);
    break;
  case TYPE_CODE_FUNC:
    if (passed_a_ptr) fputs_filtered(")", stream);
    if (!demangled_args) pascal_print_func_args(t, stream, flags);
    print_result(t, stream, show, passed_a_ptr, flags);
    break;
  default:
    if (unprintable_in_declaration(t->code())) error("type not handled in pascal_type_print_varspec_suffix()");
    break;
  }
}

void pascal_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  quit_if_interrupted();
  check_type_stack_room();
  wrap_here("    ");
  if (t == nullptr) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (t->code() == TYPE_CODE_PTR && t->target() != nullptr && t->target()->code() == TYPE_CODE_VOID) {
    fputs_filtered(t->name().empty() ? std::string_view("pointer") : t->name(), stream);
    return;
  }
  // This comes before check_typedef so that a typedef prints under its own name and not under that
  // of the type it stands for.
  if (show <= 0 && !t->name().empty()) {
    fputs_filtered(t->name(), stream);
    return;
  }
  t = check_typedef(t);
  const std::string_view tag = t->main_type->tag_name;
  switch (t->code()) {
  case TYPE_CODE_TYPEDEF:
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: pascal_type_print_base(t->target(), stream, show, level, flags); break;
  // The element gets the full sequence of prefix, base and suffix, which is why the suffix for
  // arrays does not go on to the target. Arrays of arrays thus read "array [0..1] of array [0..2]
  // of int".
  case TYPE_CODE_ARRAY: pascal_print_type(t->target(), "", stream, 0, 0, flags); break;
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD: break;
  case TYPE_CODE_STRUCT:
    if (!tag.empty()) {
      fputs_filtered(tag, stream);
      fputs_filtered(" = ", stream);
    }
    fputs_filtered(has_cplus_data(t) ? "class " : "record ", stream);
    print_record_body(t, stream, show, level, flags);
    break;
  case TYPE_CODE_UNION:
    if (!tag.empty()) {
      fputs_filtered(tag, stream);
      fputs_filtered(" = ", stream);
    }
    fputs_filtered("case <?> of ", stream);
    print_record_body(t, stream, show, level, flags);
    break;
  case TYPE_CODE_ENUM: print_enum(t, stream, show); break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered("record <unknown>", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered(t->name().empty() ? std::string_view("<error type>") : t->name(), stream); break;
  case TYPE_CODE_RANGE: {
    const range_bounds *bounds = t->main_type->bounds();
    // The bounds are printed as values of the type the range is taken from, or of the range itself
    // when it has none; missing bounds count as 0.
    type *target = t->target() != nullptr ? t->target() : t;
    print_type_scalar(target, bounds != nullptr ? bounds->low : 0, stream);
    fputs_filtered("..", stream);
    print_type_scalar(target, bounds != nullptr ? bounds->high : 0, stream);
    break;
  }
  case TYPE_CODE_SET:
    fputs_filtered("set of ", stream);
    pascal_print_type(t->fields().empty() ? nullptr : t->fields()[0].type, "", stream, show - 1, level, flags);
    break;
  case TYPE_CODE_STRING: fputs_filtered("String", stream); break;
  default:
    if (!t->name().empty())
      fputs_filtered(t->name(), stream);
    else
      fprintf_filtered(stream, "<invalid unnamed pascal type code %d>", int(t->code()));
    break;
  }
}

void pascal_type_print_method_args(std::string_view physname, std::string_view methodname, ui_file &stream) {
  // Both markers are six characters long. What remains is the argument list; when it is empty, not
  // even parentheses are printed.
  if (physname.starts_with("__ct__") || physname.starts_with("__dt__")) physname.remove_prefix(6);
  fputs_filtered(methodname, stream);
  if (physname.empty()) return;
  fputs_filtered(" (", stream);
  // Each argument is its length in characters followed by its name.
  const std::string rest(physname);
  const char *p = rest.c_str();
  // For "3foo4real" the loop reads 3, prints "foo", sees more text and prints ", ", then reads 4
  // and prints "real", giving " (foo, real)". It stops at the first character that is no digit,
  // and a count larger than the text left is cut to what is there.
  while (*p >= '0' && *p <= '9') {
    char *after = nullptr;
    const long count = std::strtol(p, &after, 0);
    p = after;
    const size_t left = std::strlen(p);
    const size_t take = count < 0 ? 0 : std::min(size_t(count), left);
    fputs_filtered(std::string_view(p, take), stream);
    p += take;
    if (*p != '\0') fputs_filtered(", ", stream);
  }
  fputs_filtered(")", stream);
}

void pascal_print_func_args(type *t, ui_file &stream, const type_print_options &flags) {
  const field_list &params = t->fields();
  if (params.empty()) return;
  fputs_filtered("(", stream);
  for (size_t i = 0; i < params.size(); ++i) {
    if (i > 0) {
      fputs_filtered(", ", stream);
      wrap_here("    ");
    }
    // show -1 keeps a parameter to its type's name, and an untagged record to "{...}".
    pascal_print_type(params[i].type, "", stream, -1, 0, flags);
  }
  fputs_filtered(")", stream);
}

} // namespace vesk
