/*
 * Turns a debugger value into text on an output stream. value_print and common_val_print take a
 * whole value, deal with values that have nothing to show, and lead to val_print, the step
 * repeated for each nested part. val_print checks the type and the bytes, offers the part to the
 * extension printers, then hands it to the language or, with none, to generic_val_print, which
 * switches on the type code. Array elements go back into val_print with the same value and a
 * larger offset, while references go back through common_val_print. The user's options, the
 * replaceable print services and the list of aggregates now open are shared state outside the
 * calls.
 */
#include "vesk/values/value_format.h"

#include "libquarn/floatformat.h"
#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/language.h"
#include "vesk/support/annotations.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/stack_room.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

// services points at this object's own default_services until set_print_services replaces it, so a
// copy of a print_state would still point into the original.
struct print_state {
  value_print_options user;
  value_print_services default_services;
  value_print_services *services = &default_services;
};

print_state &state() {
  static print_state s;
  return s;
}

// The three complex strings go before, between and after the two parts, so parts 1 and 2 read as
// "1 + 2 * I".
constexpr generic_val_print_decorations default_decorations{"", " + ", " * I", "true", "false", "void"};

void print_character(int c, struct type *t, ui_file &stream, const language_defn *language) {
  if (language) {
    language->printchar(c, t, stream);
    return;
  }
  fputs_filtered("'", stream);
  generic_emit_char(c, t, stream, '\'', "");
  fputs_filtered("'", stream);
}

const language_defn *language_or_current(const language_defn *language) {
  return language ? language : current_language();
}

// A false result means the text standing in for the value has already been written, so the caller
// must print nothing more. On true nothing has been written.
bool printability_check(value *v, ui_file &stream, const value_print_options &options) {
  if (v == nullptr) {
    fputs_filtered("<address of value unknown>", stream);
    return false;
  }
  // A failed read is swallowed here. The two checks below therefore test lazy again, since
  // contents that were not fetched cannot tell whether they are optimized out or unavailable.
  if (v->lazy) catch_exception(RETURN_MASK_ERROR, [&] { value_fetch_lazy(*v); });
  const bool summary_dots = options.summary && !val_print_scalar_type_p(v->type);
  if (!v->lazy && value_entirely_optimized_out(*v)) {
    if (summary_dots)
      fputs_filtered("...", stream);
    else
      val_print_optimized_out(v, stream);
    return false;
  }
  if (!v->lazy && value_entirely_unavailable(*v)) {
    fputs_filtered(summary_dots ? "..." : "<unavailable>", stream);
    return false;
  }
  if (check_typedef(v->type)->code() == TYPE_CODE_INTERNAL_FUNCTION) {
    fprintf_filtered(stream, "<internal function %s>", value_internal_function_name(*v));
    return false;
  }
  return true;
}

} // namespace

// This one gives the live options, so a change through the reference affects later printing. The
// getters below return copies that a caller may alter for one print.
value_print_options &user_print_options() { return state().user; }
value_print_options get_user_print_options() { return state().user; }
value_print_options get_no_prettyformat_print_options() {
  value_print_options o = state().user;
  o.prettyformat = Val_no_prettyformat;
  return o;
}
value_print_options get_formatted_print_options(int format) {
  value_print_options o = state().user;
  o.format = format;
  return o;
}

value_print_services &print_services() { return *state().services; }
// Only the address is kept, so the services object must outlive all printing done after this call.
void set_print_services(value_print_services &services) { state().services = &services; }

// The result tells whether anything was written. With addressprint on, an address 16 bytes past
// the symbol main prints as the address and " <main+16>", the offset being in decimal. With it off
// and no symbol found, nothing is written and the result is false.
bool value_print_services::print_address_demangle(const value_print_options &options, veskarch *arch, CORE_ADDR address,
                                                  ui_file &stream, bool) {
  // Without addresses the symbol alone is shown, with no blank before it; nothing when there is none.
  const char *lead_in = options.addressprint ? " " : "";
  if (options.addressprint) fputs_filtered(paddress(arch, address), stream);
  if (bound_minimal_symbol msym = lookup_minimal_symbol_by_pc(address)) {
    const CORE_ADDR offset = address - msym.address();
    if (offset == 0)
      fprintf_filtered(stream, "%s<%s>", lead_in, msym.minsym->print_name());
    else
      fprintf_filtered(stream, "%s<%s+%u>", lead_in, msym.minsym->print_name(), offset);
    return true;
  }
  return options.addressprint;
}

std::optional<value_print_services::symbolic_name> value_print_services::address_symbolic(veskarch *,
                                                                                          CORE_ADDR address) {
  const bound_minimal_symbol msym = lookup_minimal_symbol_by_pc(address);
  if (!msym) return std::nullopt;
  return symbolic_name{std::string(msym.minsym->print_name()), address - msym.address()};
}

void value_print_services::print_function_type(struct type *t, ui_file &stream) {
  fputs_filtered(check_typedef(t)->name(), stream);
}

// The address is shown even when the user has turned addresses off, because the setting is forced
// on in a local copy.
void value_print_services::print_address(veskarch *arch, CORE_ADDR address, ui_file &stream) {
  value_print_options options = get_user_print_options();
  options.addressprint = true;
  print_address_demangle(options, arch, address, stream, true);
}

void val_print_optimized_out(const value *v, ui_file &stream) {
  fputs_filtered(v && v->lval == lval_register ? "<not saved>" : "<optimized out>", stream);
}
void val_print_not_saved(ui_file &stream) { fputs_filtered("<not saved>", stream); }
void val_print_unavailable(ui_file &stream) { fputs_filtered("<unavailable>", stream); }
void val_print_invalid_address(ui_file &stream) { fputs_filtered("<invalid address>", stream); }

// References are followed to their end, so a reference to a structure counts as a structure.
// Summary mode relies on this to print "..." for both.
bool val_print_scalar_type_p(struct type *t) {
  t = check_typedef(t);
  while (t->code() == TYPE_CODE_REF) t = check_typedef(t->target());
  switch (t->code()) {
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_SET:
  case TYPE_CODE_STRING: return false;
  default: return true;
  }
}

// Writes the placeholder itself and returns false when the bytes at embedded_offset cannot be
// shown. Aggregates pass unchecked, because one bad member must not hide the good ones: val_print
// comes back here for each part it prints.
bool valprint_check_validity(ui_file &stream, struct type *t, int embedded_offset, const value &v) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_ARRAY) return true;
  // A damaged type can claim more bytes than the value holds: those are not there to print.
  if (size_t(embedded_offset) + t->length > v.contents.size()) {
    fputs_filtered("<invalid type length>", stream);
    return false;
  }
  // Validity is kept by bit and availability by byte, hence the factor 8: a 4-byte part at offset
  // 4 is checked as bits 32 to 63 here and as bytes 4 to 7 below.
  if (!value_bits_valid(v, 8 * embedded_offset, int(8 * t->length))) {
    val_print_optimized_out(&v, stream);
    return false;
  }
  if (value_bits_synthetic_pointer(v, 8 * embedded_offset, int(8 * t->length))) {
    fputs_filtered("<synthetic pointer>", stream);
    return false;
  }
  if (!value_bytes_available(v, embedded_offset, int(t->length))) {
    val_print_unavailable(stream);
    return false;
  }
  return true;
}

void print_bitfield_member(struct type *t, int i, int offset, ui_file &stream, int recurse, value &val,
                           const value_print_options &options) {
  const field &f = t->fields()[size_t(i)];
  // offset is where the structure starts within val, in bytes, while bitpos counts bits from the
  // structure's start. With offset 4 and bitpos 3 the field starts at bit 35. The checks below use
  // the field's exact bits, so a neighbour sharing the byte does not affect it.
  const int bit_offset = 8 * offset + f.loc.bitpos;
  if (field_is_ignored(t, i)) {
    fputs_filtered("<optimized out or zero length>", stream);
  } else if (value_bits_synthetic_pointer(val, bit_offset, int(f.bitsize))) {
    fputs_filtered("<synthetic pointer>", stream);
  } else if (!value_bits_valid(val, bit_offset, int(f.bitsize))) {
    val_print_optimized_out(&val, stream);
  } else {
    value_ref_ptr v = value_field_bitfield(t, i, std::as_const(val.contents).data(), offset, val);
    common_val_print(v.get(), stream, recurse + 1, options, current_language());
  }
}

// Returns false, with nothing written, when the member lies inside both its structure and the
// value, and the caller then prints it as usual. True means the member has been dealt with here.
// For an 8-byte structure at offset 0, a 4-byte member at bit 64 ends at bit 96, past the limit of
// 64, and is handled here.
bool print_member_outside_value(struct type *t, int i, int offset, CORE_ADDR address, ui_file &stream, int recurse,
                                value &val, const value_print_options &options) {
  const field &f = t->fields()[size_t(i)];
  struct type *member = check_typedef(f.type);
  const int64_t start = 8 * int64_t(offset) + f.loc.bitpos;
  const int64_t bits = f.bitsize != 0 ? int64_t(f.bitsize) : 8 * int64_t(member->length);
  const int64_t held = 8 * int64_t(val.enclosing_type ? check_typedef(val.enclosing_type)->length : 0);
  const int64_t whole = 8 * (int64_t(offset) + int64_t(check_typedef(t)->length));
  // held is the end of the value's bytes and whole the end of this structure within them. The
  // smaller one is the limit, since damaged type information can make either too short for the
  // member. Which of them is smaller also picks the complaint below.
  const int64_t limit = std::min(held, whole);
  if (start >= 8 * int64_t(offset) && start + bits <= limit) return false;
  const std::string name(f.name), owner(!t->name().empty() ? t->name() : t->main_type->tag_name);
  if (held < whole)
    complaint(symfile_complaints(), "member '%s' of '%s' lies outside the %u bytes of the value that holds it",
              name.c_str(), owner.empty() ? "<anonymous>" : owner.c_str(), unsigned(held / 8));
  else
    complaint(symfile_complaints(), "member '%s' of '%s' lies outside the %u bytes of its structure", name.c_str(),
              owner.empty() ? "<anonymous>" : owner.c_str(), unsigned(check_typedef(t)->length));
  // What follows works in whole bytes counted from the start of the contents, so it can serve
  // neither a bit-field nor a member that starts before them.
  if (f.bitsize != 0 || start < 0) {
    val_print_unavailable(stream);
    return true;
  }
  value_ref_ptr part;
  if (val.lval == lval_memory) {
    // start already includes offset, so address must be that of the contents as a whole, not of
    // the structure. The fetch is forced at once so that a read error is caught here and costs
    // this member alone.
    part = value_at_lazy(f.type, address + CORE_ADDR(start / 8));
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { value_fetch_lazy(*part); })) {
      fprintf_filtered(stream, "<error reading variable: %s>", caught->message);
      return true;
    }
  } else {
    // The bytes inside keep what they hold; the rest are not there to show.
    part = allocate_value(f.type);
    // With a limit of 64 bits, a 4-byte member starting at bit 48 has (64 - 48) / 8 = 2 bytes
    // inside: those are copied and the other 2 marked unavailable. A member wholly past the limit
    // gives a negative number, which the clamp turns into 0, so nothing is copied.
    const int64_t inside = std::clamp<int64_t>((limit - start) / 8, 0, int64_t(member->length));
    if (inside > 0) value_contents_copy(*part, 0, val, int(start / 8), int(inside));
    mark_value_bytes_unavailable(*part, int(inside), int(int64_t(member->length) - inside));
  }
  val_print(f.type, part->embedded_offset, value_address(*part), stream, recurse + 1, *part, options,
            current_language());
  return true;
}

// Prints a value at the top level, with recursion depth 0. Extension printers come first unless
// raw output was asked for, and when one reports success the language is not consulted.
void value_print(value *v, ui_file &stream, const value_print_options &options) {
  if (!printability_check(v, stream, options)) return;
  const language_defn *language = current_language();
  // A printer reads the value's contents, so a lazy value is fetched first.
  if (!options.raw) {
    (void)value_contents_for_printing(*v);
    if (extension().apply_val_pretty_printer(v->type, v->embedded_offset, value_address(*v), stream, 0, *v, options,
                                             language))
      return;
  }
  if (language)
    language->value_print(*v, stream, options);
  else
    common_val_print(v, stream, 0, options, nullptr);
}

namespace {

/// The aggregates being printed, each within the one before it, of one value. An aggregate cannot hold itself: only
/// damaged debugging information makes one do so, and printing it would never end.
std::vector<const main_type *> &aggregates_being_printed() {
  // Entries are main types, so two type objects that share one main type count as the same
  // aggregate.
  static std::vector<const main_type *> open;
  return open;
}

bool is_aggregate(const struct type *t) {
  return t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_ARRAY;
}

} // namespace

// Prints a whole value that may be unrelated to the one being printed around it. The list of open
// aggregates is set aside meanwhile: a structure holding a reference to another object of its own
// type is legitimate, and would otherwise be reported as a type cycle.
void common_val_print(value *v, ui_file &stream, int recurse, const value_print_options &options,
                      const language_defn *language) {
  // Another value, reached through a reference or a pointer, starts a nesting of its own.
  std::vector<const main_type *> outer = std::exchange(aggregates_being_printed(), {});
  // The destructor puts the outer list back on every way out, including an error thrown while
  // printing. The enclosing val_print calls depend on this, because each pops its own entry from
  // that list.
  struct restore {
    std::vector<const main_type *> &outer;
    ~restore() { aggregates_being_printed() = std::move(outer); }
  } restore{outer};
  // A type whose layout depends on the object is fixed to it first, or its size would be unknown below.
  value_ref_ptr printed(v);
  if (const language_defn *current = current_language()) printed = current->value_for_printing(*v);
  // From here on v may be a different value from the argument, and printed is what holds it, so
  // printed must stay in scope until the end.
  v = printed.get();
  if (!printability_check(v, stream, options)) return;
  // If the guarded read in printability_check failed, the value is still lazy and is read again
  // here without a guard, so the error reaches the caller instead of being lost.
  if (v->lazy) value_fetch_lazy(*v);
  val_print(v->type, v->embedded_offset, value_address(*v), stream, recurse, *v, options, language);
}

// Prints the part of original that has type t and starts at embedded_offset. address belongs to
// the contents as a whole and stays the same while the offset moves. The order of the steps
// matters: the type is checked before any bytes are read, and the bytes are checked before a
// printer or a language sees them.
void val_print(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
               const value_print_options &options, const language_defn *language) {
  // The default layout is settled in a copy from the structure setting. generic_val_print passes
  // that copy on to array elements, so they find the choice already made.
  value_print_options local = options;
  if (local.prettyformat == Val_prettyformat_default)
    local.prettyformat = local.prettyformat_structs ? Val_prettyformat : Val_no_prettyformat;
  // Both checks are repeated at each level, since the depth and the number of parts depend on the
  // data being printed and can be very large.
  quit_if_interrupted();
  check_type_stack_room();
  struct type *real = check_typedef(t);
  if (real->main_type->flag_stub) {
    fputs_filtered("<incomplete type>", stream);
    stream.flush();
    return;
  }
  auto &open = aggregates_being_printed();
  // If S is described as having a member of type S, the inner call finds the main type of S
  // already open and prints "<type cycle: S holds itself>" instead of recursing without end.
  if (is_aggregate(real) && std::find(open.begin(), open.end(), real->main_type) != open.end()) {
    const std::string_view name = !real->name().empty() ? real->name() : real->main_type->tag_name;
    fprintf_filtered(stream, "<type cycle: %s holds itself>", name.empty() ? std::string_view("the type") : name);
    return;
  }
  const bool aggregate = is_aggregate(real);
  if (aggregate) open.push_back(real->main_type);
  // Pops the entry pushed above on every return below and when an error passes through. aggregate
  // is remembered so that a scalar, which pushed nothing, does not pop its parent's entry.
  struct close {
    bool aggregate;
    ~close() {
      if (aggregate) aggregates_being_printed().pop_back();
    }
  } close{aggregate};
  if (original.lazy) value_fetch_lazy(original);
  // On failure the placeholder has already been written, so there is nothing left to do.
  if (!valprint_check_validity(stream, real, embedded_offset, original)) return;
  if (!local.raw && extension().apply_val_pretty_printer(t, embedded_offset, address, stream, recurse, original, local,
                                                         language_or_current(language)))
    return;
  // This comes after the extension printers, so an aggregate that has one still gets its output in
  // summary mode, and only the others shrink to dots.
  if (local.summary && !val_print_scalar_type_p(t)) {
    fputs_filtered("...", stream);
    return;
  }
  language = language_or_current(language);
  // Errors are caught at each level, so a part that cannot be printed gets this note and its
  // siblings still follow. Text written before the error stays in the stream.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        if (language)
          language->val_print(t, embedded_offset, address, stream, recurse, original, local);
        else
          generic_val_print(t, embedded_offset, address, stream, recurse, original, local, default_decorations);
      }))
    fprintf_filtered(stream, "<error reading variable>");
}

void val_print_scalar_formatted(struct type *t, int embedded_offset, value &original,
                                const value_print_options &options, int size, ui_file &stream) {
  // Callers must fetch the value first: the checks and the byte pointer below read the contents
  // directly.
  if (original.lazy) internal_error(__FILE__, __LINE__, "val != NULL");
  // 's' is not treated as a scalar format: the value goes back through val_print without it. Were
  // the format kept, generic_val_print would send an integer straight back here.
  if (options.format == 's') {
    value_print_options plain = options;
    plain.format = 0;
    plain.deref_ref = false;
    val_print(t, embedded_offset, 0, stream, 0, original, plain, current_language());
    return;
  }
  struct type *real = check_typedef(t);
  if (!value_bits_valid(original, 8 * embedded_offset, int(8 * real->length)))
    val_print_optimized_out(&original, stream);
  else if (!value_bytes_available(original, embedded_offset, int(real->length)))
    val_print_unavailable(stream);
  else
    print_scalar_formatted(std::as_const(original.contents).data() + embedded_offset, t, options, size, stream);
}

void generic_val_print(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                       value &original, const value_print_options &options,
                       const generic_val_print_decorations &decorations) {
  struct type *real = check_typedef(t);
  const uint8_t *bytes = std::as_const(original.contents).data() + embedded_offset;
  // An explicit format wins over the general output_format. Only integers, ranges, characters and
  // booleans use letter. The other cases look at options.format alone, so output_format does not
  // change how pointers, enums or floats appear.
  const int letter = options.format ? options.format : options.output_format;
  switch (real->code()) {
  case TYPE_CODE_UNDEF: fputs_filtered("<incomplete type>", stream); break;
  case TYPE_CODE_PTR: {
    // With 's' a pointer is printed in the normal way below, as an address or symbol.
    if (options.format && options.format != 's') {
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
      break;
    }
    const CORE_ADDR pointed = unpack_pointer(real, bytes);
    struct type *target = check_typedef(real->target());
    veskarch *arch = get_type_arch(real);
    if (target->code() == TYPE_CODE_FUNC)
      print_function_pointer_address(options, arch, pointed, stream);
    else if (options.symbol_print)
      print_services().print_address_demangle(options, arch, pointed, stream, true);
    else if (options.addressprint)
      fputs_filtered(paddress(arch, pointed), stream);
    break;
  }
  case TYPE_CODE_ARRAY: {
    struct type *element = check_typedef(real->target());
    // An array without bytes has no elements to show, so its address is printed in place of
    // braces.
    if (real->length > 0 && element->length > 0) {
      int64_t low, high;
      // The bounds are fetched just to stop with an error when they are unknown.
      // val_print_array_elements would only warn and treat the array as empty, leaving a
      // misleading pair of braces.
      if (!get_array_bounds(real, &low, &high)) error("Could not determine the array high bound");
      if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
      fputs_filtered("{", stream);
      val_print_array_elements(t, embedded_offset, address, stream, recurse, original, options, 0);
      fputs_filtered("}", stream);
    } else {
      print_services().print_address_demangle(options, get_type_arch(real), address + CORE_ADDR(embedded_offset),
                                              stream, true);
    }
    break;
  }
  case TYPE_CODE_ENUM: {
    if (options.format) {
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
      break;
    }
    const int64_t number = unpack_long(real, bytes);
    const field_list &fields = real->fields();
    size_t i = 0;
    while (i < fields.size() && fields[i].loc.enumval != number) ++i;
    if (i < fields.size()) {
      fputs_filtered(fields[i].name, stream);
    } else if (real->main_type->flag_flag_enum) {
      // Reached only when no enumerator equals the number, so a named combination is preferred
      // over its parts. With A=1, B=2 and C=4, the number 5 prints as "(A | C)" and 9 as "(A |
      // unknown: 8)".
      int64_t remaining = number;
      bool first = true;
      fputs_filtered("(", stream);
      for (const field &f : fields) {
        if ((f.loc.enumval & remaining) != 0) {
          if (!first) fputs_filtered(" | ", stream);
          first = false;
          // Bits already named are cleared, so a later enumerator is listed only if it covers a
          // bit still unexplained, and what is left at the end is the unknown part.
          remaining &= ~f.loc.enumval;
          fputs_filtered(f.name, stream);
        }
      }
      // first is still true when nothing matched. This makes 0, in an enum with no zero
      // enumerator, print as "(unknown: 0)" rather than as empty parentheses.
      if (first || remaining != 0) {
        if (!first) fputs_filtered(" | ", stream);
        fputs_filtered("unknown: ", stream);
        print_longest(stream, 'd', false, remaining);
      }
      fputs_filtered(")", stream);
    } else {
      print_longest(stream, 'd', false, number);
    }
    break;
  }
  case TYPE_CODE_FLAGS:
    if (options.format)
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
    else
      val_print_type_code_flags(real, bytes, stream);
    break;
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD:
    if (options.format) {
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
      break;
    }
    fputs_filtered("{", stream);
    print_services().print_function_type(t, stream);
    fputs_filtered("} ", stream);
    print_services().print_address_demangle(options, get_type_arch(real), address + CORE_ADDR(embedded_offset), stream,
                                            true);
    break;
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
    if (letter) {
      value_print_options formatted = options;
      formatted.format = letter;
      val_print_scalar_formatted(t, embedded_offset, original, formatted, 0, stream);
    } else {
      val_print_type_code_int(real, bytes, stream);
    }
    break;
  case TYPE_CODE_CHAR:
    if (letter) {
      value_print_options formatted = options;
      formatted.format = letter;
      val_print_scalar_formatted(t, embedded_offset, original, formatted, 0, stream);
    } else {
      const int64_t number = unpack_long(real, bytes);
      if (real->is_unsigned())
        fprintf_filtered(stream, "%u", uint64_t(number));
      else
        fprintf_filtered(stream, "%d", number);
      fputs_filtered(" ", stream);
      print_character(int(number), t, stream, current_language());
    }
    break;
  case TYPE_CODE_BOOL:
    if (letter) {
      value_print_options formatted = options;
      formatted.format = letter;
      val_print_scalar_formatted(t, embedded_offset, original, formatted, 0, stream);
    } else {
      // A boolean's storage can hold more than 0 and 1. Any other content is shown as its number,
      // so that it is not mistaken for true.
      const int64_t number = unpack_long(real, bytes);
      if (number == 0)
        fputs_filtered(decorations.false_name, stream);
      else if (number == 1)
        fputs_filtered(decorations.true_name, stream);
      else
        print_longest(stream, 'd', false, number);
    }
    break;
  case TYPE_CODE_FLT:
    if (options.format)
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
    else
      print_floating(bytes, real, stream);
    break;
  case TYPE_CODE_DECFLOAT:
    if (options.format)
      val_print_scalar_formatted(t, embedded_offset, original, options, 0, stream);
    else
      print_decimal_floating(bytes, real, stream);
    break;
  case TYPE_CODE_VOID: fputs_filtered(decorations.void_name, stream); break;
  case TYPE_CODE_ERROR: fputs_filtered(real->name().empty() ? "<error type>" : real->name(), stream); break;
  case TYPE_CODE_MEMBERPTR: {
    // A member pointer is its offset: printed as a number when no format was asked.
    value_print_options formatted = options;
    if (!formatted.format) formatted.format = 'd';
    val_print_scalar_formatted(t, embedded_offset, original, formatted, 0, stream);
    break;
  }
  case TYPE_CODE_REF: {
    struct type *target = check_typedef(real->target());
    // The "@" and address appear only if addresses are wanted, and the colon only if the
    // referenced value follows. With both options off, a reference prints nothing.
    if (options.addressprint) {
      fputs_filtered("@", stream);
      fputs_filtered(paddress(get_type_arch(real), extract_typed_address(bytes, real)), stream);
      if (options.deref_ref) fputs_filtered(": ", stream);
    }
    if (options.deref_ref) {
      if (target->code() == TYPE_CODE_UNDEF) {
        fputs_filtered("???", stream);
      } else {
        value_ref_ptr referenced;
        // A computed value may know its referent without a usable address. It is asked only at
        // offset 0, where the reference is the start of the value and not a part further in. If it
        // returns null, the address in the bytes is read instead.
        if (original.lval == lval_computed && original.computed_funcs && embedded_offset == 0) {
          value *found = original.computed_funcs->coerce_ref(original);
          referenced = value_ref_ptr(found);
        }
        if (!referenced) referenced = value_at(real->target(), extract_typed_address(bytes, real));
        common_val_print(referenced.get(), stream, recurse, options, current_language());
      }
    }
    break;
  }
  case TYPE_CODE_COMPLEX: {
    struct type *part = real->target();
    // The two parts lie one after the other, each as long as the target type: for 8-byte parts
    // they start at offsets 0 and 8.
    const unsigned half = check_typedef(part)->length;
    fputs_filtered(decorations.complex_prefix, stream);
    for (int i = 0; i < 2; ++i) {
      if (i == 1) fputs_filtered(decorations.complex_infix, stream);
      if (options.format)
        val_print_scalar_formatted(part, embedded_offset + int(i * half), original, options, 0, stream);
      else
        print_floating(bytes + i * half, check_typedef(part), stream);
    }
    fputs_filtered(decorations.complex_suffix, stream);
    break;
  }
  default: error("Unhandled type code %d in symbol table.", int(real->code()));
  }
  stream.flush();
}

namespace {

/// Whether the elements from FIRST to the end are all available and still the zeros the debugger made them as, so
/// that they are one run without being compared one by one.
bool rest_known_zeros(const value &original, int embedded_offset, uint64_t first, uint64_t length,
                      unsigned element_length) {
  using wide = unsigned __int128;
  // The products need 128 bits, as damaged bounds can give huge lengths: 2^62 elements of 4 bytes
  // make 2^64 bytes, which would wrap to 0 in 64 bits. A range that does not fit in int64_t is
  // answered with false, and the caller then compares elements instead.
  const wide start = wide(first) * element_length, bytes = wide(length - first) * element_length;
  if (embedded_offset < 0 || start + bytes + unsigned(embedded_offset) > wide(INT64_MAX)) return false;
  return value_bytes_known_zeros(original, int64_t(start) + embedded_offset, int64_t(bytes));
}

} // namespace

// Prints the elements from first onward, without the braces. A separator goes before every element
// but number 0, so a caller passing a first above 0 gets a leading comma that continues what it
// printed itself.
void val_print_array_elements(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                              value &original, const value_print_options &options, unsigned first) {
  struct type *real = check_typedef(t);
  struct type *element_type = real->target();
  const unsigned element_length = check_typedef(element_type)->length;
  struct type *index_type = real->fields().empty() ? nullptr : real->fields()[0].type;
  int64_t low = 0, high = 0;
  uint64_t length;
  if (get_array_bounds(real, &low, &high)) {
    // Bounds 0 and 9 give 10 elements. A high bound below the low one means an empty array, and
    // testing it first keeps the unsigned length from wrapping.
    length = low > high ? 0 : uint64_t(high - low + 1);
  } else {
    warning("unable to get bounds of array, assuming null array");
    low = 0, length = 0;
  }
  annotate_array_section_begin(int(first), !val_print_scalar_type_p(element_type));
  // Counts against print_max, where a collapsed run costs repeat_count_threshold however long it
  // is. With a threshold of 10, a run of 50 equal elements uses up 10.
  uint64_t things_printed = 0;
  const bool unlimited_repeats = options.repeat_count_threshold == UINT_MAX;
  for (uint64_t i = first; i < length && things_printed < options.print_max; ++i) {
    if (i != 0) {
      if (options.prettyformat_arrays) {
        fputs_filtered(",\n", stream);
        print_spaces_filtered(2 + 2 * recurse, stream);
      } else {
        fputs_filtered(", ", stream);
      }
    }
    wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
    // i counts from 0 whatever the array's lower bound, so low is added for display: in an array
    // starting at 1 the first element is shown with index 1.
    maybe_print_array_index(index_type, int64_t(i) + low, stream, options);
    uint64_t reps = 1;
    if (!unlimited_repeats && rest_known_zeros(original, embedded_offset, i, length, element_length)) {
      // Every element from here on is the same zeros: the run is the rest of the array.
      reps = length - i;
    } else if (!unlimited_repeats) {
      const int at = embedded_offset + int(i * element_length);
      // Each following element is compared with the one at i, up to the first that differs or the
      // end of the array.
      while (i + reps < length &&
             value_available_contents_eq(original, at, original, at + int(reps * element_length), int(element_length)))
        ++reps;
    }
    // Each element is a part of the same contents: ADDRESS stays the contents' own, the offset moves.
    const int element_offset = embedded_offset + int(i * element_length);
    // The comparison is strict: with a threshold of 10, ten equal elements are printed one by one,
    // and eleven become one element with " <repeats 11 times>".
    if (reps > options.repeat_count_threshold) {
      val_print(element_type, element_offset, address, stream, recurse + 1, original, options, current_language());
      annotate_elt_rep(unsigned(reps));
      fprintf_filtered(stream, " <repeats %u times>", unsigned(reps));
      annotate_elt_rep_end();
      // One less than the run, because the loop's own increment adds the last step.
      i += reps - 1;
      things_printed += options.repeat_count_threshold;
    } else {
      val_print(element_type, element_offset, address, stream, recurse + 1, original, options, current_language());
      annotate_elt();
      ++things_printed;
    }
    // The dots appear only if elements remain: an array of exactly print_max different elements
    // ends without them. This path closes the annotated section itself, since it returns before
    // the call after the loop.
    if (things_printed >= options.print_max && i + 1 < length) {
      annotate_array_section_end();
      fputs_filtered("...", stream);
      return;
    }
  }
  annotate_array_section_end();
}

void maybe_print_array_index(struct type *index_type, int64_t index, ui_file &stream,
                             const value_print_options &options) {
  if (!options.print_array_indexes || index_type == nullptr) return;
  // The index is made a value of the index type, so the language can show it in that type's own
  // form. Without a language it is a plain number in brackets.
  value_ref_ptr v = value_from_longest(index_type, index);
  if (const language_defn *language = current_language())
    language->print_array_index(*v, stream, options);
  else
    fprintf_filtered(stream, "[%d] = ", index);
}

void print_function_pointer_address(const value_print_options &options, veskarch *arch, CORE_ADDR address,
                                    ui_file &stream) {
  // The services may map a function pointer to a different code address. Then the pointer's own
  // value is shown first, as "@" with a colon, and the symbol is looked up for the code it leads
  // to.
  const CORE_ADDR code = print_services().convert_from_func_ptr_addr(arch, address);
  if (code != address && options.addressprint) {
    fputs_filtered("@", stream);
    fputs_filtered(paddress(arch, address), stream);
    fputs_filtered(": ", stream);
  }
  print_services().print_address_demangle(options, arch, code, stream, true);
}

} // namespace vesk
