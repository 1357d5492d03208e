// The Ada value printer.
#include "vesk/languages/ada/ada_value_print.h"

#include "vesk/arch/veskarch.h"
#include "vesk/languages/ada/ada_contents.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/casts.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include <cctype>
#include <climits>
#include <span>
#include <string>

namespace vesk {

namespace {

// A type with no architecture reads as big-endian, so callers get a usable order and need no null
// check of their own.
orx_endian byte_order_of(type *t) {
  veskarch *arch = get_type_arch(t);
  return arch != nullptr ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

/// Character `i` of a string of `width`-byte characters.
unsigned char_at(const uint8_t *string, unsigned i, int width, orx_endian order) {
  // The offset is computed in size_t, so a large index times the width does not wrap in 32 bits. A
  // character wider than an unsigned keeps just its low bits, which is why printstr may compare
  // low bits alone.
  return unsigned(extract_unsigned_integer(string + size_t(i) * size_t(width), size_t(width), order));
}

/// The contents of the value being printed, and the bytes of the part at `offset`, bounded by them.
std::span<const uint8_t> part_contents(value &original, int offset) {
  return contents_at(value_contents_for_printing(original), offset);
}

/// Whether the part at `offset` has `length` bytes in the contents.
bool part_fits(value &original, int offset, unsigned length) {
  return part_contents(original, offset).size() >= length;
}

} // namespace

// Prints one character as it stands inside a literal whose delimiter is `quoter`. A double quote
// inside a string is doubled; an apostrophe inside a character literal is left single, as Ada
// writes '''. Anything unprintable takes the bracket form, two hex digits per byte: code 10 in a
// one-byte type gives ["0a"], and -1 there is masked with 0xff to give ["ff"]. At four bytes the
// mask is skipped, because shifting a 32-bit one by 32 would be undefined.
void ada_emit_char(int c, type *, ui_file &stream, int quoter, int type_len) {
  // The range test must come before std::isprint, which is defined just for unsigned char values
  // and EOF. The test against 128 keeps bytes that a locale calls printable in the bracket form.
  if (c >= 0 && c <= UCHAR_MAX && std::isprint(c) && c < 128) {
    if (c == quoter && c == '"')
      fputs_filtered("\"\"", stream);
    else
      fprintf_filtered(stream, "%c", c);
  } else {
    // A negative code (a signed character type) is shown in the character's width, not as a host int.
    const unsigned code = type_len > 0 && type_len < 4 ? unsigned(c) & ((1u << (8 * type_len)) - 1) : unsigned(c);
    fprintf_filtered(stream, "[\"%0*x\"]", type_len * 2, code);
  }
}

void ada_printchar(int c, type *t, ui_file &stream) {
  fputs_filtered("'", stream);
  ada_emit_char(c, t, stream, '\'', int(t->length));
  fputs_filtered("'", stream);
}

namespace {

// Writes a string as quoted pieces and counted runs joined by commas. With a threshold of 10,
// thirteen a's and a b come out as 'a' <repeats 13 times>, "b". The run is measured afresh at each
// character, so a run of five sees 5, 4, 3, 2, 1 and stays inside the quotes throughout. An empty
// string returns early as "", before `force_ellipses` is looked at.
void printstr(ui_file &stream, type *elttype, const uint8_t *string, unsigned length, bool force_ellipses, int type_len,
              const value_print_options &options) {
  const orx_endian order = byte_order_of(elttype);
  if (length == 0) {
    fputs_filtered("\"\"", stream);
    return;
  }
  unsigned i = 0, things_printed = 0;
  bool in_quotes = false, need_comma = false;
  // The limit is on things printed, not characters consumed: a counted run costs the threshold
  // however long it is. Leaving the loop with i still below length is what later adds the "...".
  for (; i < length && things_printed < options.print_max; ++i) {
    quit_if_interrupted();
    if (need_comma) {
      fputs_filtered(", ", stream);
      need_comma = false;
    }
    const unsigned c = char_at(string, i, type_len, order);
    // A run of the same bytes is counted by comparing them a block at a time; a character wider than an unsigned is
    // compared by its low bits, so the run may go on past them.
    const size_t width = size_t(type_len);
    unsigned rep1 = i + 1;
    rep1 += unsigned(
        count_equal_elements(std::span(string + rep1 * width, (length - rep1) * width), string + i * width, width));
    while (rep1 < length && char_at(string, rep1, type_len, order) == c) ++rep1;
    const unsigned reps = rep1 - i;
    if (reps > options.repeat_count_threshold) {
      if (in_quotes) {
        fputs_filtered("\", ", stream);
        in_quotes = false;
      }
      fputs_filtered("'", stream);
      ada_emit_char(int(c), elttype, stream, '\'', type_len);
      fputs_filtered("'", stream);
      fprintf_filtered(stream, " <repeats %u times>", reps);
      // Steps to the last character of the run, since the loop's own increment then moves to the
      // first one after it.
      i = rep1 - 1;
      things_printed += options.repeat_count_threshold;
      need_comma = true;
    } else {
      if (!in_quotes) {
        fputs_filtered("\"", stream);
        in_quotes = true;
      }
      ada_emit_char(int(c), elttype, stream, '"', type_len);
      ++things_printed;
    }
  }
  if (in_quotes) fputs_filtered("\"", stream);
  if (force_ellipses || i < length) fputs_filtered("...", stream);
}

} // namespace

// At most one trailing NUL is dropped, and not when `force_ellipses` is set. A lone NUL therefore
// leaves length 0 and prints as "".
void ada_printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view,
                  bool force_ellipses, const value_print_options &options) {
  const int width = int(elttype->length);
  // A string read from memory up to its terminating NUL holds the NUL; it ends the string and is not shown.
  if (!force_ellipses && length > 0 && char_at(bytes, length - 1, width, byte_order_of(elttype)) == 0) --length;
  printstr(stream, elttype, bytes, length, force_ellipses, width, options);
}

// Prints a discrete value given as a number, in the notation of its type: a literal's name, a
// character, true or false, or digits. print_optional_low_bound relies on the null case to print
// an index whose type is unknown as a plain decimal.
void ada_print_scalar(type *t, int64_t v, ui_file &stream) {
  if (t == nullptr) {
    print_longest(stream, 'd', false, v);
    return;
  }
  // Typedefs are resolved here and again at each step down the ranges, so the switch sees the
  // underlying kind. The step limit ends the walk if damaged debugging information links ranges in
  // a circle.
  t = ada_check_typedef(t);
  // A range prints in its base type; a chain of ranges is followed to the end.
  for (int steps = 0; t->code() == TYPE_CODE_RANGE && t->target() != nullptr && t->target() != t && steps < 1000;
       ++steps)
    t = ada_check_typedef(t->target());
  switch (t->code()) {
  case TYPE_CODE_ENUM: {
    const field *literal = nullptr;
    for (const field &f : t->fields())
      if (f.loc.enumval == v) {
        literal = &f;
        break;
      }
    // When several literals share a value the first one declared wins; a value that no literal has
    // is shown as a number, so a corrupt variable is still readable.
    if (literal != nullptr)
      fputs_filtered(ada_enum_name(literal->name), stream);
    else
      print_longest(stream, 'd', false, v);
    break;
  }
  case TYPE_CODE_INT:
  // A range arrives here when it has no target other than itself, or when the walk above ran out
  // of steps; it then prints by its own signedness.
  case TYPE_CODE_RANGE: print_longest(stream, t->is_unsigned() ? 'u' : 'd', false, v); break;
  case TYPE_CODE_CHAR: current_language()->printchar(int(v), t, stream); break;
  case TYPE_CODE_BOOL: fputs_filtered(v != 0 ? "true" : "false", stream); break;
  // These kinds have no scalar form, so they warn and print no value while the command carries on.
  // A code outside the enumeration means the symbol table is damaged, and that raises an error.
  case TYPE_CODE_UNDEF:
  case TYPE_CODE_PTR:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_FLT:
  case TYPE_CODE_VOID:
  case TYPE_CODE_SET:
  case TYPE_CODE_STRING:
  case TYPE_CODE_ERROR:
  case TYPE_CODE_MEMBERPTR:
  case TYPE_CODE_METHODPTR:
  case TYPE_CODE_METHOD:
  case TYPE_CODE_REF: warning("internal error: unhandled type in ada_print_scalar"); break;
  default: error("Invalid type code in symbol table.");
  }
  stream.flush();
}

namespace {

const language_defn &c_language_record() {
  const language_defn *c = language_def(language_c);
  vesk_assert(c != nullptr);
  return *c;
}

/// The floating value in Ada's form: Inf and NaN, and a decimal point in every number.
void ada_print_floating(const uint8_t *bytes, type *t, ui_file &stream) {
  // The generic printer writes into a string first, because its C-like spelling has to be edited
  // before it reaches the stream.
  string_file text;
  print_floating(bytes, t, text);
  std::string result = text.string();
  size_t at = std::string::npos;
  for (const char *inf : {"inf", "Inf", "INF"})
    if ((at = result.find(inf)) != std::string::npos) break;
  if (at != std::string::npos) {
    // The text before the match survives, which keeps a minus sign: "-inf" becomes "-Inf". Text
    // after it is dropped.
    result = result.substr(0, at) + "Inf";
    fputs_filtered(result, stream);
    return;
  }
  for (const char *nan : {"nan", "NaN", "Nan"})
    if ((at = result.find(nan)) != std::string::npos) break;
  if (at != std::string::npos) {
    // Only the outer two letters are rewritten, so a payload after them stays, as in "nan(0x8000)"
    // to "NaN(0x8000)". The sign of a NaN is dropped.
    result[at] = result[at + 2] = 'N';
    if (result.starts_with('-')) result.erase(0, 1);
    fputs_filtered(result, stream);
    return;
  }
  // An Ada real literal needs a point, and it must go before any exponent: "3" becomes "3.0" and
  // "1e+20" becomes "1.0e+20".
  if (result.find('.') == std::string::npos) {
    const size_t e = result.find('e');
    if (e == std::string::npos)
      result += ".0";
    else
      result.insert(e, ".0");
  }
  fputs_filtered(result, stream);
}

// Prints "low => " before the first element when the array does not start where a reader would
// assume, and tells whether it did. The assumed start is 0 for a boolean index, the first literal
// for an enumeration and 1 otherwise, so an array over 5 .. 7 shows as (5 => 1, 2, 3). Nothing is
// printed for an empty array, for unreadable bounds, or when indexes are being printed with the
// elements anyway.
bool print_optional_low_bound(ui_file &stream, type *t, const value_print_options &options) {
  if (options.print_array_indexes) return false;
  int64_t low, high;
  if (!get_array_bounds(t, &low, &high) || low > high) return false;
  type *index_type = t->fields()[0].type;
  // An index type is usually a range; its target shows whether the index is an enumeration or a
  // boolean, and so which start counts as the usual one.
  if (index_type != nullptr && index_type->code() == TYPE_CODE_RANGE) index_type = index_type->target();
  switch (index_type != nullptr ? index_type->code() : TYPE_CODE_UNDEF) {
  case TYPE_CODE_BOOL:
    if (low == 0) return false;
    break;
  case TYPE_CODE_ENUM:
    if (!index_type->fields().empty() && low == index_type->fields()[0].loc.enumval) return false;
    break;
  case TYPE_CODE_UNDEF:
    // Cleared so that ada_print_scalar takes its plain decimal path; an undefined type would make
    // it warn and print no number.
    index_type = nullptr;
    if (low == 1) return false;
    break;
  default:
    if (low == 1) return false;
    break;
  }
  ada_print_scalar(index_type, low, stream);
  fputs_filtered(" => ", stream);
  return true;
}

void separate_elements(ui_file &stream, int recurse, const value_print_options &options) {
  if (options.prettyformat_arrays) {
    fputs_filtered(",\n", stream);
    print_spaces_filtered(2 + 2 * recurse, stream);
  } else {
    fputs_filtered(", ", stream);
  }
}

// Prints elements that are not byte-aligned, so each is first unpacked into a value of its own.
// Equal neighbours are gathered into runs, and a run is either counted or written out from its
// first element. The element's bit size is stored on the array's index field, not on the element
// type.
void val_print_packed_array_elements(type *t, int offset, ui_file &stream, int recurse, value &original,
                                     const value_print_options &options) {
  value_mark mark;
  const unsigned bitsize = t->fields()[0].bitsize;
  type *elttype = t->target();
  const unsigned eltlen = check_typedef(elttype)->length;
  type *index_type = t->fields()[0].type;
  int64_t low = 0, high = 0;
  // Unreadable bounds count as one element and reversed bounds as none; otherwise both ends are
  // included, so 1 .. 8 gives 8.
  uint64_t len = get_discrete_bounds(index_type, low, high) < 0 ? 1 : (high < low ? 0 : uint64_t(high - low) + 1);
  // The elements the contents hold; bounds that claim more are the program's, and are not believed.
  const std::span<const uint8_t> bytes = part_contents(original, offset);
  // With 3-bit elements and 4 bytes of contents, at most 32 / 3 = 10 elements are kept. This also
  // keeps the bit positions computed below within the contents.
  if (bitsize > 0 && len > 8 * uint64_t(bytes.size()) / bitsize) len = 8 * uint64_t(bytes.size()) / bitsize;
  value_print_options opts = options;
  // Nested values print with deref_ref off, whereas ada_value_print turns it on for the outermost
  // value. A copy is changed because the caller's options are const and shared.
  opts.deref_ref = false;
  uint64_t i = 0;
  unsigned things_printed = 0;
  annotate_array_section_begin(0, can_dereference(elttype));
  // Splits the element's bit position into a byte and a bit within it: element 3 of 3-bit elements
  // starts at bit 9, which is byte 1, bit 1. Packed elements may straddle bytes.
  auto element = [&](uint64_t k) {
    return ada_value_primitive_packed_val(nullptr, bytes, long(k * bitsize / 8), int(k * bitsize % 8), int(bitsize),
                                          elttype);
  };
  while (i < len && things_printed < options.print_max) {
    if (i != 0) separate_elements(stream, recurse, options);
    wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
    maybe_print_array_index(index_type, int64_t(i) + low, stream, options);
    const uint64_t i0 = i;
    value_ref_ptr v0 = element(i0);
    // On leaving this loop, i is the first index whose element differs from v0, or len. The run is
    // therefore i0 up to but not including i, and the outer loop resumes at i without skipping an
    // element.
    for (++i; i < len; ++i) {
      value_ref_ptr v1 = element(i);
      if (!value_available_contents_eq(*v0, v0->embedded_offset, *v1, v1->embedded_offset, int(eltlen))) break;
    }
    if (i - i0 > options.repeat_count_threshold) {
      val_print(elttype, v0->embedded_offset, 0, stream, recurse + 1, *v0, opts, current_language());
      annotate_elt_rep(unsigned(i - i0));
      fprintf_filtered(stream, " <repeats %u times>", unsigned(i - i0));
      annotate_elt_rep_end();
      things_printed += options.repeat_count_threshold;
    } else {
      // The elements of the run are equal, so v0 is printed again for each and just the index
      // changes. The separator is skipped for the first, which had its own at the top of the outer
      // loop. print_max is tested between runs, so a short run is always finished.
      for (uint64_t j = i0; j < i; ++j) {
        if (j > i0) {
          separate_elements(stream, recurse, options);
          wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
          maybe_print_array_index(index_type, int64_t(j) + low, stream, options);
        }
        val_print(elttype, v0->embedded_offset, 0, stream, recurse + 1, *v0, opts, current_language());
        annotate_elt();
      }
      things_printed += unsigned(i - i0);
    }
  }
  annotate_array_section_end();
  if (i < len) fputs_filtered("...", stream);
}

// Works out how many characters the type claims, cuts that to what the contents hold and to the
// first NUL when asked, then leaves quoting and repeats to printstr.
void ada_val_print_string(type *t, int offset_aligned, ui_file &stream, int recurse, value &original,
                          const value_print_options &options) {
  type *elttype = t->target();
  vesk_assert_as(elttype != nullptr, "ada_val_print_string", "elttype != NULL");
  // The length is a divisor twice below, so a zero-sized element type has to stop here.
  vesk_assert_as(elttype->length != 0, "ada_val_print_string", "TYPE_LENGTH (elttype) != 0");
  const unsigned eltlen = elttype->length;
  const std::span<const uint8_t> bytes = part_contents(original, offset_aligned);
  unsigned len = t->length / eltlen;
  // Never past the contents.
  if (len > bytes.size() / eltlen) len = unsigned(bytes.size() / eltlen);
  if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
  if (options.stop_print_at_null) {
    // The scan goes no further than print_max characters, so a long buffer without a NUL is not
    // searched to its end. The terminator itself is left out of the length.
    const orx_endian order = byte_order_of(t);
    unsigned n = 0;
    while (n < len && n < options.print_max && char_at(bytes.data(), n, int(eltlen), order) != 0) ++n;
    len = n;
  }
  printstr(stream, elttype, bytes.data(), len, false, int(eltlen), options);
}

// A character array prints as a string unless a format such as hexadecimal was asked for, in which
// case it is listed element by element in parentheses. `address` is that of the array itself, but
// the generic element printer wants the address where the contents begin, so the offset is taken
// off again: an array at 0x1008 with offset 8 hands on 0x1000.
void ada_val_print_array(type *t, int offset_aligned, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                         const value_print_options &options) {
  if (ada_is_string_type(t) && (options.format == 0 || options.format == 's')) {
    ada_val_print_string(t, offset_aligned, stream, recurse, original, options);
    return;
  }
  fputs_filtered("(", stream);
  print_optional_low_bound(stream, t, options);
  if (t->fields()[0].bitsize > 0)
    val_print_packed_array_elements(t, offset_aligned, stream, recurse, original, options);
  else
    val_print_array_elements(t, offset_aligned, address_at(address, -int64_t(offset_aligned)), stream, recurse,
                             original, options, 0);
  fputs_filtered(")", stream);
}

// Declared ahead because it and print_variant_part call each other: a variant is a record of
// components, which may hold a further variant part.
bool print_field_values(type *t, int offset, ui_file &stream, int recurse, value &original,
                        const value_print_options &options, bool comma_needed, type *outer_type, int outer_offset,
                        const language_defn *language);

// Chooses the variant by reading the discriminant from the outer record, not from the part itself,
// and prints its components in line with the others. The outer record is passed on unchanged, so a
// variant part nested directly in the chosen variant looks for its discriminant there too. The
// variant's start is the sum of both positions: a part at bit 64 holding a variant at bit 0 starts
// 8 bytes in.
bool print_variant_part(type *t, int field_num, int offset, ui_file &stream, int recurse, value &original,
                        const value_print_options &options, bool comma_needed, type *outer_type, int outer_offset,
                        const language_defn *language) {
  type *var_type = t->fields()[size_t(field_num)].type;
  const int which = ada_which_variant_applies(var_type, outer_type, part_contents(original, outer_offset));
  // No variant applies: nothing is printed, and whatever follows still needs its separator.
  if (which < 0) return comma_needed;
  return print_field_values(var_type->fields()[size_t(which)].type,
                            offset + t->fields()[size_t(field_num)].loc.bitpos / 8 +
                                var_type->fields()[size_t(which)].loc.bitpos / 8,
                            stream, recurse, original, options, comma_needed, outer_type, outer_offset, language);
}

/// The records whose components are being printed, each within the one before it.
record_path &records_being_printed() {
  // One path is shared by all calls, since a record component reaches print_field_values again
  // through val_print and not by a direct call that could pass the path along.
  static record_path open;
  return open;
}

// Prints "name => value" for the components, flattening wrapper fields and variant parts into one
// list. `comma_needed` goes in and comes back so the separator is right across those nested calls:
// it becomes true once something has been printed. `offset` locates this record in the contents of
// `original`; `outer_type` and `outer_offset` locate the record that is searched for
// discriminants.
bool print_field_values(type *t, int offset, ui_file &stream, int recurse, value &original,
                        const value_print_options &options, bool comma_needed, type *outer_type, int outer_offset,
                        const language_defn *language) {
  // The object must live to the end of the function: its destructor takes the record off the
  // shared path, also when an error or interrupt unwinds through here. Left on the path, the
  // record would be reported as a cycle the next time it is printed.
  const record_step step(records_being_printed(), t);
  if (step.again()) {
    // The marker takes the place of a component, so it needs its own separator, and returning true
    // makes whatever follows add one.
    if (comma_needed) fputs_filtered(", ", stream);
    const std::string_view name = ada_type_name(ada_check_typedef(t));
    fprintf_filtered(stream, "<type cycle: %s holds itself>", name.empty() ? std::string_view("the type") : name);
    return true;
  }
  for (int i = 0; i < int(t->fields().size()); ++i) {
    if (ada_is_ignored_field(t, i)) continue;
    const field &f = t->fields()[size_t(i)];
    if (ada_is_wrapper_field(t, i)) {
      // The wrapper's name is not shown. The record holding the wrapper becomes the outer one, so
      // a variant part inside the wrapper finds its discriminant among that record's components.
      comma_needed = print_field_values(f.type, offset + f.loc.bitpos / 8, stream, recurse, original, options,
                                        comma_needed, t, offset, language);
      continue;
    }
    if (ada_is_variant_part(t, i)) {
      comma_needed = print_variant_part(t, i, offset, stream, recurse, original, options, comma_needed, outer_type,
                                        outer_offset, language);
      continue;
    }
    if (comma_needed) fputs_filtered(", ", stream);
    comma_needed = true;
    if (options.prettyformat) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    } else {
      wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
    }
    annotate_field_begin(can_dereference(f.type));
    fputs_filtered(f.name.substr(0, ada_name_prefix_len(f.name)), stream);
    annotate_field_name_end();
    fputs_filtered(" => ", stream);
    annotate_field_value();
    value_print_options opts = options;
    opts.deref_ref = false;
    if (f.bitsize > 0) {
      // The C++ details share storage with other kinds of type-specific data, so the
      // discriminating field must be checked before the pointer is read.
      const cplus_struct_type *cplus = t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF
                                           ? t->main_type->type_specific.cplus_stuff
                                           : nullptr;
      // One bit per field, eight to a byte: field 10 is bit 2 of byte 1. The table may be shorter
      // than the field list, and fields beyond it count as present.
      const bool ignored = cplus != nullptr && size_t(i) / 8 < cplus->ignore_field_bits.size() &&
                           (cplus->ignore_field_bits[size_t(i) / 8] >> (i % 8) & 1);
      if (ignored) {
        fputs_filtered("<optimized out or zero length>", stream);
      } else {
        // A range that cannot be negative is read without sign extension.
        if (f.type != nullptr && f.type->code() == TYPE_CODE_RANGE && f.type->main_type->bounds()->low >= 0)
          f.type->main_type->flag_unsigned = true;
        // The offset counts from the start of the whole contents, hence part 0. A record at offset
        // 4 with a field at bit 13 reads from byte 5, bit 5. Signedness is taken from the type
        // while unpacking, so the unsigned mark above has to be set first. The result is a
        // separate value, printed from its own embedded offset.
        value_ref_ptr v = ada_value_primitive_packed_val(nullptr, part_contents(original, 0), offset + f.loc.bitpos / 8,
                                                         f.loc.bitpos % 8, int(f.bitsize), f.type);
        val_print(f.type, v->embedded_offset, 0, stream, recurse + 1, *v, opts, language);
      }
    } else {
      // A component on byte boundaries needs no copy: it is printed from the same contents, with
      // just the offset moved.
      val_print(f.type, offset + f.loc.bitpos / 8, 0, stream, recurse + 1, original, opts, language);
    }
    annotate_field_end();
  }
  return comma_needed;
}

/// The value an array descriptor or a packed array stands for, printed as an ordinary array.
void ada_val_print_ombrin_array(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                                const value_print_options &options, const language_defn *language) {
  value_mark mark;
  value_ref_ptr v = value_of_contents(t, part_contents(original, offset), address);
  v = coerce_ref(*v);
  // A typedef here is an access to an unconstrained array and becomes a pointer to the array;
  // anything else becomes the array itself.
  if (t->code() == TYPE_CODE_TYPEDEF)
    v = ada_coerce_to_simple_array_ptr(*v);
  else
    v = ada_coerce_to_simple_array(*v);
  // No value means a null access, which prints as 0x0. Only the typedef case may give that, so the
  // assertion catches a descriptor or packed array that failed to convert.
  if (!v) {
    vesk_assert_as(t->code() == TYPE_CODE_TYPEDEF, "ada_val_print_ombrin_array",
                   "TYPE_CODE (type) == TYPE_CODE_TYPEDEF");
    fputs_filtered("0x0", stream);
    return;
  }
  val_print(v->type, v->embedded_offset, value_address(*v), stream, recurse, *v, options, language);
}

// The C printer writes the address; a run-time tag is then followed by the name of its type, as in
// "0x4010 (pkg.rec)". If the name cannot be read the address stands alone, so a bad tag does not
// spoil the rest of the output.
void ada_val_print_ptr(type *t, int offset, int offset_aligned, CORE_ADDR address, ui_file &stream, int recurse,
                       value &original, const value_print_options &options) {
  val_print(t, offset_aligned, address_at(address, -int64_t(offset)), stream, recurse, original, options,
            &c_language_record());
  if (!ada_is_tag_type(t)) return;
  value_ref_ptr tag =
      value_of_contents(t, part_contents(original, offset_aligned), address_at(address, offset_aligned - offset));
  if (const std::optional<std::string> name = ada_tag_name(*tag)) fprintf_filtered(stream, " (%s)", *name);
}

// Handles integers and ranges, with the order of the tests carrying meaning. Fixed point comes
// first, since a fixed-point range would otherwise be printed in its target type, without its
// scale. Ranges come next and are passed to their target, so the formats and the address and
// character cases below apply to the base type.
void ada_val_print_num(type *t, int offset, int offset_aligned, CORE_ADDR address, ui_file &stream, int recurse,
                       value &original, const value_print_options &options, const language_defn *language) {
  if (!part_fits(original, offset_aligned, t->length)) error("object size is larger than its contents");
  const uint8_t *bytes = part_contents(original, offset_aligned).data();
  if (ada_is_fixed_point_type(t)) {
    // What is stored is a count of smalls, scaled here to the real value. Types under 4 bytes get
    // 11 significant digits and longer ones 17, enough to tell any two doubles apart.
    const int64_t stored = unpack_long(t, bytes);
    if (t->length < 4)
      fprintf_filtered(stream, "%.11g", double(ada_fixed_to_float(t, stored)));
    else
      fprintf_filtered(stream, "%.17g", double(ada_fixed_to_float(t, stored)));
    return;
  }
  type *target = t->target();
  if (t->code() == TYPE_CODE_RANGE && target != nullptr && target != t) {
    if (t->length != target->length) {
      // A range of another length than its base: converted, else its bytes would be read at the wrong size.
      value_ref_ptr v1 = value_of_contents(t, part_contents(original, offset_aligned), 0);
      value_ref_ptr v = value_cast(target, *v1);
      val_print(target, v->embedded_offset, 0, stream, recurse + 1, *v, options, language);
    } else {
      // Lengths agree, so the same bytes are read in place under the target type. val_print
      // expects the address of the start of the contents, so the part's offset is subtracted.
      val_print(target, offset_aligned, address_at(address, -int64_t(offset)), stream, recurse, original, options,
                language);
    }
    return;
  }
  // A format given with the command outranks the output format setting. The chosen one is written
  // into a copy, as the scalar formatter reads it from the options.
  const int format = options.format != 0 ? options.format : options.output_format;
  if (format != 0) {
    value_print_options opts = options;
    opts.format = format;
    val_print_scalar_formatted(t, offset_aligned, original, opts, 0, stream);
  } else if (ada_is_system_address_type(t)) {
    // The address type is an integer in the debugging information, shown as an access value.
    veskarch *arch = get_type_arch(t);
    type *ptr_type = get_builtin_type(arch).builtin_data_ptr;
    // Checked a second time because the bytes are now read as a data pointer, whose length may
    // differ from that of the integer type checked above.
    if (!part_fits(original, offset_aligned, ptr_type->length)) error("object size is larger than its contents");
    const CORE_ADDR addr = extract_typed_address(bytes, ptr_type);
    fputs_filtered("(", stream);
    type_print(t, "", stream, -1);
    fputs_filtered(") ", stream);
    fputs_filtered(paddress(arch, addr), stream);
  } else {
    val_print_type_code_int(t, bytes, stream);
    // Character types held as integers show both forms, the code and then the literal: 97 'a'.
    if (ada_is_character_type(t)) {
      fputs_filtered(" ", stream);
      ada_printchar(int(unpack_long(t, bytes)), t, stream);
    }
  }
}

// Finds the literal by its stored representation, not by its position in the list, since the two
// differ when the program gives its own values. A value that matches no literal prints as a
// number.
void ada_val_print_enum(type *t, int offset_aligned, ui_file &stream, value &original,
                        const value_print_options &options) {
  if (options.format != 0) {
    val_print_scalar_formatted(t, offset_aligned, original, options, 0, stream);
    return;
  }
  if (!part_fits(original, offset_aligned, t->length)) error("object size is larger than its contents");
  const int64_t stored = unpack_long(t, part_contents(original, offset_aligned).data());
  for (const field &literal : t->fields()) {
    quit_if_interrupted();
    if (literal.loc.enumval != stored) continue;
    const std::string name = ada_enum_name(literal.name);
    // A literal that is a character is shown with its number: the first literal of type ('A', 'B')
    // prints as 0 'A', while an identifier prints alone as red.
    if (name.starts_with('\''))
      fprintf_filtered(stream, "%ld %s", stored, name);
    else
      fputs_filtered(name, stream);
    return;
  }
  print_longest(stream, 'd', false, stored);
}

void ada_val_print_ref(type *t, int offset_aligned, ui_file &stream, int recurse, value &original,
                       const value_print_options &options, const language_defn *language) {
  // An Ada programmer expects the object, never its address, whatever the deref_ref setting says.
  type *elttype = check_typedef(t->target());
  if (elttype == nullptr || elttype->code() == TYPE_CODE_UNDEF) {
    fputs_filtered("<ref to undefined type>", stream);
    return;
  }
  // A computed reference has no plain address in its contents, so its own routine is asked for the
  // object. When that yields nothing, the code falls through and reads the contents as a pointer.
  if (original.lval == lval_computed && check_typedef(original.type)->code() == TYPE_CODE_REF &&
      original.computed_funcs != nullptr) {
    if (value *computed = original.computed_funcs->coerce_ref(original)) {
      value_ref_ptr deref(computed);
      if (ada_is_tagged_type(deref->type, true)) deref = ada_tag_value_at_base_address(*deref);
      common_val_print(deref.get(), stream, recurse + 1, options, current_language());
      return;
    }
  }
  if (!part_fits(original, offset_aligned, t->length)) error("object size is larger than its contents");
  const CORE_ADDR target_address = unpack_pointer(t, part_contents(original, offset_aligned).data());
  // Tested before dereferencing, so a null reference prints as (null) instead of causing a read at
  // address 0.
  if (target_address == 0) {
    fputs_filtered("(null)", stream);
    return;
  }
  value_ref_ptr pointer = value_from_pointer(lookup_pointer_type(elttype), target_address);
  value_ref_ptr deref = ada_value_ind(*pointer);
  // Done after the dereference because the tag is in the object: a reference to an interface
  // points into the middle of an object, and this steps back to the whole of it.
  if (ada_is_tagged_type(deref->type, true)) deref = ada_tag_value_at_base_address(*deref);
  val_print(deref->type, deref->embedded_offset, value_address(*deref), stream, recurse + 1, *deref, options, language);
}

} // namespace

void ada_val_print(type *t, int offset, CORE_ADDR contents_address, ui_file &stream, int recurse, value &original,
                   const value_print_options &options) {
  // The printers hand on where ORIGINAL's contents start; the part printed here lies OFFSET bytes further, and the
  // helpers below take that part's own address.
  const CORE_ADDR address = address_at(contents_address, offset);
  // Errors and interrupts are not caught here: the generic printer marks a value it could not read, and an
  // interrupt ends the command.
  const language_defn *language = current_language();
  t = ada_check_typedef(t);
  // These are taken out before alignment and fixing, because they must first be turned into an
  // ordinary array, which is then printed in their place. A pointer to a packed array is left to
  // the pointer case.
  if (ada_is_array_descriptor_type(t) || (ada_is_constrained_packed_array_type(t) && t->code() != TYPE_CODE_PTR)) {
    ada_val_print_ombrin_array(t, offset, address, stream, recurse, original, options, language);
    return;
  }
  // Must be computed before the next statement replaces t with the type inside the aligner. A
  // wrapper at offset 16 whose component lies 8 bytes in gives 24.
  const int offset_aligned = offset + ada_aligned_value_offset(t);
  // Fixing settles sizes and layout that depend on the object's own discriminants or tag, so the
  // switch below works on a concrete type. The address is given as 0, meaning not known, and no
  // enclosing discriminant record is supplied.
  t = ada_to_fixed_type(ada_aligned_type(t), part_contents(original, offset_aligned), 0, nullptr, true);
  const CORE_ADDR aligned_address = address_at(address, offset_aligned - offset);
  // A type fixed to more bytes than the value holds (a record whose discriminants lengthen it) is read again from
  // the object's memory; without an address it cannot be shown.
  if (!part_fits(original, offset_aligned, t->length)) {
    if (aligned_address == 0) error("object size is larger than its contents");
    value_ref_ptr whole = value_from_contents_and_address(t, nullptr, aligned_address);
    // Starts again on the new value with offset 0, as its contents begin at the aligned address.
    val_print(t, 0, aligned_address, stream, recurse, *whole, options, language);
    return;
  }
  switch (t->code()) {
  default:
    // Passes the address of the start of the contents, not of the part, because the offset goes
    // along with it; handing on `address` would count the offset twice.
    val_print(t, offset_aligned, contents_address, stream, recurse, original, options, &c_language_record());
    break;
  case TYPE_CODE_PTR: ada_val_print_ptr(t, offset, offset_aligned, address, stream, recurse, original, options); break;
  case TYPE_CODE_INT:
  case TYPE_CODE_RANGE:
    ada_val_print_num(t, offset, offset_aligned, address, stream, recurse, original, options, language);
    break;
  case TYPE_CODE_ENUM: ada_val_print_enum(t, offset_aligned, stream, original, options); break;
  case TYPE_CODE_FLT:
    // The number is the aligned component's, where an aligner record placed it.
    if (options.format != 0)
      val_print(t, offset_aligned, contents_address, stream, recurse, original, options, &c_language_record());
    else
      ada_print_floating(part_contents(original, offset_aligned).data(), t, stream);
    break;
  case TYPE_CODE_UNION:
  case TYPE_CODE_STRUCT:
    // A descriptor whose parts cannot be made out has no elements to show, so a placeholder is
    // printed in place of its raw fields.
    if (ada_is_bogus_array_descriptor(t)) {
      fputs_filtered("(...?)", stream);
      break;
    }
    fputs_filtered("(", stream);
    // At the top a record is its own outer record for discriminants, and no separator is due yet.
    // The call comes first in the condition because it does the printing; the closing line break
    // is added just when it printed something, so an empty record stays "()".
    if (print_field_values(t, offset_aligned, stream, recurse, original, options, false, t, offset_aligned, language) &&
        options.prettyformat) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered(")", stream);
    break;
  case TYPE_CODE_ARRAY:
    ada_val_print_array(t, offset_aligned, aligned_address, stream, recurse, original, options);
    break;
  case TYPE_CODE_REF: ada_val_print_ref(t, offset_aligned, stream, recurse, original, options, language); break;
  }
}

// Entry point for a whole value: fixes its type, writes the type in parentheses where the value
// alone would not tell it, then prints the contents.
void ada_value_print(value &v0, ui_file &stream, const value_print_options &options) {
  value_ref_ptr v = ada_to_fixed_value(v0);
  const CORE_ADDR address = value_address(*v);
  type *t = ada_check_typedef(v->type);
  if (t->code() == TYPE_CODE_PTR) {
    // A pointer to characters shows its string, which says what it points to.
    type *target = t->target();
    // Pointers get the type prefix unless the target is a one-byte signed integer. A missing
    // target is tested first, so it counts as an ordinary pointer and the later tests do not touch
    // null.
    if (target == nullptr || target->length != 1 || target->code() != TYPE_CODE_INT || target->is_unsigned()) {
      fputs_filtered("(", stream);
      type_print(t, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  } else if (ada_is_array_descriptor_type(t)) {
    // Only an access to an array (a typedef of its descriptor) says its type.
    if (t->code() == TYPE_CODE_TYPEDEF) {
      fputs_filtered("(", stream);
      type_print(t, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  } else if (ada_is_bogus_array_descriptor(t)) {
    // The type name is all that can be shown, so this returns without going on to val_print.
    fputs_filtered("(", stream);
    type_print(t, "", stream, -1);
    fputs_filtered(") (...?)", stream);
    return;
  }
  value_print_options opts = options;
  // Set for the outermost value alone; the record and packed array printers switch it off again
  // for what they contain.
  opts.deref_ref = true;
  val_print(t, v->embedded_offset, address, stream, 0, *v, opts, current_language());
}

} // namespace vesk
