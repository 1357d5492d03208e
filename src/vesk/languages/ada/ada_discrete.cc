// Ada scalar types encoded in names: fixed-point types ("___XF_" with their delta and small), range subtypes whose
// bounds are literals, discriminants or program variables ("___XD"), the bounds of every discrete type, 'POS, and
// modular types.
#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vesk {

// Returns the part of the name from the last underscore of the marker on: "t___XF_1_10" gives
// "_1_10". The view points into the type's name and is valid only as long as that name.
std::optional<std::string_view> fixed_type_info(type *t) {
  if (t == nullptr) return std::nullopt;
  const std::string_view name = ada_type_name(t);
  const type_code code = t->code();
  if ((code == TYPE_CODE_INT || code == TYPE_CODE_RANGE) && !name.empty()) {
    const size_t at = name.find("___XF_");
    // A named type without the marker ends the search. Only an unnamed range goes on to its
    // target, and the test against itself below stops a range that is its own target.
    if (at == std::string_view::npos) return std::nullopt;
    return name.substr(at + 5);
  }
  if (code == TYPE_CODE_RANGE && t->target() != t) return fixed_type_info(t->target());
  return std::nullopt;
}

bool ada_is_fixed_point_type(type *t) { return fixed_type_info(t).has_value(); }

namespace {

/// The numbers of a fixed-point encoding, "_NUM_DEN" or "_NUM_DEN_NUM2_DEN2"; how many were read.
struct fixed_numbers {
  int count = 0;
  long double number[4] = {};
};

fixed_numbers read_fixed_numbers(type *t) {
  fixed_numbers result;
  const std::optional<std::string_view> info = fixed_type_info(t);
  if (!info) return result;
  // sscanf needs a terminated string, which a view does not promise.
  const std::string text(*info);
  result.count = std::sscanf(text.c_str(), "_%Lg_%Lg_%Lg_%Lg", &result.number[0], &result.number[1], &result.number[2],
                             &result.number[3]);
  // sscanf returns a negative count when the input ends before the first number; that is the same
  // as having read none.
  if (result.count < 0) result.count = 0;
  return result;
}

} // namespace

// The first pair of numbers is the delta, so "_1_10" gives 0.1. A result of -1 marks a type
// without a readable encoding.
long double ada_delta(type *t) {
  const fixed_numbers n = read_fixed_numbers(t);
  if (n.count < 2) return -1.0L;
  return n.number[0] / n.number[1];
}

// The factor between the stored integer and the real value. "_1_10_1_16" has a delta of 0.1 but a
// factor of 0.0625, and a stored 24 means 1.5. With fewer than four numbers the delta serves, and
// without an encoding the factor is 1.
long double scaling_factor(type *t) {
  const fixed_numbers n = read_fixed_numbers(t);
  if (n.count < 2) return 1.0L;
  if (n.count == 4) return n.number[2] / n.number[3];
  return n.number[0] / n.number[1];
}

long double ada_fixed_to_float(type *t, int64_t x) { return (long double)x * scaling_factor(t); }

int64_t ada_float_to_fixed(type *t, long double x) {
  // The nearest multiple of the small, halves away from zero on both sides of zero: -0.99 with a small of 0.5 is
  // -2 smalls (-1.0), as 0.99 is 2.
  const long double count = x / scaling_factor(t);
  // Written as a negated comparison so that a NaN is refused too. The limit is a little below 2 to
  // the power 63, so the rounded result fits in 64 bits.
  if (!(std::fabs(count) < 9.2e18L)) error("Value out of range.");
  return int64_t(std::llroundl(count));
}

// Goes through the real value even between two fixed-point types, since their factors may differ:
// 24 at 0.0625 is 1.5, stored as 3 at 0.5. An argument already of the very same type is returned
// without any rounding.
value_ref_ptr cast_to_fixed(type *t, value &arg) {
  if (arg.type == t) return value_ref_ptr(&arg);
  int64_t stored;
  if (ada_is_fixed_point_type(arg.type))
    stored = ada_float_to_fixed(t, ada_fixed_to_float(arg.type, value_as_long(arg)));
  else
    stored = ada_float_to_fixed(t, value_as_double(arg));
  return value_from_longest(t, stored);
}

value_ref_ptr cast_from_fixed(type *t, value &arg) {
  return value_from_double(t, ada_fixed_to_float(arg.type, value_as_long(arg)));
}

value_ref_ptr ada_value_cast(type *t, value &arg) {
  if (t == ada_check_typedef(arg.type)) return value_ref_ptr(&arg);
  // The target is tested first, so a conversion between two fixed-point types goes to
  // cast_to_fixed, which handles both ends.
  if (ada_is_fixed_point_type(t)) return cast_to_fixed(t, arg);
  if (ada_is_fixed_point_type(arg.type)) return cast_from_fixed(t, arg);
  return value_cast(t, arg);
}

bool ada_is_range_type_name(std::string_view name) {
  return name.data() != nullptr && name.find("___XD") != std::string_view::npos;
}

// Reads digits from k on: "12m" gives -12, and `next` lies past the 'm'. Text that doesn't start
// with a digit gives nothing, which tells to_fixed_range_type to try a discriminant name instead.
std::optional<scanned_number> ada_scan_number(std::string_view text, size_t k) {
  if (k >= text.size() || !std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  uint64_t magnitude = 0;
  while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
    magnitude = magnitude * 10 + uint64_t(text[k] - '0');
    ++k;
  }
  // A trailing 'm' makes the number negative.
  // Negated as an unsigned number, so that no magnitude overflows.
  if (k < text.size() && text[k] == 'm') return scanned_number{int64_t(uint64_t(0) - magnitude), k + 1};
  return scanned_number{int64_t(magnitude), k};
}

// Takes the text up to the next "__" as the name of a component of dval and reads its value.
// `next` stays on the "__", which the caller skips. Without a record value there is nothing to
// look in, so the result is empty.
std::optional<scanned_number> scan_discrim_bound(std::string_view text, size_t k, value *dval) {
  if (dval == nullptr || text.data() == nullptr || k >= text.size()) return std::nullopt;
  const size_t end = text.find("__", k);
  const std::string bound(text.substr(k, end == std::string_view::npos ? std::string_view::npos : end - k));
  const size_t next = end == std::string_view::npos ? text.size() : end;
  value_ref_ptr bound_value = ada_search_struct_field(bound.c_str(), *dval, 0, dval->type);
  if (!bound_value) return std::nullopt;
  return scanned_number{value_as_long(*bound_value), next};
}

std::optional<int64_t> get_int_var_value(std::string_view name) {
  std::optional<int64_t> result;
  // A variable that cannot be read (no frame for a local, unreadable memory) counts as missing.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        const std::vector<ada_symbol_info> found =
            ada_lookup_symbol_list(name, get_selected_block(nullptr), VAR_DOMAIN);
        // Several matches count as missing, just like none, since nothing says which of them is
        // meant.
        if (found.size() != 1) return;
        value_ref_ptr v = value_of_variable(found[0].sym, found[0].block);
        result = value_as_long(*v);
      }))
    return std::nullopt;
  return result;
}

// Makes a range with the bounds that the type's name describes. Bounds written in the name are
// numbers or discriminants of dval; others are read from program variables. If a bound in the name
// can't be worked out, the raw type is returned, so callers get a usable type in every case.
type *to_fixed_range_type(type *raw_type, value *dval) {
  vesk_assert_as(raw_type != nullptr, "to_fixed_range_type", "raw_type != NULL");
  vesk_assert_as(!raw_type->name().empty(), "to_fixed_range_type", "TYPE_NAME (raw_type) != NULL");
  type *base_type = raw_type->code() == TYPE_CODE_RANGE ? raw_type->target() : raw_type;
  const std::string_view name = raw_type->name();
  const size_t xd = name.find("___XD");
  if (xd == std::string_view::npos) {
    const int64_t low = ada_discrete_type_low_bound(raw_type), high = ada_discrete_type_high_bound(raw_type);
    // Bounds that do not fit an int leave the type as it is.
    if (low < std::numeric_limits<int>::min() || high > std::numeric_limits<int>::max()) return raw_type;
    return create_range_type(alloc_type_copy(raw_type), raw_type, low, high);
  }
  const std::string prefix(name.substr(0, xd));
  // For "t___XDLU_1__10" this is "LU_1__10" and the bounds text is "_1__10". Scanning from n = 1
  // gives 1 and stops at 2, skipping the "__" moves to 4, and 10 is read from there.
  std::string_view info = name.substr(xd + 5);
  // The bounds text begins at the first '_' after "___XD"; it may be missing.
  const size_t underscore = info.find('_');
  const std::string_view bounds = underscore == std::string_view::npos ? std::string_view() : info.substr(underscore);
  size_t n = 1;
  int64_t low, high;
  // `n` moves only after a successful scan, so the upper bound is read from where the lower one
  // ended. An empty bounds text fails both scans.
  auto scan_bound = [&](int64_t &bound) {
    std::optional<scanned_number> scanned = ada_scan_number(bounds, n);
    if (!scanned) scanned = scan_discrim_bound(bounds, n, dval);
    if (!scanned) return false;
    bound = scanned->value;
    n = scanned->next;
    return true;
  };
  if (info.starts_with('L')) {
    if (!scan_bound(low)) return raw_type;
    if (n < bounds.size() && bounds[n] == '_')
      n += 2;
    else if (n < bounds.size() && bounds[n] == '.')
      n += 1;
    // Drops the 'L' so that a following 'U' comes to the front for the test below.
    info.remove_prefix(1);
  } else if (std::optional<int64_t> variable = get_int_var_value(prefix + "___L")) {
    low = *variable;
  } else {
    lim_warning("Unknown lower bound, using 1.");
    low = 1;
  }
  if (info.starts_with('U')) {
    if (!scan_bound(high)) return raw_type;
  } else if (std::optional<int64_t> variable = get_int_var_value(prefix + "___U")) {
    high = *variable;
  } else {
    lim_warning("Unknown upper bound, using %ld.", low);
    // With no upper bound known the range shrinks to the single value `low`.
    high = low;
  }
  type *result = create_range_type(alloc_type_copy(raw_type), base_type, low, high);
  result->main_type->name = raw_type->name();
  return result;
}

namespace {

/// The smallest and largest integers of a type of `length` bytes.
int64_t min_of_length(unsigned length, bool is_unsigned) {
  if (is_unsigned) return 0;
  // Lengths of 0 and of 8 or more are settled before the shift, whose count would be negative or
  // too large for them. One byte gives -128.
  if (length == 0 || length >= 8) return std::numeric_limits<int64_t>::min();
  return -(int64_t(1) << (8 * length - 1));
}

int64_t max_of_length(unsigned length, bool is_unsigned) {
  // The largest unsigned 64-bit number doesn't fit the return type, so -1 carries its bit pattern;
  // callers must convert it back to unsigned. One byte gives 255 unsigned and 127 signed.
  if (length == 0 || length >= 8) return is_unsigned ? int64_t(-1) : std::numeric_limits<int64_t>::max();
  return is_unsigned ? int64_t((uint64_t(1) << (8 * length)) - 1) : (int64_t(1) << (8 * length - 1)) - 1;
}

} // namespace

int64_t ada_discrete_type_low_bound(type *t) {
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_RANGE: return t->main_type->bounds()->low;
  // Takes the first literal as the smallest, which relies on the literals being listed in
  // ascending order. An enumeration without literals gets 0 here and -1 as its high bound, an
  // empty range.
  case TYPE_CODE_ENUM: return t->fields().empty() ? 0 : t->fields()[0].loc.enumval;
  case TYPE_CODE_BOOL: return 0;
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT: return min_of_length(t->length, t->is_unsigned());
  default: error("Unexpected type in ada_discrete_type_low_bound.");
  }
}

int64_t ada_discrete_type_high_bound(type *t) {
  t = check_typedef(t);
  switch (t->code()) {
  case TYPE_CODE_RANGE: return t->main_type->bounds()->high;
  case TYPE_CODE_ENUM: return t->fields().empty() ? -1 : t->fields().back().loc.enumval;
  case TYPE_CODE_BOOL: return 1;
  case TYPE_CODE_CHAR:
  case TYPE_CODE_INT: return max_of_length(t->length, t->is_unsigned());
  default: error("Unexpected type in ada_discrete_type_high_bound.");
  }
}

int64_t pos_atr(value &arg) {
  value_ref_ptr v = coerce_ref(arg);
  type *t = check_typedef(v->type);
  switch (t->code()) {
  case TYPE_CODE_ENUM: {
    const int64_t stored = value_as_long(*v);
    // The position is the index of the literal, not its stored value: with stored values 1, 4 and
    // 8, a stored 4 has position 1. A value that matches no literal is an error.
    for (size_t i = 0; i < t->fields().size(); ++i)
      if (t->fields()[i].loc.enumval == stored) return int64_t(i);
    error("enumeration value is invalid: can't find 'POS");
  }
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_BOOL: return value_as_long(*v);
  default: error("'POS only defined on discrete types");
  }
}

// Only a range can be modular, so a plain unsigned integer type is not. The chain of ranges is
// followed to its base, which must be an unsigned integer.
bool ada_is_modular_type(type *t) {
  if (t == nullptr || t->code() != TYPE_CODE_RANGE) return false;
  type *base = t;
  // Bounded against a chain of ranges that loops.
  for (int steps = 0; base != nullptr && base->code() == TYPE_CODE_RANGE && steps < 1000; ++steps) {
    if (base->target() == base || base->target() == nullptr) break;
    base = base->target();
  }
  return base != nullptr && base->code() == TYPE_CODE_INT && base->is_unsigned();
}

// The type must be a range: 0..255 gives 256. A high bound of -1, standing for the full 64 bits,
// wraps to 0.
uint64_t ada_modulus(type *t) { return uint64_t(t->main_type->bounds()->high) + 1; }

bool integer_type_p(type *t) {
  for (int steps = 0; t != nullptr && steps < 1000; ++steps) {
    if (t->code() == TYPE_CODE_INT) return true;
    if (t->code() != TYPE_CODE_RANGE) return false;
    // A range that is its own target has no further base to ask and counts as an integer type; a
    // longer loop runs out of steps and gives false.
    if (t->target() == t) return true;
    t = t->target();
  }
  return false;
}

} // namespace vesk
