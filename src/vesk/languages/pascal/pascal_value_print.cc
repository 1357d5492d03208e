/*
 * Prints values held in target memory or in a value's contents in Pascal notation.
 * pascal_value_print handles a whole value, puts the type in front of pointers and references, and
 * hands on to common printing; pascal_val_print then picks the form by type code. Records
 * alternate between pascal_object_print_value_fields, which writes the braces and fields, and
 * pascal_object_print_value, which writes the base-class parts and calls back for each one's
 * fields. Two lists cross these nested calls: the virtual bases already shown in one object, and
 * the addresses of static record members already shown, which is what ends recursion through a
 * static member of its own type.
 */
#include "vesk/languages/pascal/pascal_value_print.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/class_printing.h"
#include "vesk/languages/cplus/cp_abi.h"
#include "vesk/languages/language.h"
#include "vesk/languages/pascal/pascal_language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_printing.h"
#include "vesk/target/target.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type_construction.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"

#include "libquarn/demangle/demangle.h"

#include <algorithm>
#include <utility>

namespace vesk {
namespace {

constexpr std::string_view pascal_vtbl_ptr_name = "__vtbl_ptr_type";
constexpr generic_val_print_decorations p_decorations{"", " + ", " * I", "true", "false", "void"};
/// A base class read from the program on its own is refused beyond this size: its record must be damaged.
constexpr size_t largest_base_class = 16u << 20;

/// What the nested calls of one print share: the addresses of static members of record type already printed.
std::vector<CORE_ADDR> &dont_print_statmem_list() {
  // This outlives a single print, so pascal_object_print_value_fields notes the size on entry and
  // cuts the list back to it on exit.
  static std::vector<CORE_ADDR> addresses;
  return addresses;
}

bool pretty(const value_print_options &options) { return options.prettyformat == Val_prettyformat; }

// Pointers to these types are followed and shown as text. One-byte integers count as characters
// too, but wider integers do not; only true character types may be 2 or 4 bytes wide.
bool textual_pointer_target(type *t) {
  return ((t->code() == TYPE_CODE_INT || t->code() == TYPE_CODE_CHAR) && t->length == 1) ||
         (t->code() == TYPE_CODE_CHAR && (t->length == 2 || t->length == 4));
}

/// The characters a string record can hold: what its character array has room for.
unsigned string_capacity(type *record, const pascal_string_layout &layout) {
  // Which field is the character array depends on the layout: index 1 for layout 2, index 2
  // otherwise. A 255-byte array holds 255 one-byte characters, or 127 two-byte ones since the
  // division drops the odd byte. Without a character width or array type the answer is 0, so
  // callers show no characters.
  const field &chars = record->fields()[layout.layout == 2 ? 1 : 2];
  const unsigned width = layout.char_type != nullptr ? check_typedef(layout.char_type)->length : 0;
  if (width == 0 || chars.type == nullptr) return 0;
  return check_typedef(chars.type)->length / width;
}

// Tries the kinds of target in order: function, plain text, Pascal string record, then pointer to
// a virtual table. Any other target leaves just the address. T may also be an array of unknown
// bounds, as pascal_val_print passes one with the address of its first element; only its target
// type is needed here.
void print_pointer_value(type *t, CORE_ADDR addr, ui_file &stream, int recurse, const value_print_options &options) {
  type *elttype = check_typedef(t->target());
  veskarch *arch = get_type_arch(t);
  if (elttype->code() == TYPE_CODE_FUNC) {
    print_services().print_address_demangle(options, arch, addr, stream, demangle());
    return;
  }
  // Set once something has been written, so that the text or symbol that follows is parted from it
  // by one space, and no stray space appears when addresses are off.
  bool want_space = false;
  if (options.addressprint && options.format != 's') {
    fputs_filtered(paddress(arch, addr), stream);
    want_space = true;
  }
  // A null pointer never reaches the string reader; it shows at most its address. The -1 stands
  // where a character count would go, as a bare character pointer carries none.
  if (textual_pointer_target(elttype) && (options.format == 0 || options.format == 's') && addr != 0) {
    if (want_space) fputs_filtered(" ", stream);
    val_print_string(t->target(), "", addr, -1, stream, options);
    return;
  }
  if (const std::optional<pascal_string_layout> layout = is_pascal_string_type(elttype); layout && addr != 0) {
    if (want_space) fputs_filtered(" ", stream);
    // The length field is read into an 8-byte buffer below, so its size must be checked before the
    // read.
    if (layout->length_size <= 0 || layout->length_size > 8) error("Invalid length in Pascal string record.");
    uint8_t length_bytes[8] = {};
    read_memory(addr + CORE_ADDR(layout->length_pos), length_bytes, size_t(layout->length_size));
    const uint64_t length =
        extract_unsigned_integer(length_bytes, size_t(layout->length_size), type_byte_order(elttype));
    // A length past the record's room is damage: show what the room holds.
    const unsigned capacity = string_capacity(elttype, *layout);
    // The minimum is taken in 64 bits, before narrowing to int, so a huge length cannot wrap to a
    // small or negative one. A stored length of 300 in a record with room for 255 shows 255
    // characters.
    val_print_string(layout->char_type, "", addr + CORE_ADDR(layout->string_pos),
                     int(std::min<uint64_t>(length, capacity)), stream, options);
    return;
  }
  if (!pascal_object_is_vtbl_member(t)) return;
  // A pointer into a virtual table: the table's symbol, and with `print vtbl` the entry it points to.
  const CORE_ADDR vt = addr;
  // The lookup may give a symbol that merely lies before the address, hence the test that it
  // starts exactly at vt before its name is shown.
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(vt);
  if (!options.symbol_print && msymbol && msymbol.address() == vt) {
    if (want_space) fputs_filtered(" ", stream);
    fputs_filtered("<", stream);
    fputs_filtered(symbol_print_name(msymbol.minsym->ginfo), stream);
    fputs_filtered(">", stream);
    want_space = true;
  }
  if (vt != 0 && options.vtblprint) {
    if (want_space) fputs_filtered(" ", stream);
    // The type of the variable named by the minimal symbol is preferred; the pointer's own target
    // type serves when there is no such variable.
    type *entry_type = t->target();
    if (msymbol)
      if (symbol *sym = lookup_symbol(msymbol.minsym->ginfo.name, nullptr, VAR_DOMAIN, nullptr)) entry_type = sym->type;
    value_ref_ptr entry = value_at(entry_type, vt);
    common_val_print(entry.get(), stream, recurse + 1, options, current_language());
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    }
  }
}

/// Bit INDEX of a set whose members run from LOW, in the set's own bytes: -1 when the set is too short to hold it.
int set_bit(type *set_type, const uint8_t *bytes, int64_t low, int64_t index) {
  // Bits are counted from LOW, not from zero. With low 10, index 21 is relative bit 11: byte 1,
  // and within it bit 3 on a little-endian target or bit 4 on a big-endian one. The range test
  // comes before the bytes are touched.
  const uint64_t relative = uint64_t(index - low);
  if (index < low || relative / 8 >= set_type->length) return -1;
  const unsigned bit = type_byte_order(set_type) == ORX_ENDIAN_BIG ? 7 - relative % 8 : relative % 8;
  return bytes[relative / 8] >> bit & 1;
}

// Writes members in ascending order and folds neighbours into lo..hi. For a little-endian set of
// integers from 0 whose first byte is 0x1D, bits 0, 2, 3 and 4 are set and the output is [0,
// 2..4]. A run of just two is folded as well.
void print_set(type *t, const uint8_t *bytes, ui_file &stream) {
  type *elttype = t->fields().empty() ? nullptr : t->fields()[0].type;
  if (elttype == nullptr) {
    fputs_filtered("[<error value>]", stream);
    return;
  }
  elttype = check_typedef(elttype);
  // A stub element type has no usable bounds, so nothing can be decoded.
  if (elttype->main_type->flag_stub) {
    fputs_filtered("<incomplete type>", stream);
    return;
  }
  fputs_filtered("[", stream);
  int64_t low = 0, high = 0;
  bool valid = get_discrete_bounds(elttype, low, high) >= 0;
  // An element type without members: the set's own size gives its range. The type record is left as it is.
  if (low == 0 && high == -1 && t->length > 0) {
    // A 4-byte set gets the range 0..31 this way. This also overrides a failed bounds lookup that
    // left low and high at 0 and -1.
    high = int64_t(t->length) * 8 - 1;
    valid = true;
  }
  if (!valid) {
    fputs_filtered("<error value>]", stream);
    return;
  }
  bool first = true;
  for (int64_t i = low; i <= high; ++i) {
    // A negative answer means the element type's range goes beyond the set's bytes. Members
    // already written stay, and the error text closes the bracket.
    int bit = set_bit(t, bytes, low, i);
    if (bit < 0) {
      fputs_filtered("<error value>]", stream);
      return;
    }
    if (bit == 0) continue;
    if (!first) fputs_filtered(", ", stream);
    first = false;
    print_type_scalar(elttype, i, stream);
    if (i + 1 <= high && set_bit(t, bytes, low, i + 1) > 0) {
      fputs_filtered("..", stream);
      while (i + 1 <= high && set_bit(t, bytes, low, i + 1) > 0) ++i;
      print_type_scalar(elttype, i, stream);
    }
    // The clear bit that ended the run needs no second look.
    ++i;
  }
  fputs_filtered("]", stream);
}

// Static members of record type are printed through the shared address list; other types go
// straight to common printing.
void pascal_object_print_static_field(value &v, ui_file &stream, int recurse, const value_print_options &options) {
  if (value_entirely_optimized_out(v)) {
    val_print_optimized_out(&v, stream);
    return;
  }
  type *t = check_typedef(v.type);
  if (t->code() == TYPE_CODE_STRUCT) {
    // The address is recorded before the fields are printed. If type T has a static member S of
    // type T, printing S meets S again at the same address, and the message is written instead of
    // recursing without end.
    std::vector<CORE_ADDR> &seen = dont_print_statmem_list();
    const CORE_ADDR address = value_address(v);
    if (std::find(seen.rbegin(), seen.rend(), address) != seen.rend()) {
      fputs_filtered("<same as static member of an already seen type>", stream);
      return;
    }
    seen.push_back(address);
    // The final true keeps the addresses recorded during this call, so that later siblings see
    // them too; the enclosing call that passed false drops them.
    pascal_object_print_value_fields(t, v.embedded_offset, address, stream, recurse, v, options, nullptr, true);
    return;
  }
  value_print_options opts = options;
  opts.deref_ref = false;
  common_val_print(&v, stream, recurse, opts, current_language());
}

void print_field(type *t, int i, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                 const value_print_options &options) {
  const field &f = t->fields()[size_t(i)];
  value_print_options opts = options;
  opts.deref_ref = false;
  // Bitfields must be taken first: the division of bitpos by 8 at the end would lose their
  // position within the byte.
  if (!field_is_static(f) && f.bitsize != 0) {
    print_bitfield_member(t, i, offset, stream, recurse, val, opts);
    return;
  }
  if (field_is_ignored(t, i)) {
    fputs_filtered("<optimized out or zero length>", stream);
    return;
  }
  if (field_is_static(f)) {
    // A static member is not stored in the object, so its value is looked up by type and index,
    // and offset and address play no part. An empty result means that it has no value to show.
    value_ref_ptr v = value_static_field(t, i);
    if (!v) {
      val_print_optimized_out(nullptr, stream);
      return;
    }
    pascal_object_print_static_field(*v, stream, recurse + 1, options);
    return;
  }
  // The field's place is the object's offset plus whole bytes: offset 16 and bitpos 64 give 24.
  // ADDRESS stays that of the contents' start and is not moved along with the offset.
  val_print(f.type, offset + f.loc.bitpos / 8, address, stream, recurse + 1, val, opts, current_language());
}

/// The base-class parts of the object of T at OFFSET of VAL, whose contents start at ADDRESS.
void pascal_object_print_value(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                               const value_print_options &options, std::vector<type *> *dont_print_vb) {
  // The outermost call for an object gets no list and starts this one; the nested calls for its
  // bases receive a pointer to it. A virtual base reached by several paths is thus shown once per
  // object, while a field that is itself a record starts afresh.
  std::vector<type *> fresh;
  std::vector<type *> &printed = dont_print_vb != nullptr ? *dont_print_vb : fresh;
  const size_t mark = printed.size();
  const int bases = n_baseclasses(t);
  for (int i = 0; i < bases; ++i) {
    type *base = check_typedef(t->fields()[size_t(i)].type);
    const std::string_view name = type_name_no_tag(base);
    if (base_is_virtual(t, i)) {
      // If D derives from B and C, which share a virtual base A, A appears inside B and is skipped
      // inside C. The skip comes before any output, so no name or comma is left behind. The
      // comparison is by type pointer, which is why typedefs are resolved first.
      if (std::ranges::find(printed, base) != printed.end()) continue;
      printed.push_back(base);
    }
    // Finding the offset of a base can fail. The error is caught here so that one bad base prints
    // as a short message and the remaining bases and fields still appear.
    bool unavailable = false, invalid = false;
    int boffset = 0;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
          boffset = cp_baseclass_offset(t, i, std::as_const(val.contents).data(), offset, address, &val);
        }))
      (caught->error == NOT_AVAILABLE_ERROR ? unavailable : invalid) = true;
    // By default the base is printed out of the same contents, only at a shifted offset. `copied`
    // is declared at this level because it must keep a separately read base alive until the print
    // call below ends.
    value *base_val = &val;
    value_ref_ptr copied;
    int base_offset = offset + boffset;
    CORE_ADDR base_address = address;
    if (!unavailable && !invalid && (boffset < 0 || boffset >= int(t->length))) {
      // A virtual base outside the object as we have it: read it where the offset says it is, from the object.
      const CORE_ADDR at = address + CORE_ADDR(int64_t(offset)) + CORE_ADDR(int64_t(boffset));
      std::vector<uint8_t> bytes;
      // Tested before the buffer is sized, so a damaged length causes neither a huge allocation
      // nor a huge read.
      if (base->length > largest_base_class) {
        invalid = true;
      } else {
        bytes.resize(base->length);
        if (!target_read_memory(at, bytes.data(), bytes.size())) invalid = true;
      }
      if (!invalid) {
        copied = value_from_contents_and_address(base, bytes.data(), at);
        base_val = copied.get();
        // The new value begins at the base itself, so offset and address are both restarted;
        // keeping the old offset would index past the copied bytes.
        base_offset = 0;
        base_address = at;
      }
    }
    if (pretty(options)) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 * recurse, stream);
    }
    fputs_filtered("<", stream);
    fputs_filtered(name, stream);
    fputs_filtered("> = ", stream);
    if (unavailable)
      val_print_unavailable(stream);
    else if (invalid)
      val_print_invalid_address(stream);
    else
      pascal_object_print_value_fields(base, base_offset, base_address, stream, recurse, *base_val, options, &printed,
                                       false);
    // Written after every base shown, the last included, since the derived record's own fields or
    // "<No data fields>" come next.
    fputs_filtered(", ", stream);
  }
  if (dont_print_vb == nullptr) printed.resize(mark);
}

} // namespace

bool pascal_object_is_vtbl_ptr_type(type *t) { return t != nullptr && type_name_no_tag(t) == pascal_vtbl_ptr_name; }

// Accepts only a pointer to an array whose elements are records or pointers with the virtual-table
// entry name. Typedefs are not looked through at any step.
bool pascal_object_is_vtbl_member(type *t) {
  if (t == nullptr || t->code() != TYPE_CODE_PTR) return false;
  type *array = t->target();
  if (array == nullptr || array->code() != TYPE_CODE_ARRAY) return false;
  type *entry = array->target();
  return entry != nullptr && (entry->code() == TYPE_CODE_STRUCT || entry->code() == TYPE_CODE_PTR) &&
         pascal_object_is_vtbl_ptr_type(entry);
}

void pascal_object_print_value_fields(type *t, int offset, CORE_ADDR address, ui_file &stream, int recurse, value &val,
                                      const value_print_options &options, std::vector<type *> *dont_print_vb,
                                      bool dont_print_statmem) {
  // The reference is to the one shared list; the mark remembers how much of it belonged to
  // enclosing prints.
  std::vector<CORE_ADDR> &statics = dont_print_statmem_list();
  const size_t statics_mark = statics.size();
  t = check_typedef(t);
  fputs_filtered("{", stream);
  const int bases = n_baseclasses(t);
  const int fields = int(t->fields().size());
  // The base classes occupy the first entries of the field list, so they are printed here and the
  // field loop starts at index `bases`. A record with two bases and five entries has three fields
  // of its own, at 2 to 4.
  if (bases > 0) pascal_object_print_value(t, offset, address, stream, recurse + 1, val, options, dont_print_vb);
  if (fields <= bases) {
    fputs_filtered("<No data fields>", stream);
  } else {
    bool printed = false;
    for (int i = bases; i < fields; ++i) {
      quit_if_interrupted();
      const field &f = t->fields()[size_t(i)];
      // Skipped before the lead-in, so a hidden static member leaves no separator and does not
      // count as printed.
      if (!options.pascal_static_field_print && field_is_static(f)) continue;
      print_member_lead_in(stream, printed, bases > 0, type_name_no_tag(t), recurse, options);
      printed = true;
      annotate_field_begin(can_dereference(f.type));
      if (field_is_static(f)) fputs_filtered("static ", stream);
      const std::string name(f.name);
      fprintf_symbol_filtered(stream, name.c_str(), language_cplus, (DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI).bits());
      annotate_field_name_end();
      fputs_filtered(" = ", stream);
      annotate_field_value();
      print_field(t, i, offset, address, stream, recurse, val, options);
      annotate_field_end();
    }
  }
  // Forgets static members first seen during this call but keeps those of the callers. Calls made
  // for a static member pass true and leave their entries, since the member's enclosing record
  // still needs them.
  if (!dont_print_statmem && statics.size() > statics_mark) statics.resize(statics_mark);
  if (pretty(options)) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

void pascal_val_print(type *original_type, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                      value &original, const value_print_options &options) {
  type *t = check_typedef(original_type);
  // Contents are viewed as const and shifted by the embedded offset. The helpers that take
  // `original` receive the offset separately and must not be given these shifted bytes.
  const uint8_t *bytes = std::as_const(original.contents).data() + embedded_offset;
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    int64_t low = 0, high = 0;
    if (get_array_bounds(t, &low, &high)) {
      type *elttype = check_typedef(t->target());
      const unsigned eltlen = elttype->length;
      // The bounds may claim more elements than the value holds.
      const int64_t claimed = high >= low ? high - low + 1 : 0;
      // Elements that fit in the type's own length. Bounds claiming 100 elements of 4 bytes in a
      // 40-byte array give 10; a zero element size gives none, which also avoids dividing by zero.
      const unsigned len_limit = eltlen > 0 ? t->length / eltlen : 0;
      unsigned len = unsigned(std::min<int64_t>(claimed, len_limit));
      if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
      // Character arrays print as strings by default; format 's' forces that for other element
      // types.
      const bool character = elttype->code() == TYPE_CODE_CHAR && (eltlen == 1 || eltlen == 2 || eltlen == 4);
      if (options.format == 's' || (options.format == 0 && character && eltlen > 0)) {
        // Cuts the text at its first zero character: a 10-character array holding abc and then a
        // zero prints three characters. The scan also stops at print_max, so a long array is not
        // searched beyond what may be shown.
        if (options.stop_print_at_null && eltlen > 0) {
          unsigned count = 0;
          while (count < len && count < options.print_max &&
                 extract_unsigned_integer(bytes + size_t(count) * eltlen, std::min<size_t>(eltlen, 8),
                                          type_byte_order(elttype)) != 0)
            ++count;
          len = count;
        }
        current_language()->printstr(stream, t->target(), bytes, len, "", false, options);
      } else {
        fputs_filtered("{", stream);
        unsigned first = 0;
        if (pascal_object_is_vtbl_ptr_type(elttype)) {
          // The element at index 0 is left out of both the count and the listing, so a table of 10
          // elements reads "9 vtable entries" and printing starts at index 1.
          fprintf_filtered(stream, "%d vtable entries", int(len) - 1);
          first = 1;
        }
        val_print_array_elements(t, embedded_offset, address, stream, recurse, original, options, first);
        fputs_filtered("}", stream);
      }
      break;
    }
    // An array of unknown bounds is a pointer to its first element.
    print_pointer_value(t, address + CORE_ADDR(embedded_offset), stream, recurse, options);
    return;
  }
  case TYPE_CODE_PTR:
    // An explicit format such as hexadecimal asks for the pointer's own bits, so its target is not
    // followed. Format 's' goes on, because it asks for the text pointed to.
    if (options.format != 0 && options.format != 's') {
      val_print_scalar_formatted(original_type, embedded_offset, original, options, 0, stream);
      return;
    }
    // Here the pointer type itself is the table entry, so its value is a function address and is
    // shown as a symbol.
    if (options.vtblprint && pascal_object_is_vtbl_ptr_type(t)) {
      const CORE_ADDR entry =
          CORE_ADDR(extract_unsigned_integer(bytes, std::min<size_t>(t->length, 8), type_byte_order(t)));
      print_services().print_address_demangle(options, get_type_arch(t), entry, stream, demangle());
      return;
    }
    print_pointer_value(t, unpack_pointer(t, bytes), stream, recurse, options);
    return;
  case TYPE_CODE_UNION:
    // Only nested unions are shortened; one printed on its own has recurse 0 and is shown in full,
    // by the same path as a record.
    if (recurse > 0 && !options.unionprint) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    // In a record-shaped table entry the function address is the field at index 2, hence the
    // demand for more than two fields. Its end is checked against the record's length before the
    // bytes are read.
    if (options.vtblprint && pascal_object_is_vtbl_ptr_type(t) && t->fields().size() > 2) {
      const field &function = t->fields()[2];
      const size_t at = size_t(function.loc.bitpos / 8);
      const size_t width = function.type != nullptr ? std::min<size_t>(function.type->length, 8) : 0;
      if (at + width > t->length) error("Invalid virtual table entry.");
      const CORE_ADDR entry = CORE_ADDR(extract_unsigned_integer(bytes + at, width, type_byte_order(t)));
      print_services().print_address_demangle(options, get_type_arch(t), entry, stream, demangle());
    } else if (const std::optional<pascal_string_layout> layout = is_pascal_string_type(t)) {
      // The length field must fit both the 8 bytes an integer can take and the record itself, as
      // it is read straight from the contents.
      if (layout->length_size <= 0 || layout->length_size > 8 ||
          size_t(layout->length_pos) + size_t(layout->length_size) > t->length)
        error("Invalid length in Pascal string record.");
      const uint64_t length =
          extract_unsigned_integer(bytes + layout->length_pos, size_t(layout->length_size), type_byte_order(t));
      // Never past the characters the record holds: a longer length is damage, shown with an ellipsis.
      const unsigned width = layout->char_type != nullptr ? check_typedef(layout->char_type)->length : 0;
      const unsigned room =
          width == 0 || size_t(layout->string_pos) > t->length ? 0 : (t->length - unsigned(layout->string_pos)) / width;
      // Three limits apply: the stored length, the character array's capacity, and the bytes left
      // after string_pos. In a 256-byte record with one-byte characters from position 1, room is
      // 255; a stored length of 300 shows 255 characters and, as 255 < 300, asks for the ellipsis.
      const unsigned shown = unsigned(std::min<uint64_t>({length, string_capacity(t, *layout), room}));
      current_language()->printstr(stream, layout->char_type, bytes + layout->string_pos, shown, "", shown < length,
                                   options);
    } else {
      // A null base list and false mark the start of a new object: its virtual bases are tracked
      // afresh, and static members seen in it are forgotten at its end.
      pascal_object_print_value_fields(t, embedded_offset, address, stream, recurse, original, options, nullptr, false);
    }
    break;
  case TYPE_CODE_SET: print_set(t, bytes, stream); break;
  case TYPE_CODE_UNDEF:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_FLAGS:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_INT:
  case TYPE_CODE_FLT:
  case TYPE_CODE_VOID:
  case TYPE_CODE_RANGE:
  case TYPE_CODE_ERROR:
  case TYPE_CODE_REF:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_BOOL:
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, p_decorations);
    break;
  default: error("Invalid pascal type code %d in symbol table.", int(t->code()));
  }
  // Reached by the cases that break; the pointer paths return earlier and do not flush here.
  stream.flush();
}

void pascal_value_print(value &v, ui_file &stream, const value_print_options &options) {
  value_print_options opts = options;
  // References are followed for the value as a whole, whereas print_field turns this off again for
  // the members of a record.
  opts.deref_ref = true;
  type *own = v.type;
  if (own->code() == TYPE_CODE_PTR || own->code() == TYPE_CODE_REF) {
    // The string that follows a pointer to char shows its type.
    const bool char_pointer = own->code() == TYPE_CODE_PTR && own->name().empty() && own->target() != nullptr &&
                              own->target()->name() == "char";
    // A pointer to integer is led by its type in parentheses, as in (^integer). The prefix is left
    // out only for an unnamed pointer type whose target is named exactly "char"; a named pointer
    // type keeps it.
    if (!char_pointer) {
      fputs_filtered("(", stream);
      type_print(own, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  }
  common_val_print(&v, stream, 0, opts, current_language());
}

void _initialize_pascal_valprint() {
  command_tables &t = tables();
  // The command is bound to the address of the flag in the user's print options, the same flag the
  // field loop tests in the options handed to it.
  add_setshow_boolean_cmd("pascal_static-members", class_support, &user_print_options().pascal_static_field_print,
                          "Set printing of pascal static members.", "Show printing of pascal static members.", {}, {},
                          show_sentence("Printing of pascal static members is %s.\n"), t.setprintlist, t.showprintlist);
}

} // namespace vesk
