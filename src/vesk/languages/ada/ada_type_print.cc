// The Ada type printer.
#include "vesk/languages/ada/ada_type_print.h"

#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_value_print.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/languages/c/c_type_print.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/types/type_construction.h"

#include <cctype>
#include <string>

namespace vesk {

// Writes a type to a stream in Ada syntax. `ada_print_type` either stops at the type's name or
// picks a helper by the type's code, and the helpers call back into it for elements, components
// and results. `show` sets how much is expanded: at 0 or below, a type whose name decodes is only
// named; above 0 its definition is written, and its components get one less. `level` is the
// indentation column. Bounds and variant choices are parsed out of encoded names. Nested records
// share one static path, which stops the recursion when a record contains itself.
std::optional<std::string> decoded_type_name(type *t) {
  const std::string_view raw_name = ada_type_name(t);
  if (raw_name.empty()) return std::nullopt;
  // The cut at the "___" suffix comes first, so that the search for the last "__" below sees only
  // the name proper.
  std::string name(raw_name.substr(0, ada_name_prefix_len(raw_name)));
  if (name.empty()) return std::nullopt;
  const size_t last = name.rfind("__");
  if (last == std::string::npos) return name;
  // The last part has to start with a lower-case letter: "pkg__rec" goes on to become "pkg.rec",
  // while "pkg__Trec" or a name ending in "__" gives no name. Without a name `ada_print_type`
  // writes out the definition even at `show` 0.
  if (last + 2 >= name.size() || !std::islower(static_cast<unsigned char>(name[last + 2]))) return std::nullopt;
  std::string dotted;
  for (size_t i = 0; i < name.size();) {
    if (name.compare(i, 2, "__") == 0) {
      dotted += '.';
      i += 2;
    } else {
      dotted += name[i++];
    }
  }
  return dotted;
}

namespace {

/// The name up to its first "___".
std::string_view prefix_of(std::string_view name) { return name.substr(0, ada_name_prefix_len(name)); }

// Takes the bounds from the type itself, not from an encoded name; any type that is neither a
// range nor an enumeration is shown by its name alone.
void print_range(type *t, ui_file &stream) {
  switch (t->code()) {
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ENUM: {
    // The bounds are formatted by the type the range is over; an enumeration without a target
    // formats its own.
    type *target = t->target() != nullptr ? t->target() : t;
    ada_print_scalar(target, ada_discrete_type_low_bound(t), stream);
    fputs_filtered(" .. ", stream);
    ada_print_scalar(target, ada_discrete_type_high_bound(t), stream);
    break;
  }
  default: fputs_filtered(prefix_of(t->name()), stream); break;
  }
}

/// A bound from the bounds text at `n`: a literal, or a discriminant's name.
void print_range_bound(type *t, std::string_view bounds, size_t &n, ui_file &stream) {
  // On return `n` stands at the start of the next bound, so two calls in a row read the low and
  // then the high one. With "_1__10" and `n` 1, the first call prints 1 and moves `n` from 2 over
  // the "__" to 4, where the second reads 10.
  if (std::optional<scanned_number> number = ada_scan_number(bounds, n)) {
    n = number->next;
    // A negative literal of an integer-coded base type would print as a large unsigned number.
    if (bounds[n - 1] == 'm' && t != nullptr && t->code() == TYPE_CODE_INT) t = nullptr;
    ada_print_scalar(t, number->value, stream);
    if (n < bounds.size() && bounds[n] == '_') n += 2;
    return;
  }
  // `n` can lie past the end, as when the name holds no bounds text and `n` is still 1; `substr`
  // would then throw, so an empty bound is used.
  const std::string_view bound = n < bounds.size() ? bounds.substr(n) : std::string_view();
  const size_t end = bound.find("__");
  if (end == std::string_view::npos) {
    fputs_filtered(bound, stream);
    n += bound.size();
  } else {
    fputs_filtered(bound.substr(0, end), stream);
    n += end + 2;
  }
}

// The bound is not in the type's name but in a variable named after the type, such as "t___L" for
// the low bound of "t". If that variable gives no value, "?" is printed and the rest of the type
// still follows.
void print_dynamic_range_bound(type *t, std::string_view prefix, std::string_view suffix, ui_file &stream) {
  std::string name(prefix);
  name += suffix;
  if (std::optional<int64_t> bound = get_int_var_value(name))
    ada_print_scalar(t, *bound, stream);
  else
    fputs_filtered("?", stream);
}

// Decodes names of the form "t___XDLU_1__10": after "___XD", an L and a U say which bounds are
// written in the name, and the text from the next underscore holds them. This one prints as "1 ..
// 10". For "t___XDU_10" the low bound is looked up as "t___L" and only the 10 is read from the
// name. The type must be non-null and named.
void print_range_type(type *raw_type, ui_file &stream) {
  vesk_assert_as(raw_type != nullptr, "print_range_type", "raw_type != NULL");
  const std::string_view name = raw_type->name();
  vesk_assert_as(!name.empty(), "print_range_type", "name != NULL");
  // Only a range type has a base to format its bounds by; any other type serves as its own.
  type *base_type = raw_type->code() == TYPE_CODE_RANGE ? raw_type->target() : raw_type;
  const size_t xd = name.find("___XD");
  if (xd == std::string_view::npos) {
    print_range(raw_type, stream);
    return;
  }
  const std::string_view prefix = name.substr(0, xd);
  std::string_view info = name.substr(xd + 5);
  const size_t underscore = info.find('_');
  // Taken before the L is dropped from `info` below; the view keeps its place, so the high bound
  // goes on where the low one ended.
  const std::string_view bounds = underscore == std::string_view::npos ? std::string_view() : info.substr(underscore);
  size_t n = 1;
  if (info.starts_with('L')) {
    print_range_bound(base_type, bounds, n, stream);
    // Dropping the L brings a following U to the front, where the test for the high bound looks.
    info.remove_prefix(1);
  } else {
    print_dynamic_range_bound(base_type, prefix, "___L", stream);
  }
  fputs_filtered(" .. ", stream);
  if (info.starts_with('U'))
    print_range_bound(base_type, bounds, n, stream);
  else
    print_dynamic_range_bound(base_type, prefix, "___U", stream);
}

// Literals are numbered from 0, and a value is shown only where it breaks the count: values 0, 5
// and 6 print as "(a, b => 5, c)", since `expected` restarts from 5 and reaches 6 by itself.
void print_enum_type(type *t, ui_file &stream) {
  fputs_filtered("(", stream);
  wrap_here(" ");
  int64_t expected = 0;
  for (size_t i = 0; i < t->fields().size(); ++i) {
    quit_if_interrupted();
    if (i > 0) fputs_filtered(", ", stream);
    wrap_here("    ");
    const field &literal = t->fields()[i];
    fputs_filtered(ada_enum_name(literal.name), stream);
    if (literal.loc.enumval != expected) {
      fprintf_filtered(stream, " => %s", std::to_string(literal.loc.enumval));
      expected = literal.loc.enumval;
    }
    ++expected;
  }
  fputs_filtered(")", stream);
}

// `small` is the real value of the stored integer 1. It is added only when it differs from the
// delta: a delta of 0.1 held in steps of 0.0625 prints as "delta 0.1 <'small = 0.0625>". A
// negative delta is taken as unknown.
void print_fixed_point_type(type *t, ui_file &stream) {
  const long double delta = ada_delta(t);
  const long double small = ada_fixed_to_float(t, 1);
  if (delta < 0) {
    fputs_filtered("delta ??", stream);
    return;
  }
  fprintf_filtered(stream, "delta %g", double(delta));
  if (delta != small) fprintf_filtered(stream, " <'small = %g>", double(small));
}

// Handles simple arrays, packed arrays and array descriptors. A simple array has one nested array
// type per dimension, and its index ranges come from a parallel "___XA" type if there is one,
// otherwise from the array types themselves. Other arrays show one "<>" per dimension.
void print_array_type(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  // The coercion can yield null, so the null test has to come after it.
  if (ada_is_constrained_packed_array_type(t)) t = ada_coerce_to_simple_array_type(t);
  fputs_filtered("array (", stream);
  if (t == nullptr) {
    fputs_filtered("<undecipherable array type>", stream);
    return;
  }
  unsigned bitsize = 0;
  // Stays -1 unless the "___XA" type tells the number of dimensions; the element type is looked up
  // with this count.
  int n_indices = -1;
  if (ada_is_simple_array_type(t)) {
    type *range_desc = ada_find_parallel_type(t, "___XA");
    ada_fixup_array_indexes_type(range_desc);
    if (range_desc == nullptr) {
      // With no count to go by, every directly nested array type is taken as a further dimension.
      for (type *level_type = t; level_type != nullptr && level_type->code() == TYPE_CODE_ARRAY;
           level_type = level_type->target()) {
        if (level_type != t) fputs_filtered(", ", stream);
        print_range(level_type->fields()[0].type, stream);
        if (level_type->fields()[0].bitsize > 0) bitsize = level_type->fields()[0].bitsize;
      }
    } else {
      // The count separates dimensions from elements that are arrays themselves: only this many
      // levels are stepped through, and the rest belongs to the element type.
      n_indices = int(range_desc->fields().size());
      type *level_type = t;
      for (int k = 0; k < n_indices; ++k) {
        if (k > 0) fputs_filtered(", ", stream);
        print_range_type(range_desc->fields()[size_t(k)].type, stream);
        if (level_type != nullptr && level_type->code() == TYPE_CODE_ARRAY) {
          if (level_type->fields()[0].bitsize > 0) bitsize = level_type->fields()[0].bitsize;
          level_type = level_type->target();
        }
      }
    }
  } else {
    const int arity = ada_array_arity(t);
    for (int i = arity; i > 0; --i) fputs_filtered(i == arity ? "<>" : ", <>", stream);
  }
  fputs_filtered(") of ", stream);
  wrap_here("");
  // 0 stays 0 here. Lowered to -1, it would shorten an unnamed record element to "record ... end
  // record".
  ada_print_type(ada_array_element_type(t, n_indices), "", stream, show == 0 ? 0 : show - 1, level + 1, flags);
  if (bitsize > 0) fprintf_filtered(stream, " <packed: %d-bit elements>", bitsize);
}

// Declared ahead because it and `print_record_field_types` call each other for wrapped and variant
// records.
int print_selected_record_field_types(type *t, type *outer, int first, int last, ui_file &stream, int show, int level,
                                      const type_print_options &flags);

/// The records whose components are being printed, each within the one before it.
record_path &records_being_printed() {
  static record_path open;
  return open;
}

// Prints all components of `t` and returns a count of which callers use the sign: positive if
// something was printed, 0 for an empty record, negative for an incomplete one. `outer` is the
// record in which the discriminants of variant parts are looked up.
int print_record_field_types(type *t, type *outer, ui_file &stream, int show, int level,
                             const type_print_options &flags) {
  const record_step step(records_being_printed(), t);
  if (step.again()) {
    const std::string_view name = ada_type_name(ada_check_typedef(t));
    fprintf_filtered(stream, "\n%*s<type cycle: %s holds itself>", level + 4, "",
                     name.empty() ? std::string_view("the type") : name);
    // The notice counts as output, so the caller closes the record normally instead of adding
    // "null;".
    return 1;
  }
  return print_selected_record_field_types(t, outer, 0, int(t->fields().size()) - 1, stream, show, level, flags);
}

/// The choices of variant `field_num` ("S1R3T5O"), as " =>"-ended Ada choices; false for a name it cannot read.
bool print_choices(type *t, int field_num, ui_file &stream, type *val_type) {
  // "S1R3T5O" prints as "1 | 3 .. 5 | others =>": S takes one number, R two numbers joined by T,
  // and O none. The end of the name or an underscore ends the list.
  const std::string_view name = t->fields()[size_t(field_num)].name;
  size_t p = 0;
  bool have_output = false;
  // A leading V and its number come before the choices and are not printed.
  if (name.starts_with('V')) {
    std::optional<scanned_number> skipped = ada_scan_number(name, 1);
    if (!skipped) {
      fputs_filtered("?? =>", stream);
      return false;
    }
    p = skipped->next;
  }
  for (;;) {
    const char c = p < name.size() ? name[p] : '\0';
    if (c == '\0' || c == '_') {
      fputs_filtered(" =>", stream);
      return true;
    }
    if (c == 'S' || c == 'R' || c == 'O') {
      if (have_output) fputs_filtered(" | ", stream);
      have_output = true;
    }
    if (c == 'S') {
      std::optional<scanned_number> w = ada_scan_number(name, p + 1);
      if (!w) break;
      ada_print_scalar(val_type, w->value, stream);
      p = w->next;
    } else if (c == 'R') {
      std::optional<scanned_number> low = ada_scan_number(name, p + 1);
      if (!low || low->next >= name.size() || name[low->next] != 'T') break;
      std::optional<scanned_number> high = ada_scan_number(name, low->next + 1);
      if (!high) break;
      ada_print_scalar(val_type, low->value, stream);
      fputs_filtered(" .. ", stream);
      ada_print_scalar(val_type, high->value, stream);
      p = high->next;
    } else if (c == 'O') {
      fputs_filtered("others", stream);
      ++p;
    } else {
      break;
    }
  }
  fputs_filtered("?? =>", stream);
  return false;
}

// Writes one "when" per member of the variant union. A member whose choices are readable is a
// record, whose components are listed beneath, or "null;" if there are none.
void print_variant_clauses(type *t, int field_num, type *outer, ui_file &stream, int show, int level,
                           const type_print_options &flags) {
  type *var_type = t->fields()[size_t(field_num)].type;
  // The discriminant's type is found through the field's own type, before `var_type` is replaced
  // by its target or its parallel type; it decides how the choices are formatted.
  type *discr_type = ada_variant_discrim_type(var_type, outer);
  if (var_type->code() == TYPE_CODE_PTR) {
    var_type = var_type->target();
    if (var_type == nullptr || var_type->code() != TYPE_CODE_UNION) return;
  }
  if (type *parallel = ada_find_parallel_type(var_type, "___XVU")) var_type = parallel;
  for (int i = 0; i < int(var_type->fields().size()); ++i) {
    quit_if_interrupted();
    fprintf_filtered(stream, "\n%*swhen ", level + 4, "");
    if (print_choices(var_type, i, stream, discr_type)) {
      if (print_record_field_types(var_type->fields()[size_t(i)].type, outer, stream, show, level + 4, flags) <= 0)
        fputs_filtered(" null;", stream);
    } else {
      // With unreadable choices the member is printed as a field of the union, through the
      // one-element range from `i` to `i`.
      print_selected_record_field_types(var_type, outer, i, i, stream, show, level + 4, flags);
    }
  }
}

void print_variant_part(type *t, int field_num, type *outer, ui_file &stream, int show, int level,
                        const type_print_options &flags) {
  fprintf_filtered(stream, "\n%*scase %s is", level + 4, "",
                   ada_variant_discrim_name(t->fields()[size_t(field_num)].type));
  print_variant_clauses(t, field_num, outer, stream, show, level + 4, flags);
  fprintf_filtered(stream, "\n%*send case;", level + 4, "");
}

// Prints fields `first` to `last`, both included. Parent and ignored fields are skipped, so a
// record made up of these alone returns 0.
int print_selected_record_field_types(type *t, type *outer, int first, int last, ui_file &stream, int show, int level,
                                      const type_print_options &flags) {
  // An empty record arrives with `last` -1; the stub flag tells one whose fields are not known
  // (-1) from one that has none (0).
  if (first > last) return t->main_type->flag_stub ? -1 : 0;
  int count = 0;
  for (int i = first; i <= last; ++i) {
    quit_if_interrupted();
    if (ada_is_parent_field(t, i) || ada_is_ignored_field(t, i)) continue;
    const field &f = t->fields()[size_t(i)];
    if (ada_is_wrapper_field(t, i)) {
      // A wrapper's components appear at the same level, as if they were the record's own, and `t`
      // becomes the record in which their discriminants are sought.
      count += print_record_field_types(f.type, t, stream, show, level, flags);
    } else if (ada_is_variant_part(t, i)) {
      print_variant_part(t, i, outer, stream, show, level, flags);
      // A variant part makes the result positive whatever came before; callers need no exact
      // count.
      count = 1;
    } else {
      ++count;
      // An empty string padded to a width of `level + 4` gives the indentation; the other line
      // starts use the same device.
      fprintf_filtered(stream, "\n%*s", level + 4, "");
      ada_print_type(f.type, f.name, stream, show - 1, level + 4, flags);
      fputs_filtered(";", stream);
    }
  }
  return count;
}

// A named parent is mentioned in the heading and its components are left out, while those of an
// unnamed parent are listed first, since no name would lead the reader to them.
void print_record_type(type *type0, ui_file &stream, int show, int level, const type_print_options &flags) {
  // A parallel "___XVE" type, where there is one, replaces the record for everything below, the
  // search for the parent included.
  type *t = ada_find_parallel_type(type0, "___XVE");
  if (t == nullptr) t = type0;
  type *parent = ada_parent_type(t);
  if (!ada_type_name(parent).empty()) {
    // A name that does not decode is shown as it is: the debugging information is then incomplete.
    const std::optional<std::string> parent_name = decoded_type_name(parent);
    fprintf_filtered(stream, "new %s with record", parent_name ? *parent_name : std::string(ada_type_name(parent)));
  } else if (parent == nullptr && ada_is_tagged_type(t, false)) {
    fputs_filtered("tagged record", stream);
  } else {
    fputs_filtered("record", stream);
  }
  if (show < 0) {
    fputs_filtered(" ... end record", stream);
    return;
  }
  int count = 0;
  if (parent != nullptr && ada_type_name(parent).empty())
    count += print_record_field_types(parent, parent, stream, show, level, flags);
  count += print_record_field_types(t, t, stream, show, level, flags);
  if (count > 0)
    fprintf_filtered(stream, "\n%*send record", level, "");
  else if (count < 0)
    fputs_filtered(" <incomplete type> end record", stream);
  else
    fputs_filtered(" null; end record", stream);
}

// A union has no discriminant to name, so it is shown as a record with "?" for the discriminant
// and for each choice, one member per "when".
void print_unchecked_union_type(type *t, ui_file &stream, int show, int level, const type_print_options &flags) {
  if (show < 0) {
    fputs_filtered("record (?) is ... end record", stream);
    return;
  }
  if (t->fields().empty()) {
    fputs_filtered("record (?) is null; end record", stream);
    return;
  }
  fprintf_filtered(stream, "record (?) is\n%*scase ? is", level + 4, "");
  for (const field &f : t->fields()) {
    quit_if_interrupted();
    fprintf_filtered(stream, "\n%*swhen ? =>\n%*s", level + 8, "", level + 12, "");
    ada_print_type(f.type, f.name, stream, show - 1, level + 12, flags);
    fputs_filtered(";", stream);
  }
  fprintf_filtered(stream, "\n%*send case;\n%*send record", level + 4, "", level, "");
}

// A void result makes a procedure; a missing one still prints as a function, with its return type
// given as unknown. Parameters are numbered a1, a2 and so on, and printed with `show` -1, so that
// unnamed records and enumerations among them are shortened.
void print_func_type(type *t, ui_file &stream, std::string_view name, const type_print_options &flags) {
  type *result = t->target();
  fputs_filtered(result != nullptr && result->code() == TYPE_CODE_VOID ? "procedure" : "function", stream);
  if (!name.empty()) fprintf_filtered(stream, " %s", name);
  if (!t->fields().empty()) {
    fputs_filtered(" (", stream);
    for (size_t i = 0; i < t->fields().size(); ++i) {
      if (i > 0) {
        fputs_filtered("; ", stream);
        wrap_here("    ");
      }
      fprintf_filtered(stream, "a%d: ", int(i + 1));
      ada_print_type(t->fields()[i].type, "", stream, -1, 0, flags);
    }
    fputs_filtered(")", stream);
  }
  if (result == nullptr) {
    fputs_filtered(" return <unknown return type>", stream);
  } else if (result->code() != TYPE_CODE_VOID) {
    fputs_filtered(" return ", stream);
    ada_print_type(result, "", stream, 0, 0, flags);
  }
}

} // namespace

void ada_print_type(type *type0, std::string_view varstring, ui_file &stream, int show, int level,
                    const type_print_options &flags) {
  // Nested types recurse through this function, so the stack is checked on each entry, before
  // anything is printed.
  check_type_stack_room();
  // The structure comes from the resolved base type but the name below from `type0`, so a type
  // keeps its own name even where its base is what gets expanded.
  type *t = ada_check_typedef(ada_get_base_type(type0));
  const std::optional<std::string> type_name = decoded_type_name(type0);
  const bool is_var_decl = !varstring.empty();
  if (t == nullptr) {
    if (is_var_decl) fprintf_filtered(stream, "%s: ", prefix_of(varstring));
    fputs_filtered("<null type?>", stream);
    return;
  }
  // A function is left out because its name belongs after "procedure" or "function", where
  // `print_func_type` puts it.
  if (is_var_decl && t->code() != TYPE_CODE_FUNC) fprintf_filtered(stream, "%s: ", prefix_of(varstring));
  // An aligner is never shown by its own name; the next step unwraps it and prints the type inside
  // with the same `show`.
  if (type_name && show <= 0 && !ada_is_aligner_type(t)) {
    fputs_filtered(prefix_of(*type_name), stream);
    return;
  }
  if (ada_is_aligner_type(t)) {
    ada_print_type(ada_aligned_type(t), "", stream, show, level, flags);
    return;
  }
  // Tested ahead of the switch, so that the type's code does not decide its form; a pointer goes
  // on to be printed as "access".
  if (ada_is_constrained_packed_array_type(t) && t->code() != TYPE_CODE_PTR) {
    print_array_type(t, stream, show, level, flags);
    return;
  }
  switch (t->code()) {
  // Kinds without an Ada form are printed in C syntax between angle brackets.
  default:
    fputs_filtered("<", stream);
    c_print_type(t, "", stream, show, level, flags);
    fputs_filtered(">", stream);
    break;
  case TYPE_CODE_PTR:
  case TYPE_CODE_TYPEDEF:
    fputs_filtered("access ", stream);
    ada_print_type(t->target(), "", stream, show, level, flags);
    break;
  case TYPE_CODE_REF:
    fputs_filtered("<ref> ", stream);
    ada_print_type(t->target(), "", stream, show, level, flags);
    break;
  case TYPE_CODE_ARRAY: print_array_type(t, stream, show, level, flags); break;
  case TYPE_CODE_BOOL: fputs_filtered("(false, true)", stream); break;
  case TYPE_CODE_INT:
    if (ada_is_fixed_point_type(t)) {
      print_fixed_point_type(t, stream);
    } else if (!ada_is_range_type_name(ada_type_name(t))) {
      fprintf_filtered(stream, "<%d-byte integer>", t->length);
    } else {
      fputs_filtered("range ", stream);
      print_range_type(t, stream);
    }
    break;
  case TYPE_CODE_RANGE:
    if (ada_is_fixed_point_type(t)) {
      print_fixed_point_type(t, stream);
    } else if (ada_is_modular_type(t)) {
      fprintf_filtered(stream, "mod %s", std::to_string(ada_modulus(t)));
    } else {
      fputs_filtered("range ", stream);
      print_range(t, stream);
    }
    break;
  case TYPE_CODE_FLT: fprintf_filtered(stream, "<%d-byte float>", t->length); break;
  case TYPE_CODE_ENUM:
    if (show < 0)
      fputs_filtered("(...)", stream);
    else
      print_enum_type(t, stream);
    break;
  case TYPE_CODE_STRUCT:
    // Array descriptors are coded as records, so they are sorted out before the type is printed as
    // one.
    if (ada_is_array_descriptor_type(t))
      print_array_type(t, stream, show, level, flags);
    else if (ada_is_bogus_array_descriptor(t))
      fputs_filtered("array (?) of ? (<mal-formed descriptor>)", stream);
    else
      print_record_type(t, stream, show, level, flags);
    break;
  case TYPE_CODE_UNION: print_unchecked_union_type(t, stream, show, level, flags); break;
  case TYPE_CODE_FUNC: print_func_type(t, stream, varstring, flags); break;
  }
}

// With `show` 0 a type whose name decodes is printed as that name alone, and any other by its
// definition. The symbol is not used.
void ada_print_typedef(type *t, symbol *, ui_file &stream) {
  t = ada_check_typedef(t);
  ada_print_type(t, "", stream, 0, 0, type_print_raw_options);
  fputs_filtered("\n", stream);
}

} // namespace vesk
