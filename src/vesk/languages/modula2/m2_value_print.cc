#include "vesk/languages/modula2/m2_value_print.h"

#include "vesk/languages/cplus/cp_value_print.h"
#include "vesk/languages/language.h"
#include "vesk/languages/modula2/m2_type_print.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <utility>

namespace vesk {
namespace {

constexpr generic_val_print_decorations m2_decorations{"", " + ", " * I", "TRUE", "FALSE", "void"};
/// An open array's contents are read from the program; more than this many bytes of them is never read at once.
constexpr uint64_t largest_contents_read = 64u << 20;

/// One-byte integers print as text, and so do characters while the language is Modula-2.
bool textual_element(type *elt, const value_print_options &options) {
  if (elt->length != 1 || (options.format != 0 && options.format != 's')) return false;
  return elt->code() == TYPE_CODE_INT ||
         (elt->code() == TYPE_CODE_CHAR && current_language()->la_language == language_m2);
}

/// Bit INDEX of a set in its own bytes, members counted from LOW: -1 outside them.
int set_bit(type *set_type, const uint8_t *bytes, int64_t low, int64_t high, int64_t index) {
  const uint64_t relative = uint64_t(index - low);
  if (index < low || index > high || relative / 8 >= set_type->length) return -1;
  const unsigned bit = type_byte_order(set_type) == ORX_ENDIAN_BIG ? 7 - relative % 8 : relative % 8;
  return bytes[relative / 8] >> bit & 1;
}

int print_unpacked_pointer(type *t, CORE_ADDR address, CORE_ADDR addr, const value_print_options &options,
                           ui_file &stream) {
  type *elttype = check_typedef(t->target());
  if (elttype->code() == TYPE_CODE_FUNC) {
    print_function_pointer_address(options, get_type_arch(t), address, stream);
    return 0;
  }
  if (options.addressprint && options.format != 's') fputs_filtered(paddress(get_type_arch(t), address), stream);
  if (elttype->length == 1 && elttype->code() == TYPE_CODE_INT && (options.format == 0 || options.format == 's') &&
      addr != 0) {
    if (options.addressprint && options.format != 's') fputs_filtered(" ", stream);
    return val_print_string(t->target(), "", addr, -1, stream, options);
  }
  return 0;
}

void print_variable_at_address(type *t, const uint8_t *bytes, ui_file &stream, int recurse,
                               const value_print_options &options) {
  const CORE_ADDR address = unpack_pointer(t, bytes);
  type *target = check_typedef(t->target());
  fprintf_filtered(stream, "[%s] : ", paddress(get_type_arch(t), address));
  if (target->code() == TYPE_CODE_UNDEF) {
    fputs_filtered("???", stream);
    return;
  }
  value_ref_ptr pointed = value_at(target, address);
  common_val_print(pointed.get(), stream, recurse, options, current_language());
}

void print_word_set(type *t, const uint8_t *bytes, ui_file &stream) {
  type *index = t->fields().empty() || t->fields()[0].type == nullptr ? nullptr : check_typedef(t->fields()[0].type);
  if (index != nullptr && index->main_type->flag_stub) {
    fputs_filtered("<incomplete type>", stream);
    return;
  }
  fputs_filtered("{", stream);
  int64_t low = 0, high = 0;
  if (index == nullptr || get_discrete_bounds(index, low, high) < 0) {
    fputs_filtered("<error value>", stream);
  } else {
    bool first = true;
    for (int64_t i = low; i <= high; ++i) {
      const int bit = set_bit(t, bytes, low, high, i);
      if (bit < 0) {
        fputs_filtered("<error value>", stream);
        break;
      }
      if (bit == 0) continue;
      if (!first) fputs_filtered(", ", stream);
      first = false;
      print_type_scalar(index, i, stream);
      if (i + 1 <= high && set_bit(t, bytes, low, high, i + 1) > 0) {
        fputs_filtered("..", stream);
        while (i + 1 <= high && set_bit(t, bytes, low, high, i + 1) > 0) ++i;
        print_type_scalar(index, i, stream);
      }
      // The clear bit that ended the run needs no second look.
      ++i;
    }
  }
  fputs_filtered("}", stream);
}

/// A long set: the members of its consecutive set fields as one set. A run of two prints both members.
void m2_print_long_set(type *t, const uint8_t *bytes, ui_file &stream) {
  t = check_typedef(t);
  fputs_filtered("{", stream);
  int64_t low = 0, high = 0;
  if (!get_long_set_bounds(t, &low, &high)) {
    fprintf_filtered(stream, " %s }", "<unknown bounds of set>");
    return;
  }
  size_t field = size_t(n_baseclasses(t));
  const auto field_bounds = [&](int64_t &field_low, int64_t &field_high, type *&target) {
    type *range = t->fields()[field].type->fields().empty() ? nullptr : t->fields()[field].type->fields()[0].type;
    if (range == nullptr) return false;
    target = range->target() != nullptr ? range->target() : range;
    return get_discrete_bounds(range, field_low, field_high) >= 0;
  };
  int64_t field_low = 0, field_high = 0;
  type *target = nullptr;
  bool first = true, in_run = false;
  int64_t run_start = 0, run_last = 0;
  const auto close_run = [&] {
    if (!in_run) return;
    in_run = false;
    if (run_last == run_start) return;
    fputs_filtered(run_last == run_start + 1 ? ", " : "..", stream);
    print_type_scalar(target, run_last, stream);
  };
  if (field_bounds(field_low, field_high, target)) {
    for (int64_t i = low; i <= high; ++i) {
      type *set_type = t->fields()[field].type;
      const size_t at = size_t(t->fields()[field].loc.bitpos / 8);
      if (at + set_type->length > t->length) error("bit test is out of range");
      const int bit = set_bit(set_type, bytes + at, field_low, field_high, i);
      if (bit < 0) error("bit test is out of range");
      if (bit != 0) {
        run_last = i;
        if (!in_run) {
          if (!first) fputs_filtered(", ", stream);
          first = false;
          print_type_scalar(target, i, stream);
          in_run = true;
          run_start = i;
        }
      } else {
        close_run();
      }
      if (i == field_high) {
        if (++field == t->fields().size()) break;
        if (!field_bounds(field_low, field_high, target)) break;
      }
    }
    close_run();
  }
  fputs_filtered("}", stream);
}

void m2_print_array_contents(type *elt, CORE_ADDR addr, int64_t count, ui_file &stream, int recurse,
                             const value_print_options &options) {
  elt = check_typedef(elt);
  if (elt->length == 0) return;
  if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
  if (count <= 0) {
    fputs_filtered(textual_element(elt, options) ? "\"\"" : "{}", stream);
    return;
  }
  if (textual_element(elt, options)) {
    val_print_string(elt, "", addr, int(std::min<int64_t>(count, INT32_MAX)), stream, options);
    return;
  }
  // HIGH comes from the program: read no more elements than can be shown.
  const int64_t shown =
      std::min<int64_t>(count, int64_t(std::min<uint64_t>(options.print_max, largest_contents_read / elt->length)));
  fputs_filtered("{", stream);
  if (shown > 0) {
    type *array = lookup_array_range_type(elt, 0, shown - 1);
    value_ref_ptr contents = value_at(array, addr);
    val_print_array_elements(array, 0, addr, stream, recurse, *contents, options, 0);
  }
  if (shown < count) fputs_filtered("...", stream);
  fputs_filtered("}", stream);
}

void m2_print_unbounded_array(type *t, const uint8_t *bytes, ui_file &stream, int recurse,
                              const value_print_options &options) {
  t = check_typedef(t);
  type *pointer = t->fields()[0].type;
  const CORE_ADDR addr = unpack_pointer(pointer, bytes + t->fields()[0].loc.bitpos / 8);
  const int64_t high = unpack_field_as_long(t, bytes, 1);
  fputs_filtered("{", stream);
  m2_print_array_contents(pointer->target(), addr, high + 1, stream, recurse, options);
  fprintf_filtered(stream, ", HIGH = %s}", plongest(high));
}

} // namespace

void m2_val_print(type *original_type, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                  value &original, const value_print_options &options) {
  type *t = check_typedef(original_type);
  const uint8_t *bytes = std::as_const(original.contents).data() + embedded_offset;
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    type *elttype = t->target() != nullptr ? check_typedef(t->target()) : nullptr;
    if (t->length > 0 && elttype != nullptr && elttype->length > 0) {
      unsigned len = t->length / elttype->length;
      if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
      if (textual_element(elttype, options)) {
        if (options.stop_print_at_null) {
          unsigned count = 0;
          while (count < len && count < options.print_max && bytes[count] != 0) ++count;
          len = count;
        }
        current_language()->printstr(stream, t->target(), bytes, len, "", false, options);
      } else {
        fputs_filtered("{", stream);
        val_print_array_elements(t, embedded_offset, address, stream, recurse, original, options, 0);
        fputs_filtered("}", stream);
      }
      break;
    }
    print_unpacked_pointer(t, address + CORE_ADDR(embedded_offset), address + CORE_ADDR(embedded_offset), options,
                           stream);
    break;
  }
  case TYPE_CODE_PTR:
    if ((t->instance_flags & TYPE_INSTANCE_FLAG_CONST) != 0)
      print_variable_at_address(t, bytes, stream, recurse, options);
    else if (options.format != 0 && options.format != 's')
      val_print_scalar_formatted(original_type, embedded_offset, original, options, 0, stream);
    else
      print_unpacked_pointer(t, unpack_pointer(t, bytes), unpack_pointer(t, bytes), options, stream);
    break;
  case TYPE_CODE_UNION:
    if (recurse > 0 && !options.unionprint) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    if (m2_is_long_set(t))
      m2_print_long_set(t, bytes, stream);
    else if (m2_is_unbounded_array(t))
      m2_print_unbounded_array(t, bytes, stream, recurse, options);
    else
      cp_print_value_fields(t, t, embedded_offset, address, stream, recurse, original, options, nullptr, false);
    break;
  case TYPE_CODE_SET: print_word_set(t, bytes, stream); break;
  case TYPE_CODE_RANGE:
    if (t->target() != nullptr && t->length == check_typedef(t->target())->length) {
      m2_val_print(t->target(), embedded_offset, address, stream, recurse, original, options);
      break;
    }
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, m2_decorations);
    break;
  default:
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, m2_decorations);
    break;
  }
  stream.flush();
}

} // namespace vesk
