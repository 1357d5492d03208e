// Types in C and C++ declaration syntax: the base type, then the pieces before the variable's name ("*", "&", "(")
// and those after it (")", array bounds, parameter lists).
#include "vesk/languages/c/c_type_print.h"

#include "vesk/languages/c/c_language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/demangling.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_lookup.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk {
namespace {

// Bit vectors are packed eight flags to a byte, lowest bit first: index 10 reads bit 2 of byte 1.
// An index past the end reads as clear, so a vector may be shorter than the field list, and a
// field without its bits counts as neither private, protected nor virtual.
bool bit_set(const std::vector<uint8_t> &bits, size_t index) {
  return index / 8 < bits.size() && (bits[index / 8] >> (index % 8) & 1) != 0;
}

// Dereferences the C++ record without looking at `type_specific_field`, so the pointer must be set
// in whatever type gets here. `has_cplus` is the test for that.
const cplus_struct_type &cplus(const type *t) { return *t->main_type->type_specific.cplus_stuff; }

bool field_private(const type *t, size_t i) { return bit_set(cplus(t).private_field_bits, i); }
bool field_protected(const type *t, size_t i) { return bit_set(cplus(t).protected_field_bits, i); }
bool field_virtual(const type *t, size_t i) { return bit_set(cplus(t).virtual_field_bits, i); }

// The base classes take the first entries of a type's field list, so this count is also the index
// of the first real data member. For a type without C++ data it is 0 and the member loops start at
// the first field.
int n_baseclasses(const type *t) {
  return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF ? cplus(t).n_baseclasses : 0;
}

/// Hashes a string and a view of one alike, so that a table of strings is searched with a view.
struct transparent_string_hash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

bool has_cplus(const type *t) { return t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF; }

// Writes a type's name in one of four ways: as it stands for raw output, through the typedef
// tables outside C++, canonicalized with those tables as finder, or canonicalized from a cache
// when no typedef can play a part. Where no preferred or canonical spelling is found, the name is
// printed unchanged.
void print_name_maybe_canonical(std::string_view name, type *named, const type_print_options &flags, ui_file &stream) {
  if (flags.raw) {
    fputs_filtered(name, stream);
    return;
  }
  // Only a C++ name has a canonical spelling, with the typedefs the options know put in. Spelling a C name as C++
  // would look every part of it up in every symbol table; the options' own name for the type still applies.
  if (current_language()->la_language != language_cplus) {
    const std::string *preferred = named != nullptr ? find_typedef_in_hash(flags, named) : nullptr;
    fputs_filtered(preferred != nullptr ? std::string_view(*preferred) : name, stream);
    return;
  }
  // The finder holds `flags` by reference, so it may be used only while this call lasts; the
  // cached results below are plain strings and keep nothing of it.
  const typedef_finder finder = [&flags](type *t) -> std::optional<std::string> {
    if (const std::string *found = find_typedef_in_hash(flags, t)) return *found;
    return std::nullopt;
  };
  // Options that know no typedef name none, and then the canonical form depends on the name alone: it is computed
  // once for each name, without looking its parts up again.
  const bool names_none =
      flags.global_typedefs == nullptr && (flags.local_typedefs == nullptr || flags.local_typedefs->table.empty());
  // A result that depends on the typedef tables must stay out of the cache, which is keyed by the
  // name alone: the same name could come out differently under the next caller's options.
  if (!names_none) {
    const std::optional<std::string> canonical =
        installed_cplus_name_services().canonicalize_string_full(name, &finder);
    fputs_filtered(canonical ? std::string_view(*canonical) : name, stream);
    return;
  }
  // The table lives as long as the program and also remembers names without a canonical form, as
  // an empty optional, so those are not worked out again either. Its transparent hash lets the
  // lookup use the view without building a string first.
  static std::unordered_map<std::string, std::optional<std::string>, transparent_string_hash, std::equal_to<>> known;
  auto found = known.find(name);
  if (found == known.end())
    found = known.emplace(name, installed_cplus_name_services().canonicalize_string_full(name, &finder)).first;
  fputs_filtered(found->second ? std::string_view(*found->second) : name, stream);
}

bool vector_array(const type *t) { return t->code() == TYPE_CODE_ARRAY && t->main_type->flag_vector; }

// Writes a parameter list with its parentheses, such as "(int, char, ...)". With `linkage_name`
// set, artificial parameters are left out. An empty list becomes "(void)" in C++ and for
// prototyped functions outside Java, and "()" otherwise, which in C says that the parameters are
// unknown.
void print_args(type *t, ui_file &stream, bool linkage_name, enum language language, const type_print_options &flags) {
  fputs_filtered("(", stream);
  // Counts the parameters written, not those visited, so that a skipped artificial first parameter
  // leaves no comma at the start.
  int printed = 0;
  for (const field &param : t->fields()) {
    if (linkage_name && param.artificial) continue;
    if (printed > 0) {
      fputs_filtered(", ", stream);
      wrap_here("    ");
    }
    type *param_type = param.type;
    // Top-level const and volatile on a parameter are no part of a C++ function's signature, so
    // the linkage form of `f(const int)` shows `int`.
    if (language == language_cplus && linkage_name) param_type = make_cv_type(false, false, param_type, nullptr);
    // Java's parameters are written as Java writes them, through its language record.
    const language_defn *java = language == language_java ? language_def(language_java) : nullptr;
    if (java != nullptr)
      java->print_type(param_type, "", stream, -1, 0, flags);
    else
      c_print_type(param_type, "", stream, -1, 0, flags);
    ++printed;
  }
  if (printed > 0 && t->main_type->flag_varargs) {
    fputs_filtered(", ", stream);
    wrap_here("    ");
    fputs_filtered("...", stream);
  } else if (printed == 0 &&
             ((t->main_type->flag_prototyped && language != language_java) || language == language_cplus)) {
    fputs_filtered("void", stream);
  }
  fputs_filtered(")", stream);
}

// Tells "operator int" from the other operator names, since a conversion operator is declared
// without a return type. White space and then a letter or underscore must follow the keyword:
// "operator+" and "operators" fail. "operator new" and "operator delete" fail as whole words,
// while "operator newtype" passes.
bool is_type_conversion_operator(std::string_view name) {
  if (!name.starts_with("operator")) return false;
  size_t i = 8;
  if (i >= name.size() || std::strchr(" \t\f\n\r", name[i]) == nullptr) return false;
  while (i < name.size() && std::strchr(" \t\f\n\r", name[i]) != nullptr) ++i;
  if (i >= name.size() || !(std::isalpha(static_cast<unsigned char>(name[i])) || name[i] == '_')) return false;
  const std::string_view rest = name.substr(i);
  const auto word = [&](std::string_view w) {
    return rest.starts_with(w) &&
           (rest.size() == w.size() ||
            !(std::isalnum(static_cast<unsigned char>(rest[w.size()])) || rest[w.size()] == '_'));
  };
  return !word("new") && !word("delete");
}

void print_base_struct(type *t, ui_file &stream, int show, int level, const type_print_options &flags);
void print_base_enum(type *t, ui_file &stream, int show, const type_print_options &flags);

} // namespace

// Returns the part after the last "::" that lies outside brackets and quotes. In
// "A<B::C>::f(D::E)" the first and last "::" are nested, the middle one sets `last` to 9, and the
// result is "f(D::E)". A name without such a "::" comes back whole. The result is a view into
// `name`, whose characters must outlive it.
std::string_view remove_qualifiers(std::string_view name) {
  // Holds the closing bracket expected for each open one, innermost last; a "::" counts only while
  // it is empty.
  std::vector<char> stack;
  size_t last = std::string_view::npos;
  char quote = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (quote != 0) {
      // A backslash hides the character after it, so an escaped quote does not end the literal.
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    switch (c) {
    case '\'':
    case '"': quote = c; break;
    case '(': stack.push_back(')'); break;
    case '[': stack.push_back(']'); break;
    case '<': stack.push_back('>'); break;
    case ')':
    case ']':
    case '>':
      if (!stack.empty() && stack.back() == c) {
        stack.pop_back();
      } else {
        // A closer that does not match the innermost opener drops everything opened since its own
        // partner, so in "(a<b)::c" the ")" also discards the pending ">" and the "::" is still
        // seen. A closer with no partner at all is ignored, as in "operator>".
        for (size_t j = stack.size(); j-- > 0;)
          if (stack[j] == c) {
            stack.resize(j);
            break;
          }
      }
      break;
    case ':':
      if (stack.empty() && i + 1 < name.size() && name[i + 1] == ':') {
        last = i + 2;
        ++i;
      }
      break;
    default: break;
    }
  }
  return last == std::string_view::npos ? name : name.substr(last);
}

namespace {

/// The qualifiers among `instance_flags` of the type `t`, as `c_type_print_modifier` prints them.
void print_qualifiers(type *t, int instance_flags, ui_file &stream, bool need_pre_space, bool need_post_space) {
  // Once a word is out, each later one brings its own leading space, so the two space arguments
  // affect just the outer ends: const and volatile with both set give " const volatile ". With no
  // qualifier to print, neither space appears.
  bool did_print = false;
  const auto word = [&](std::string_view text) {
    if (did_print || need_pre_space) fputs_filtered(" ", stream);
    fputs_filtered(text, stream);
    did_print = true;
  };
  // A reference cannot itself be const in C++, so that flag is not shown on one.
  if ((instance_flags & TYPE_INSTANCE_FLAG_CONST) && t->code() != TYPE_CODE_REF) word("const");
  if (instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) word("volatile");
  if (instance_flags & TYPE_INSTANCE_FLAG_RESTRICT) word("restrict");
  if (const char *space = address_space_int_to_name(get_type_arch(t), instance_flags)) {
    if (did_print || need_pre_space) fputs_filtered(" ", stream);
    fprintf_filtered(stream, "@%s", space);
    did_print = true;
  }
  if (did_print && need_post_space) fputs_filtered(" ", stream);
}

} // namespace

void c_type_print_modifier(type *t, ui_file &stream, bool need_pre_space, bool need_post_space) {
  print_qualifiers(t, t->instance_flags, stream, need_pre_space, need_post_space);
}

// Writes what stands before the variable's name, target first, so the pieces come out from the
// base type towards the name. `passed_a_ptr` tells a function or array that a pointer or reference
// applies to it and a "(" is needed. A pointer to an array of 3 int thus gives "(*" here and
// ")[3]" from `c_type_print_varspec_suffix`; the two must agree on when they print parentheses.
void c_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool need_post_space,
                                 const type_print_options &flags) {
  if (t == nullptr) return;
  // `c_type_print_base` has already printed such a type by its name, and that name covers its
  // pointers and bounds. The suffix function stops by the same test.
  if (!t->name().empty() && show <= 0) return;
  quit_if_interrupted();
  // Both this and the suffix function recurse once for each level of the type, so the stack is
  // checked at each step.
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_PTR:
    c_type_print_varspec_prefix(t->target(), stream, show, true, true, flags);
    fputs_filtered("*", stream);
    c_type_print_modifier(t, stream, true, need_post_space);
    break;
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_METHODPTR: {
    // The target goes first, then the class: a data member pointer reads "int A::*". A method
    // pointer also opens a parenthesis here, which the suffix function closes before the parameter
    // list.
    c_type_print_varspec_prefix(t->target(), stream, show, false, false, flags);
    if (t->code() == TYPE_CODE_METHODPTR) fputs_filtered("(", stream);
    type *domain = t->main_type->vptr_basetype();
    const std::string_view name = domain != nullptr ? type_name_no_tag(domain) : std::string_view();
    if (!name.empty())
      print_name_maybe_canonical(name, domain, flags, stream);
    else if (domain != nullptr)
      c_type_print_base(domain, stream, -1, passed_a_ptr, flags);
    fputs_filtered("::*", stream);
    break;
  }
  case TYPE_CODE_REF:
    c_type_print_varspec_prefix(t->target(), stream, show, true, false, flags);
    fputs_filtered("&", stream);
    c_type_print_modifier(t, stream, true, need_post_space);
    break;
  case TYPE_CODE_METHOD:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_ARRAY:
    c_type_print_varspec_prefix(t->target(), stream, show, false, false, flags);
    if (passed_a_ptr) fputs_filtered("(", stream);
    break;
  // A typedef adds no text but hands `passed_a_ptr` on, so a pointer to a typedef of a function
  // still gets its parentheses when the typedef is being expanded.
  case TYPE_CODE_TYPEDEF: c_type_print_varspec_prefix(t->target(), stream, show, passed_a_ptr, false, flags); break;
  case TYPE_CODE_MODULE:
  case TYPE_CODE_INTERNAL_FUNCTION:
  case TYPE_CODE_BITSTRING: error("type not handled in c_type_print_varspec_prefix()");
  default: break;
  }
}

// Writes what follows the variable's name, in the opposite order to the prefix: a level prints its
// own piece and then its target's. An array of 2 arrays of 3 int gives "[2][3]". `demangled_args`
// drops the parameter list of the function at this level; the recursive calls pass false, so a
// function type further in still prints its own.
void c_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, bool demangled_args,
                                 const type_print_options &flags) {
  if (t == nullptr) return;
  if (!t->name().empty() && show <= 0) return;
  quit_if_interrupted();
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    int64_t low = 0, high = 0;
    const bool known = get_array_bounds(t, &low, &high);
    if (passed_a_ptr) fputs_filtered(")", stream);
    const bool vector = vector_array(t);
    fputs_filtered(vector ? " __attribute__ ((vector_size(" : "[", stream);
    // Bounds are inclusive, so 0 to 9 prints 10. Without known bounds the brackets stay empty.
    if (known) fprintf_filtered(stream, "%d", high - low + 1);
    fputs_filtered(vector ? ")))" : "]", stream);
    c_type_print_varspec_suffix(t->target(), stream, show, false, false, flags);
    break;
  }
  case TYPE_CODE_MEMBERPTR: c_type_print_varspec_suffix(t->target(), stream, show, false, false, flags); break;
  case TYPE_CODE_METHODPTR:
    fputs_filtered(")", stream);
    c_type_print_varspec_suffix(t->target(), stream, show, false, false, flags);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF: c_type_print_varspec_suffix(t->target(), stream, show, true, false, flags); break;
  case TYPE_CODE_METHOD:
  case TYPE_CODE_FUNC:
    if (passed_a_ptr) fputs_filtered(")", stream);
    if (!demangled_args) print_args(t, stream, false, current_language()->la_language, flags);
    c_type_print_varspec_suffix(t->target(), stream, show, passed_a_ptr, false, flags);
    break;
  case TYPE_CODE_TYPEDEF: c_type_print_varspec_suffix(t->target(), stream, show, passed_a_ptr, false, flags); break;
  case TYPE_CODE_MODULE:
  case TYPE_CODE_INTERNAL_FUNCTION:
  case TYPE_CODE_BITSTRING: error("type not handled in c_type_print_varspec_suffix()");
  default: break;
  }
}

void c_type_print_args(type *t, ui_file &stream, bool linkage_name, enum language language,
                       const type_print_options &flags) {
  print_args(t, stream, linkage_name, language, flags);
}

// Writes the type at the bottom of the declaration, following pointers, arrays, references and
// functions to their target and leaving their own marks to the prefix and suffix functions. With
// `show` at 0 or below, a named type at any step ends the walk with its name. A missing target
// prints "<type unknown>".
void c_type_print_base(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  quit_if_interrupted();
  check_type_stack_room();
  if (t == nullptr) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && !t->name().empty()) {
    c_type_print_modifier(t, stream, false, true);
    print_name_maybe_canonical(t->name(), t, flags, stream);
    return;
  }
  // Must come after the name test above, or a typedef would be replaced by its target even when
  // its own name was wanted.
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_TYPEDEF:
    // `check_typedef` has followed what it could, so a typedef still seen here is expected to have
    // neither a name nor a target.
    vesk_assert_as(t->name().empty(), "c_type_print_base", "TYPE_NAME (type) == NULL");
    vesk_assert_as(t->target() == nullptr, "c_type_print_base", "TYPE_TARGET_TYPE (type) == NULL");
    fputs_filtered("<unnamed typedef>", stream);
    break;
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_PTR:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_REF:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_METHODPTR: c_type_print_base(t->target(), stream, show, level, flags); break;
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: print_base_struct(t, stream, show, level, flags); break;
  case TYPE_CODE_ENUM: print_base_enum(t, stream, show, flags); break;
  case TYPE_CODE_VOID: fputs_filtered("void", stream); break;
  case TYPE_CODE_UNDEF: fputs_filtered("struct <unknown>", stream); break;
  case TYPE_CODE_ERROR: fputs_filtered(!t->name().empty() ? t->name() : "<error type>", stream); break;
  case TYPE_CODE_RANGE: fputs_filtered("<range type>", stream); break;
  case TYPE_CODE_NAMESPACE:
    fputs_filtered("namespace ", stream);
    fputs_filtered(t->main_type->tag_name, stream);
    break;
  default:
    c_type_print_modifier(t, stream, false, true);
    if (!t->name().empty())
      print_name_maybe_canonical(t->name(), t, flags, stream);
    else
      fprintf_filtered(stream, "<invalid type code %d>", int(t->code()));
    break;
  }
}

namespace {

// Writes the type arguments of a template as "[with T = int, U = char] ". Arguments that are not
// types are passed over, and when none is left nothing is printed, not even the brackets.
void print_template_arguments(type *t, ui_file &stream, const type_print_options &local) {
  if (local.raw || !has_cplus(t)) return;
  bool first = true;
  for (symbol *argument : cplus(t).template_arguments) {
    if (argument->aclass() != LOC_TYPEDEF) continue;
    if (first) {
      wrap_here("    ");
      fprintf_filtered(stream, "[with %s = ", argument->ginfo.name);
      first = false;
    } else {
      fputs_filtered(", ", stream);
      wrap_here("         ");
      fprintf_filtered(stream, "%s = ", argument->ginfo.name);
    }
    c_print_type(argument->type, "", stream, -1, 0, local);
  }
  if (!first) fputs_filtered("] ", stream);
}

// Writes ": public A, private virtual B " from the leading entries of the field list. The access
// and virtual bits use the same index as the fields, so a base class is looked up just like a
// member.
void print_base_classes(type *t, ui_file &stream, const type_print_options &local) {
  const int count = n_baseclasses(t);
  for (int i = 0; i < count; ++i) {
    wrap_here("        ");
    fputs_filtered(i == 0 ? ": " : ", ", stream);
    const size_t index = size_t(i);
    const char *access = field_private(t, index) ? "private" : field_protected(t, index) ? "protected" : "public";
    fprintf_filtered(stream, "%s%s ", access, field_virtual(t, index) ? " virtual" : "");
    const std::string_view name = type_name_no_tag(t->fields()[index].type);
    if (!name.empty())
      print_name_maybe_canonical(name, t->fields()[index].type, local, stream);
    else
      fputs_filtered("(null)", stream);
  }
  if (count > 0) fputs_filtered(" ", stream);
}

enum section_kind { s_none, s_public, s_private, s_protected };

// `section` carries the current section from one member to the next, so a label is printed only on
// a change. It starts as `s_none`, which equals no wanted section, so the first member gets a
// label. Labels are indented by `level + 2`, members by `level + 4`.
void print_section_label(ui_file &stream, int level, section_kind &section, section_kind wanted) {
  if (section == wanted) return;
  section = wanted;
  print_spaces_filtered(level + 2, stream);
  fputs_filtered(wanted == s_protected ? "protected:\n" : wanted == s_private ? "private:\n" : "public:\n", stream);
}

// Labels are needed as soon as one member departs from the default access of its keyword: anything
// not private in a class, anything private or protected in a struct or union. A struct with public
// members alone needs none.
bool need_access_labels(type *t) {
  const int first = n_baseclasses(t);
  const bool declared_class = t->main_type->flag_declared_class;
  for (size_t i = size_t(first); i < t->fields().size(); ++i) {
    const bool hidden = field_private(t, i) || field_protected(t, i);
    if (declared_class ? !field_private(t, i) : hidden) return true;
  }
  if (!has_cplus(t)) return false;
  for (const fn_fieldlist &list : cplus(t).fn_fieldlists)
    for (const fn_field &method : list.fn_fields) {
      if (declared_class ? !method.is_private : (method.is_private || method.is_protected)) return true;
    }
  return false;
}

// Builds a method's declarator from its type, for when no demangled name is to be had. The first
// argument of a non-static method is the object pointer: it is left out of the list, and its
// target's qualifiers go after the parentheses. The arguments (const A *, int) of `get` give
// "get(int) const".
void print_method_args(type *method_type, std::string_view name, bool is_static, ui_file &stream,
                       const type_print_options &flags) {
  const field_list &args = method_type->fields();
  const bool varargs = method_type->main_type->flag_varargs;
  fputs_filtered(name, stream);
  fputs_filtered("(", stream);
  // A static method has no object pointer, so its list starts at the first argument.
  const size_t first = is_static ? 0 : 1;
  if (args.size() > first) {
    for (size_t i = first; i < args.size(); ++i) {
      c_print_type(args[i].type, "", stream, 0, 0, flags);
      if (i + 1 == args.size() && varargs)
        fputs_filtered(", ...", stream);
      else if (i + 1 < args.size()) {
        fputs_filtered(", ", stream);
        wrap_here("        ");
      }
    }
  } else if (varargs) {
    fputs_filtered("...", stream);
  } else if (current_language()->la_language == language_cplus) {
    fputs_filtered("void", stream);
  }
  fputs_filtered(")", stream);
  if (!is_static) {
    vesk_assert_as(!args.empty(), "cp_type_print_method_args", "nargs > 0");
    vesk_assert_as(args[0].type->code() == TYPE_CODE_PTR, "cp_type_print_method_args",
                   "TYPE_CODE (args[0].type) == TYPE_CODE_PTR");
    type *object = args[0].type->target();
    if (object->instance_flags & TYPE_INSTANCE_FLAG_CONST) fputs_filtered(" const", stream);
    if (object->instance_flags & TYPE_INSTANCE_FLAG_VOLATILE) fputs_filtered(" volatile", stream);
    if (object->instance_flags & TYPE_INSTANCE_FLAG_RESTRICT) fputs_filtered(" restrict", stream);
  }
}

/// The methods that ptype shows: those the compiler did not make.
int printed_methods(type *t) {
  if (!has_cplus(t)) return 0;
  int count = 0;
  for (const fn_fieldlist &list : cplus(t).fn_fieldlists)
    for (const fn_field &method : list.fn_fields)
      if (!method.is_artificial) ++count;
  return count;
}

// Prints the methods grouped by name, continuing the section the fields ended in, so a method with
// the same access as the last field repeats no label. The text after the return type comes from
// the demangled linkage name if there is one, and otherwise from `print_method_args`.
void print_methods(type *t, ui_file &stream, int level, section_kind &section, bool labels_printed,
                   const type_print_options &local) {
  if (!has_cplus(t)) return;
  const cplus_struct_type &c = cplus(t);
  if (printed_methods(t) > 0 && labels_printed) fputs_filtered("\n", stream);
  const std::string_view class_name = type_name_no_tag(t);
  for (size_t i = 0; i < c.fn_fieldlists.size(); ++i) {
    const fn_fieldlist &list = c.fn_fieldlists[i];
    const bool constructor_list = list.name == class_name;
    for (size_t j = 0; j < list.fn_fields.size(); ++j) {
      const fn_field &method = list.fn_fields[j];
      if (method.is_artificial) continue;
      quit_if_interrupted();
      // Constructors, found by the class's name or their own flag, and destructors, found by the
      // "~", have no return type to print.
      const bool is_constructor = constructor_list || method.is_constructor || list.name.starts_with("~");
      print_section_label(stream, level, section,
                          method.is_protected ? s_protected
                          : method.is_private ? s_private
                                              : s_public);
      print_spaces_filtered(level + 4, stream);
      // `voffset` has three meanings here: above 1 the method is virtual, 1 marks a static one,
      // and anything lower is an ordinary method.
      if (method.voffset > 1)
        fputs_filtered("virtual ", stream);
      else if (method.voffset == 1)
        fputs_filtered("static ", stream);
      if (method.type->target() == nullptr) {
        fprintf_filtered(stream, "<undefined type> %s;\n", method.physname);
        break;
      }
      if (!is_constructor && !is_type_conversion_operator(list.name)) {
        c_print_type(method.type->target(), "", stream, -1, 0, local);
        fputs_filtered(" ", stream);
      }
      // A stub's linkage name is made from the positions `i` and `j` in the class's method lists,
      // so both must stay the true indexes even though artificial methods are skipped.
      const std::string mangled = method.is_stub ? vesk_mangle_name(t, int(i), int(j)) : std::string(method.physname);
      const std::optional<std::string> demangled =
          cplus_demangle(mangled, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style());
      if (demangled) {
        // The demangled name already has its parameters and trailing qualifiers, so just the class
        // part goes: "A::get(int) const" becomes "get(int) const". The view points into
        // `demangled`, which lives until the end of this pass.
        std::string_view text = remove_qualifiers(*demangled);
        // Text from " static" on is cut, as the keyword was already written in front of the return
        // type.
        if (const size_t cut = text.find(" static"); cut != std::string_view::npos) text = text.substr(0, cut);
        fputs_filtered(text, stream);
      } else if (method.is_stub) {
        fprintf_filtered(stream, "<badly mangled name '%s'>", mangled);
      } else {
        print_method_args(method.type, list.name, method.voffset == 1, stream, local);
      }
      fputs_filtered(";\n", stream);
    }
  }
}

// Prints a class, struct or union in as much detail as `show` asks: below 0 its name or "{...}",
// at 0 the name or, lacking a tag, the body, above 0 the body. Members are printed with `show -
// 1`, so nested bodies unfold one level less each time, and with `level + 4`, which indents them
// under their parent.
void print_base_struct(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  // The class's own typedefs and template parameters name types inside its body only.
  typedef_hash_table local_table, semi_local_table;
  type_print_options local = flags, semi_local = flags;
  if (!flags.raw) {
    // The caller's table is copied, not extended, so names added for this body do not leak into
    // what the caller prints next.
    if (flags.local_typedefs != nullptr) local_table.table = flags.local_typedefs->table;
    local.local_typedefs = &local_table;
  } else {
    local.local_typedefs = semi_local.local_typedefs = nullptr;
  }

  c_type_print_modifier(t, stream, false, true);
  fputs_filtered(t->code() == TYPE_CODE_UNION        ? "union "
                 : t->main_type->flag_declared_class ? "class "
                                                     : "struct ",
                 stream);
  const std::string_view tag = t->main_type->tag_name;
  if (!tag.empty() && !tag.starts_with("{unnamed")) {
    print_name_maybe_canonical(tag, t, flags, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  if (show < 0) {
    if (tag.empty()) fputs_filtered("{...}", stream);
    return;
  }
  if (show == 0 && !tag.empty()) return;

  print_template_arguments(t, stream, local);
  if (!flags.raw) add_template_parameters(local.local_typedefs, t);
  print_base_classes(t, stream, local);
  if (!flags.raw) {
    // The copy must be taken between these two steps: it then knows the template parameters but
    // not the class's own typedefs. The typedef lines at the end use it, so that `typedef int T`
    // is not printed with its own name T in place of `int`.
    semi_local_table.table = local_table.table;
    semi_local.local_typedefs = &semi_local_table;
    recursively_update_typedef_hash(local.local_typedefs, t);
  }

  fputs_filtered("{\n", stream);
  const bool has_methods = has_cplus(t) && !cplus(t).fn_fieldlists.empty();
  const bool has_typedefs = has_cplus(t) && !cplus(t).typedef_fields.empty();
  if (t->fields().empty() && !has_methods && !has_typedefs) {
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(t->main_type->flag_stub ? "<incomplete type>\n" : "<no data fields>\n", stream);
  }

  // The methods always print their section's label: the fields take labels too then, so that the first section of
  // a class starts with one whatever its members are.
  const bool labels = need_access_labels(t) || (flags.print_methods && printed_methods(t) > 0);
  // One variable serves both the fields and the methods, which is how `print_methods` knows the
  // last label printed.
  section_kind section = s_none;
  bool label_printed = false;
  type *vptr_base = nullptr;
  const int vptr_fieldno = get_vptr_fieldno(t, &vptr_base);
  for (size_t i = size_t(n_baseclasses(t)); i < t->fields().size(); ++i) {
    quit_if_interrupted();
    const field &f = t->fields()[i];
    // The vtable pointer's index counts within the class that holds it, so it is compared only
    // when that class is `t` itself; with an inherited pointer the same index could hit an
    // ordinary field.
    if ((vptr_base == t && int(i) == vptr_fieldno) || f.artificial) continue;
    if (labels) {
      const section_kind before = section;
      print_section_label(stream, level, section,
                          field_protected(t, i) ? s_protected
                          : field_private(t, i) ? s_private
                                                : s_public);
      label_printed |= before != section;
    }
    print_spaces_filtered(level + 4, stream);
    const bool is_static = field_is_static(f);
    if (is_static) fputs_filtered("static ", stream);
    c_print_type(f.type, f.name, stream, show - 1, level + 4, local);
    if (!is_static && f.bitsize != 0) fprintf_filtered(stream, " : %d", f.bitsize);
    fputs_filtered(";\n", stream);
  }

  if (flags.print_methods) print_methods(t, stream, level, section, label_printed || section != s_none, local);

  if (flags.print_typedefs && has_typedefs) {
    if (!t->fields().empty() || has_methods) fputs_filtered("\n", stream);
    for (const typedef_field &f : cplus(t).typedef_fields) {
      type *target = f.type;
      vesk_assert_as(target->code() == TYPE_CODE_TYPEDEF, "c_type_print_base",
                     "TYPE_CODE (target) == TYPE_CODE_TYPEDEF");
      // Steps from the typedef to what it stands for; printing the typedef itself would give its
      // name on both sides.
      target = target->target();
      print_spaces_filtered(level + 4, stream);
      fputs_filtered("typedef ", stream);
      c_print_type(target, f.name, stream, show - 1, level + 4, semi_local);
      fputs_filtered(";\n", stream);
    }
  }
  // The width argument pads the empty string to `level` spaces, lining the brace up with the start
  // of the declaration. No newline follows, since a variable's name or ";" may come next.
  fprintf_filtered(stream, "%*s}", level, "");
}

// Prints an enumeration by the same rules for `show` as a struct. An enumerator gets its value
// only where it breaks the count: A=0, B=1, C=5, D=6 prints "A, B, C = 5, D".
void print_base_enum(type *t, ui_file &stream, int show, const type_print_options &flags) {
  c_type_print_modifier(t, stream, false, true);
  // A scoped enumeration is marked as a class is.
  fputs_filtered(t->main_type->flag_declared_class ? "enum class " : "enum ", stream);
  const std::string_view tag = t->main_type->tag_name;
  if (!tag.empty() && !tag.starts_with("{unnamed")) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" ", stream);
  }
  wrap_here("    ");
  if (show < 0) {
    if (tag.empty()) fputs_filtered("{...}", stream);
    return;
  }
  if (show > 0 || tag.empty()) {
    // A scoped enumeration's underlying type is part of its declaration.
    if (t->main_type->flag_declared_class && t->target() != nullptr) {
      fputs_filtered(": ", stream);
      c_print_type(t->target(), "", stream, -1, 0, flags);
      fputs_filtered(" ", stream);
    }
    fputs_filtered("{", stream);
    int64_t expected = 0;
    bool first = true;
    for (const field &f : t->fields()) {
      quit_if_interrupted();
      if (!first) fputs_filtered(", ", stream);
      first = false;
      wrap_here("    ");
      fputs_filtered(f.name, stream);
      // `expected` is what C would assign without an initializer. After a printed value it
      // restarts there, and the increment below makes it 6 after a 5.
      if (f.loc.enumval != expected) {
        fprintf_filtered(stream, " = %d", f.loc.enumval);
        expected = f.loc.enumval;
      }
      ++expected;
    }
    fputs_filtered("}", stream);
  }
}

} // namespace

// Prints a whole declaration: base type, prefix, `varstring`, suffix. A pointer to a function
// returning int, named `f`, comes out as "int", " (*", "f" and then ")" with the parameters.
// `show` above 0 first replaces a typedef by its target; otherwise its name is kept.
void c_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) {
  if (show > 0) t = check_typedef(t);
  // A name from the typedef tables stands for the entire type, pointers and bounds included, so
  // neither prefix nor suffix may follow it.
  if (const std::optional<typedef_name> local = find_typedef_name(flags, t); local && local->name != nullptr) {
    // The name stands for the entry's type: qualifiers that only this type has go before it, as in "const T".
    print_qualifiers(t, t->instance_flags & ~local->entry_type->instance_flags, stream, false, true);
    fputs_filtered(*local->name, stream);
    if (!varstring.empty()) {
      fputs_filtered(" ", stream);
      fputs_filtered(varstring, stream);
    }
    return;
  }
  c_type_print_base(t, stream, show, level, flags);
  const type_code code = t->code();
  const bool declarator = code == TYPE_CODE_PTR || code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD ||
                          (code == TYPE_CODE_ARRAY && !t->main_type->flag_vector) || code == TYPE_CODE_MEMBERPTR ||
                          code == TYPE_CODE_METHODPTR || code == TYPE_CODE_REF;
  // The space parts the base type from a name or declarator: "int x", "int *", but plain "int". A
  // named type at `show` 0 or below has no visible declarator, so without a variable it gets no
  // space. Vector arrays are left out because their suffix brings its own space.
  if (!varstring.empty() || ((show > 0 || t->name().empty()) && declarator)) fputs_filtered(" ", stream);
  c_type_print_varspec_prefix(t, stream, show, false, !varstring.empty(), flags);
  // Callers always name the variable, if only by an empty name, so the suffix always follows.
  fputs_filtered(varstring, stream);
  // A name with "(" in it, such as "f(int)", already shows its parameters, and printing the
  // function's list as well would double them.
  const bool demangled_args = varstring.find('(') != std::string_view::npos;
  c_type_print_varspec_suffix(t, stream, show, false, demangled_args, flags);
}

// Writes a complete typedef line, from the resolved type and the symbol's name. The name is left
// out when the symbol's type already bears it and is not itself a typedef, so it is not written
// twice.
void c_print_typedef(type *t, symbol *new_symbol, ui_file &stream) {
  t = check_typedef(t);
  fputs_filtered("typedef ", stream);
  type_print(t, "", stream, 0);
  const std::string_view name = symbol_print_name(*new_symbol);
  if (new_symbol->type->name() != name || new_symbol->type->code() == TYPE_CODE_TYPEDEF) {
    fputs_filtered(" ", stream);
    fputs_filtered(name, stream);
  }
  fputs_filtered(";\n", stream);
}

} // namespace vesk
