// Types in Fortran's notation: the base type first, then the array dimensions after the declared name, innermost
// first (integer (4,3)); pointers as PTR TO -> ( integer ); derived types as a Type ... End Type block.
#include "vesk/languages/fortran/f_language.h"

#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <vector>

namespace vesk {
namespace {

/// The bounds of the index range of an array or string type; a type without one has both bounds undefined.
range_bounds bounds_of(type *t) {
  t = check_typedef(t);
  if (t->fields().empty() || t->fields()[0].type == nullptr) return {0, 0, true, true};
  type *range = check_typedef(t->fields()[0].type);
  if (range->main_type->bounds() == nullptr) return {0, 0, true, true};
  return *range->main_type->bounds();
}

/// The derived types whose components are being printed, outermost first.
std::vector<const main_type *> &types_being_expanded() {
  static std::vector<const main_type *> expanding;
  return expanding;
}

/// Whether `t` is a derived type whose components are being printed further out: one that holds itself, directly or
/// through others, which is named rather than expanded again, since expanding it would never end.
bool is_being_expanded(type *t) {
  if (t == nullptr) return false;
  const auto &expanding = types_being_expanded();
  return std::ranges::find(expanding, check_typedef(t)->main_type) != expanding.end();
}

/// Holds a derived type on the list while its components are printed, and takes it off however the printing ends.
class expansion {
public:
  explicit expansion(const main_type *t) { types_being_expanded().push_back(t); }
  ~expansion() { types_being_expanded().pop_back(); }
  expansion(const expansion &) = delete;
  expansion &operator=(const expansion &) = delete;
};

bool is_declarator_code(type_code code) {
  return code == TYPE_CODE_PTR || code == TYPE_CODE_ARRAY || code == TYPE_CODE_FUNC || code == TYPE_CODE_METHOD ||
         code == TYPE_CODE_REF;
}

} // namespace

int f77_get_lowerbound(type *t) {
  const range_bounds b = bounds_of(t);
  if (b.low_undefined) error("Lower bound may not be '*' in F77");
  return int(b.low);
}

int f77_get_upperbound(type *t) {
  const range_bounds b = bounds_of(t);
  // An assumed-size array shows one element.
  if (b.high_undefined) return f77_get_lowerbound(t);
  return int(b.high);
}

void f_print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &) {
  f_type_print_base(t, stream, show, level);
  if (!varstring.empty() ||
      ((show > 0 || t == nullptr || t->name().empty()) && t != nullptr && is_declarator_code(t->code())))
    fputs_filtered(" ", stream);
  f_type_print_varspec_prefix(t, stream, show, false);
  if (varstring.data() != nullptr) {
    fputs_filtered(varstring, stream);
    f_type_print_varspec_suffix(t, stream, show, false, 0);
  }
}

void f_type_print_varspec_prefix(type *t, ui_file &stream, int show, bool passed_a_ptr) {
  if (t == nullptr || (!t->name().empty() && show <= 0)) return;
  quit_if_interrupted();
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_PTR: f_type_print_varspec_prefix(t->target(), stream, 0, true); break;
  case TYPE_CODE_ARRAY: f_type_print_varspec_prefix(t->target(), stream, 0, false); break;
  case TYPE_CODE_FUNC:
    f_type_print_varspec_prefix(t->target(), stream, 0, false);
    if (passed_a_ptr) fputs_filtered("(", stream);
    break;
  default: break;
  }
}

void f_type_print_varspec_suffix(type *t, ui_file &stream, int show, bool passed_a_ptr, int arrayprint_recurse_level) {
  if (t == nullptr || (!t->name().empty() && show <= 0)) return;
  quit_if_interrupted();
  check_type_stack_room();
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    const int level = arrayprint_recurse_level + 1;
    if (level == 1) fputs_filtered("(", stream);
    const bool inner_array = t->target() != nullptr && t->target()->code() == TYPE_CODE_ARRAY;
    if (inner_array) f_type_print_varspec_suffix(t->target(), stream, 0, false, level);
    const int low = f77_get_lowerbound(t);
    if (low != 1) fprintf_filtered(stream, "%d:", low);
    if (bounds_of(t).high_undefined)
      fputs_filtered("*", stream);
    else
      fprintf_filtered(stream, "%d", f77_get_upperbound(t));
    if (!inner_array) f_type_print_varspec_suffix(t->target(), stream, 0, false, level);
    fputs_filtered(level == 1 ? ")" : ",", stream);
    break;
  }
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
    f_type_print_varspec_suffix(t->target(), stream, 0, true, arrayprint_recurse_level);
    fputs_filtered(")", stream);
    break;
  case TYPE_CODE_FUNC:
    f_type_print_varspec_suffix(t->target(), stream, 0, passed_a_ptr, arrayprint_recurse_level);
    if (passed_a_ptr) fputs_filtered(")", stream);
    fputs_filtered("()", stream);
    break;
  default: break;
  }
}

void f_type_print_base(type *t, ui_file &stream, int show, int level) {
  quit_if_interrupted();
  check_type_stack_room();
  wrap_here("    ");
  if (t == nullptr) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  if (show <= 0 && !t->name().empty()) {
    fputs_filtered(t->name(), stream);
    return;
  }
  if (t->code() == TYPE_CODE_TYPEDEF) {
    f_type_print_base(t->target(), stream, 0, level);
    return;
  }
  t = check_typedef(t);
  const auto indented = [&](std::string_view text) { fprintfi_filtered(level, stream, "%s", std::string(text)); };
  switch (t->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC: f_type_print_base(t->target(), stream, show, level); break;
  case TYPE_CODE_PTR:
    fputs_filtered("PTR TO -> ( ", stream);
    f_type_print_base(t->target(), stream, 0, level);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("REF TO -> ( ", stream);
    f_type_print_base(t->target(), stream, 0, level);
    break;
  case TYPE_CODE_VOID: indented("VOID"); break;
  case TYPE_CODE_UNDEF: indented("struct <unknown>"); break;
  case TYPE_CODE_ERROR: indented(t->name().empty() ? std::string_view("<error type>") : t->name()); break;
  case TYPE_CODE_RANGE: indented("<range type>"); break;
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT:
    if (t->name() == "char") {
      indented("character");
      break;
    }
    [[fallthrough]];
  default:
    if (t->code() == TYPE_CODE_STRING) {
      if (bounds_of(t).high_undefined)
        indented("character*(*)");
      else
        fprintf_filtered(stream, "character*%d", f77_get_upperbound(t));
      break;
    }
    if (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION) {
      indented(t->code() == TYPE_CODE_UNION ? "Type, C_Union :: " : "Type ");
      fputs_filtered(t->main_type->tag_name, stream);
      fputs_filtered("\n", stream);
      const expansion components(t->main_type);
      for (const field &f : t->fields()) {
        if (is_being_expanded(f.type)) {
          const type *held = check_typedef(f.type);
          fprintfi_filtered(level + 4, stream, "%s",
                            std::string(held->name().empty() ? held->main_type->tag_name : held->name()));
        } else {
          f_type_print_base(f.type, stream, show, level + 4);
        }
        fputs_filtered(" :: ", stream);
        fputs_filtered(f.name, stream);
        f_type_print_varspec_suffix(f.type, stream, 0, false, 0);
        fputs_filtered("\n", stream);
      }
      indented("End Type ");
      fputs_filtered(t->main_type->tag_name, stream);
      break;
    }
    if (t->code() == TYPE_CODE_MODULE) {
      fprintfi_filtered(level, stream, "module %s", std::string(t->main_type->tag_name));
      break;
    }
    if (t->name().empty()) error("Invalid type code (%d) in symbol table.", int(t->code()));
    indented(t->name());
    break;
  }
}

} // namespace vesk
