/*
 * Writes types in Modula-2 syntax. m2_print_type is the entry: it resolves typedefs, switches on
 * the type's code and calls itself for element, target and field types. `show` limits how far
 * definitions open up: record fields print at 0, so a named record inside another appears as its
 * tag, and parameters print at -1. Long sets and unbounded arrays arrive as structs and are
 * recognised by their fields, so those tests have to run before the record printer. The set
 * helpers share one path: a set's first field gives its index type, and that type gives the
 * bounds.
 */
#include "vesk/languages/modula2/m2_type_print.h"

#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"

namespace vesk {
namespace {

// Null stands for both a missing type and a type without bounds, so callers need one test.
const range_bounds *bounds_of(const type *t) { return t != nullptr ? t->main_type->bounds() : nullptr; }

// The set itself must not be null; a set without fields gives a null index type, which bounds_of
// and m2_print_bounds accept.
type *set_index_type(const type *set) { return set->fields().empty() ? nullptr : set->fields()[0].type; }

void print_long_set(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  const std::string_view name = !t->main_type->tag_name.empty() ? t->main_type->tag_name : t->name();
  if (!name.empty()) {
    fputs_filtered(name, stream);
    // At show 0 the name is enough. A set without a name goes on to its definition, having nothing
    // else to print.
    if (show == 0) return;
    fputs_filtered(" = ", stream);
  }
  int64_t low = 0, high = 0;
  if (!get_long_set_bounds(t, &low, &high)) {
    fputs_filtered("SET OF <unknown>", stream);
    return;
  }
  fputs_filtered("SET OF ", stream);
  type *of_type = nullptr;
  // When the bounds span the whole element type, its name replaces the range: a set over 0 to 255
  // of an unsigned 8-bit CHAR prints as SET OF CHAR, while one over 0 to 127 prints its bounds.
  if (m2_is_long_set_of_type(t, &of_type)) {
    m2_print_type(of_type, "", stream, show - 1, level, flags);
    return;
  }
  // Base classes take up the first fields, so the set's own pieces begin after them.
  const int first = n_baseclasses(t);
  fputs_filtered("[", stream);
  m2_print_bounds(set_index_type(t->fields()[size_t(first)].type), stream, false);
  fputs_filtered("..", stream);
  m2_print_bounds(set_index_type(t->fields().back().type), stream, true);
  fputs_filtered("]", stream);
}

void print_record(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  const std::string_view tag = t->main_type->tag_name;
  // A tag that begins with `$$` is treated like a missing one and is not printed.
  const bool named = !tag.empty() && !tag.starts_with("$$");
  if (named) {
    fputs_filtered(tag, stream);
    if (show > 0) fputs_filtered(" = ", stream);
  }
  wrap_here("    ");
  if (show < 0) {
    fputs_filtered("RECORD ... END ", stream);
    return;
  }
  if (show == 0) return;
  fputs_filtered("RECORD\n", stream);
  for (size_t i = size_t(n_baseclasses(t)); i < t->fields().size(); ++i) {
    quit_if_interrupted();
    const field &f = t->fields()[i];
    print_spaces_filtered(level + 4, stream);
    fputs_filtered(f.name, stream);
    fputs_filtered(" : ", stream);
    // Printing fields at show 0 also ends recursion: in a record `list` whose field `next` points
    // to `list`, the field prints as POINTER TO list instead of opening the record again. The
    // deeper level indents whatever the field's type puts on lines of its own.
    m2_print_type(f.type, "", stream, 0, level + 4, flags);
    if (f.bitsize != 0) fprintf_filtered(stream, " : %d", int(f.bitsize));
    fputs_filtered(";\n", stream);
  }
  fprintfi_filtered(level, stream, "END ");
}

void print_procedure(type *t, ui_file &stream, const type_print_options &flags) {
  fputs_filtered("PROCEDURE ", stream);
  fputs_filtered(t->name(), stream);
  type *result = t->target();
  if (result == nullptr || result->code() == TYPE_CODE_VOID) return;
  fputs_filtered(" (", stream);
  for (size_t i = 0; i < t->fields().size(); ++i) {
    if (i > 0) {
      fputs_filtered(", ", stream);
      wrap_here("    ");
    }
    // At -1 a record parameter is reduced to RECORD ... END, which keeps the heading short.
    m2_print_type(t->fields()[i].type, "", stream, -1, 0, flags);
  }
  fputs_filtered(")", stream);
  fputs_filtered(" : ", stream);
  m2_print_type(result, "", stream, 0, 0, flags);
}

void print_enum(type *t, ui_file &stream, int show) {
  if (show < 0) {
    if (t->main_type->tag_name.empty()) fputs_filtered("(...)", stream);
    return;
  }
  // Without a tag no name can stand for the type, so the literals are listed at show 0 too.
  if (show == 0 && !t->main_type->tag_name.empty()) return;
  print_enum_literals(t, stream, "=");
}

} // namespace

void m2_print_bounds(type *t, ui_file &stream, bool print_high) {
  if (t == nullptr) return;
  if (t->code() == TYPE_CODE_RANGE && t->main_type->bounds() != nullptr) {
    const range_bounds &b = *t->main_type->bounds();
    // The bound is printed as a value of the range's target type, so a range over characters shows
    // characters and not their codes. Without a target the range type itself is used.
    print_type_scalar(t->target() != nullptr ? t->target() : t, print_high ? b.high : b.low, stream);
    return;
  }
  // An enumeration or a character type used as an index directly: its own first or last value.
  int64_t low = 0, high = 0;
  // A negative result means the type has no discrete bounds, and then nothing is printed.
  if (get_discrete_bounds(t, low, high) >= 0) print_type_scalar(t, print_high ? high : low, stream);
}

// True for a struct made up, after its base classes, of unnamed set fields whose ranges follow on
// from each other. Fields over [0..31] and [32..63] qualify, since 31 + 1 is 32; [0..31] and
// [40..63] do not. A single field passes without its bounds being looked at, so
// get_long_set_bounds can still fail on a struct accepted here.
bool m2_is_long_set(type *t) {
  if (t == nullptr || t->code() != TYPE_CODE_STRUCT) return false;
  const size_t first = size_t(n_baseclasses(t));
  const field_list &fields = t->fields();
  if (fields.size() <= first) return false;
  for (size_t i = first; i < fields.size(); ++i) {
    const field &f = fields[i];
    if (f.type == nullptr || f.type->code() != TYPE_CODE_SET || !f.name.empty()) return false;
    if (i == first) continue;
    const range_bounds *previous = bounds_of(set_index_type(fields[i - 1].type));
    const range_bounds *current = bounds_of(set_index_type(f.type));
    if (previous == nullptr || current == nullptr || previous->high + 1 != current->low) return false;
  }
  return true;
}

// Takes the low bound of the first piece and the high bound of the last, so [0..31] and [32..63]
// give 0 and 63. That is the full span because m2_is_long_set has checked that the pieces are
// adjacent; run that test first, as field types are used here without a null check. On false,
// `low` and `high` keep their old values.
bool get_long_set_bounds(type *t, int64_t *low, int64_t *high) {
  if (t->code() != TYPE_CODE_STRUCT) error("expecting long_set");
  const size_t first = size_t(n_baseclasses(t));
  if (t->fields().size() <= first) return false;
  const range_bounds *low_bounds = bounds_of(set_index_type(t->fields()[first].type));
  const range_bounds *high_bounds = bounds_of(set_index_type(t->fields().back().type));
  if (low_bounds == nullptr || high_bounds == nullptr) return false;
  *low = low_bounds->low;
  *high = high_bounds->high;
  return true;
}

// `of_type` is set before the bounds are compared, so it may have changed even when the result is
// false; use it after a true result.
bool m2_is_long_set_of_type(type *t, type **of_type) {
  if (t->code() != TYPE_CODE_STRUCT) error("expecting long_set");
  int64_t l1 = 0, h1 = 0;
  if (!get_long_set_bounds(t, &l1, &h1)) return false;
  type *range = set_index_type(t->fields()[size_t(n_baseclasses(t))].type);
  if (range == nullptr || range->target() == nullptr) return false;
  type *element = check_typedef(range->target());
  *of_type = element;
  int64_t l2 = 0, h2 = 0;
  // A character type of no size (damaged debugging information) has no such range to shift out.
  if (element->code() == TYPE_CODE_CHAR && !element->is_unsigned() && element->length > 0 && element->length < 8) {
    // A signed character of length 1 gives -128 to 127. Lengths below 8 keep the shift at 55 or
    // less; a length of 8 would shift into the sign bit of int64_t, so it takes the other branch.
    l2 = -(int64_t(1) << (8 * element->length - 1));
    h2 = (int64_t(1) << (8 * element->length - 1)) - 1;
  } else if (get_discrete_bounds(element, l2, h2) < 0) {
    error("long_set failed to find discrete bounds for its subtype");
  }
  return l1 == l2 && h1 == h2;
}

// Recognises the two-field struct that stands for an open array: a pointer to the elements, then
// the highest index. The evaluators of HIGH and of subscripts rely on this test and then use
// fields 0 and 1 by position.
bool m2_is_unbounded_array(type *t) {
  if (t == nullptr || t->code() != TYPE_CODE_STRUCT || t->fields().size() != 2) return false;
  const field &contents = t->fields()[0];
  return contents.name == "_m2_contents" && contents.type != nullptr && contents.type->code() == TYPE_CODE_PTR &&
         t->fields()[1].name == "_m2_high";
}

void m2_print_type(type *t, std::string_view, ui_file &stream, int show, int level, const type_print_options &flags) {
  // Null is let through to be reported as unknown below, since a damaged or incomplete type can
  // have a null target.
  if (t != nullptr) t = check_typedef(t);
  quit_if_interrupted();
  // Types nest to any depth and this function recurses for each level, so room on the stack is
  // checked on every entry.
  check_type_stack_room();
  wrap_here("    ");
  if (t == nullptr) {
    fputs_filtered("<type unknown>", stream);
    return;
  }
  switch (t->code()) {
  case TYPE_CODE_SET:
    fputs_filtered("SET [", stream);
    m2_print_bounds(set_index_type(t), stream, false);
    fputs_filtered("..", stream);
    m2_print_bounds(set_index_type(t), stream, true);
    fputs_filtered("]", stream);
    break;
  case TYPE_CODE_STRUCT:
    // The two tests cannot both hold: a long set has unnamed fields after its base classes, an
    // unbounded array has two named ones.
    if (m2_is_long_set(t)) {
      print_long_set(t, stream, show, level, flags);
    } else if (m2_is_unbounded_array(t)) {
      if (show > 0) {
        fputs_filtered("ARRAY OF ", stream);
        m2_print_type(t->fields()[0].type->target(), "", stream, 0, level, flags);
      }
    } else {
      print_record(t, stream, show, level, flags);
    }
    break;
  case TYPE_CODE_TYPEDEF:
    if (!t->name().empty()) {
      fputs_filtered(t->name(), stream);
      fputs_filtered(" = ", stream);
    }
    m2_print_type(t->target(), "", stream, show, level, flags);
    break;
  case TYPE_CODE_ARRAY: {
    fputs_filtered("ARRAY [", stream);
    type *index = t->fields().empty() ? nullptr : t->fields()[0].type;
    const range_bounds *bounds = bounds_of(index);
    // Bounds are printed when the element has a size and the upper bound is known; otherwise the
    // brackets stay empty, as in ARRAY [] OF CHAR.
    if (t->target() != nullptr && t->target()->length > 0 && bounds != nullptr && !bounds->high_undefined) {
      m2_print_bounds(index, stream, false);
      fputs_filtered("..", stream);
      m2_print_bounds(index, stream, true);
    }
    fputs_filtered("] OF ", stream);
    m2_print_type(t->target(), "", stream, show, level, flags);
    break;
  }
  case TYPE_CODE_PTR:
    fputs_filtered((t->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0 ? "[...] : " : "POINTER TO ", stream);
    m2_print_type(t->target(), "", stream, show, level, flags);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("VAR", stream);
    m2_print_type(t->target(), "", stream, show, level, flags);
    break;
  case TYPE_CODE_METHOD: fprintf_filtered(stream, "%s %s", "method", "is unknown"); break;
  case TYPE_CODE_FUNC: print_procedure(t, stream, flags); break;
  case TYPE_CODE_UNION: fputs_filtered("union", stream); break;
  case TYPE_CODE_ENUM: print_enum(t, stream, show); break;
  case TYPE_CODE_VOID: break;
  case TYPE_CODE_UNDEF: fprintf_filtered(stream, "%s %s", "undef", "is unknown"); break;
  case TYPE_CODE_ERROR: fprintf_filtered(stream, "%s %s", "error", "is unknown"); break;
  case TYPE_CODE_RANGE: {
    // A range of one value prints as the range it is, as any other does.
    fputs_filtered("[", stream);
    m2_print_bounds(t, stream, false);
    fputs_filtered("..", stream);
    m2_print_bounds(t, stream, true);
    fputs_filtered("]", stream);
    break;
  }
  // Simple types such as INTEGER or CHAR have no structure to spell out and print as their name.
  default: fputs_filtered(t->name(), stream); break;
  }
}

void m2_print_typedef(type *t, symbol *new_symbol, ui_file &stream) {
  t = check_typedef(t);
  fputs_filtered("TYPE ", stream);
  type *own = new_symbol->type;
  // A type whose own name equals the symbol's would print as a definition of itself, as in INTEGER
  // = INTEGER, so the left side becomes <builtin>.
  if (own == nullptr || own->name().empty() || own->name() != new_symbol->ginfo.name)
    fprintf_filtered(stream, "%s = ", symbol_print_name(*new_symbol));
  else
    fputs_filtered("<builtin> = ", stream);
  // Show 0 keeps a named record or long set on the right side down to its name.
  type_print(t, "", stream, 0);
  fputs_filtered(";\n", stream);
}

} // namespace vesk
