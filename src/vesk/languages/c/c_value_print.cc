// Values in C syntax: character arrays and pointers as strings, one-byte integers with their character, structures
// member by member, and at top level a pointer's type in parentheses. Characters and strings are printed with the
// prefix and character set of their element type.
#include "vesk/languages/c/c_value_print.h"

#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/c_lexer.h"
#include "vesk/languages/class_printing.h"
#include "vesk/languages/type_printing.h"
#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/members.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/string_print.h"
#include "vesk/values/target_integer.h"

#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <climits>
#include <utility>

namespace vesk {
namespace {

// The C spellings handed to generic_val_print for the kinds c_val_print leaves to it; with these,
// a complex number reads like `1 + 2 * I`.
constexpr generic_val_print_decorations c_decorations{"", " + ", " * I", "true", "false", "void"};

// Type names that mark an integer as text whatever its size. Plain `char` is absent because the
// callers recognise it by type code, by its one-byte length or by a separate comparison.
bool textual_name(std::string_view name) { return name == "wchar_t" || name == "char16_t" || name == "char32_t"; }

bool big_endian(veskarch *arch) { return get_type_layout(arch).order == ::byte_order::big; }

// Class support is optional: with no class printer installed this and vtbl_member answer false,
// and the virtual-table branches below are skipped.
bool vtbl_ptr_type(struct type *t) {
  class_printer *classes = installed_class_printer();
  return classes != nullptr && classes->is_vtbl_ptr_type(t);
}

bool vtbl_member(struct type *t) {
  class_printer *classes = installed_class_printer();
  return classes != nullptr && classes->is_vtbl_member(t);
}

void print_struct_fields(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                         value &original, const value_print_options &options);

} // namespace

// Finds the character kind by walking the typedef chain from the outside in and stopping at the
// first known name. For `typedef wchar_t my_char`, the first pass sees `my_char` and peels it, and
// the second matches `wchar_t`. Anything unrecognised, such as `unsigned char`, ends as C_CHAR. A
// caller that needs only the kind passes a null charset.
c_string_type classify_type(struct type *elttype, veskarch *arch, std::string *charset) {
  c_string_type result = C_CHAR;
  while (elttype != nullptr) {
    const std::string_view name = elttype->name();
    if (elttype->code() == TYPE_CODE_CHAR || name.empty()) {
      result = C_CHAR;
      break;
    }
    if (name == "wchar_t") {
      result = C_WIDE_CHAR;
      break;
    }
    if (name == "char16_t") {
      result = C_CHAR_16;
      break;
    }
    if (name == "char32_t") {
      result = C_CHAR_32;
      break;
    }
    if (elttype->code() != TYPE_CODE_TYPEDEF) break;
    // The names above are typedefs themselves: peel one level at a time.
    check_typedef(elttype);
    // A typedef without a recorded target continues with the type check_typedef returns, so the
    // walk still moves on.
    struct type *target = elttype->target();
    elttype = target != nullptr ? target : check_typedef(elttype);
  }
  if (charset != nullptr) *charset = charset_for_string_type(result, arch);
  return result;
}

// The wide and Unicode character sets depend on the architecture's byte order, so the same kind
// can give UTF-16LE on one target and UTF-16BE on another.
std::string charset_for_string_type(int kind, veskarch *arch) {
  const bool big = big_endian(arch);
  // Masking out the C_CHAR bit lets a character kind and its string kind share one case, so
  // classify_type can pass its result straight in.
  switch (kind & ~C_CHAR) {
  case C_STRING: return target_charset(big);
  case C_WIDE_STRING: return target_wide_charset(big);
  case C_STRING_16: return big ? "UTF-16BE" : "UTF-16LE";
  case C_STRING_32: return big ? "UTF-32BE" : "UTF-32LE";
  default: internal_error(__FILE__, __LINE__, "unhandled c_string_type");
  }
}

// Decides whether elements of this type are shown as text. Pass the unresolved type: the typedef
// names are part of the answer. Any format letter other than 's' rules text out, so an array
// printed in hex is listed as numbers.
bool c_textual_element_type(struct type *t, char format) {
  if (format != 0 && format != 's') return false;
  struct type *true_type = check_typedef(t);
  if (true_type->code() == TYPE_CODE_CHAR) return true;
  if (true_type->code() != TYPE_CODE_INT) return false;
  // The walk starts from t and not from true_type, because resolving every typedef at once would
  // lose a name like `char16_t` and leave only a two-byte integer.
  for (struct type *iter = t; iter != nullptr;) {
    if (textual_name(iter->name())) return true;
    if (iter->code() != TYPE_CODE_TYPEDEF) break;
    struct type *target = iter->target();
    iter = target != nullptr ? target : check_typedef(iter);
    // When the step followed a real target, the loop goes on. Otherwise iter is already fully
    // resolved, so its name is tested once and the loop ends.
    if (iter == target) continue;
    if (textual_name(iter->name())) return true;
    break;
  }
  // An explicit 's' format accepts every one-byte integer, while without a format the NOTTEXT flag
  // can keep a one-byte integer numeric.
  if (format == 's') return true_type->code() == TYPE_CODE_INT && true_type->length == 1;
  return true_type->code() == TYPE_CODE_INT && true_type->length == 1 &&
         !(true_type->instance_flags & TYPE_INSTANCE_FLAG_NOTTEXT);
}

// Writes one character without surrounding quotes; c_printchar adds those. Only the character set
// is wanted from classify_type here, so the returned kind is dropped.
void c_emit_char(int c, struct type *t, ui_file &stream, int quoter) {
  std::string charset;
  classify_type(t, get_type_arch(t), &charset);
  generic_emit_char(c, t, stream, quoter, charset);
}

void c_printchar(int c, struct type *t, ui_file &stream) {
  switch (classify_type(t, get_type_arch(t), nullptr)) {
  case C_WIDE_CHAR: fputs_filtered("L", stream); break;
  case C_CHAR_16: fputs_filtered("u", stream); break;
  case C_CHAR_32: fputs_filtered("U", stream); break;
  default: break;
  }
  fputs_filtered("'", stream);
  // The character goes through the current language's emitchar and not directly to c_emit_char, so
  // a language that shares this function can still supply its own escapes.
  current_language()->emitchar(c, t, stream, '\'');
  fputs_filtered("'", stream);
}

// The prefix always follows the element type, even when the caller names an encoding: wide
// characters given another encoding still print as L"...".
void c_printstr(ui_file &stream, struct type *t, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) {
  std::string charset;
  switch (classify_type(t, get_type_arch(t), &charset)) {
  case C_WIDE_CHAR: fputs_filtered("L", stream); break;
  case C_CHAR_16: fputs_filtered("u", stream); break;
  case C_CHAR_32: fputs_filtered("U", stream); break;
  default: break;
  }
  // This is a view that may point into the local charset, so charset has to stay alive and
  // unchanged until generic_printstr returns.
  const std::string_view chosen = !encoding.empty() ? encoding : std::string_view(charset);
  generic_printstr(stream, t, bytes, length, chosen, force_ellipses, '"', true, options);
}

namespace {

/// The pointer steps shared by pointers and arrays of unknown length.
void print_unpacked_pointer(struct type *t, struct type *elttype, struct type *unresolved_elttype, CORE_ADDR address,
                            ui_file &stream, int recurse, const value_print_options &options) {
  veskarch *arch = get_type_arch(t);
  // A pointer to a function is complete once its address is printed; neither the string nor the
  // virtual-table step applies to it.
  if (elttype->code() == TYPE_CODE_FUNC) {
    print_function_pointer_address(options, arch, address, stream);
    return;
  }
  // Records whether something has been written, so that each later part adds a separator only when
  // it follows other output.
  bool want_space = false;
  if (options.symbol_print)
    want_space = print_services().print_address_demangle(options, arch, address, stream, true);
  else if (options.addressprint) {
    fputs_filtered(paddress(arch, address), stream);
    want_space = true;
  }
  // The test uses the unresolved element type to keep typedef names visible. A null pointer shows
  // only its address, as there is no text to read. The length -1 asks for text up to its
  // terminator.
  if (c_textual_element_type(unresolved_elttype, char(options.format)) && address != 0) {
    if (want_space) fputs_filtered(" ", stream);
    val_print_string(unresolved_elttype, "", address, -1, stream, options);
    return;
  }
  if (!vtbl_member(t)) return;
  // A pointer into a virtual table: the table's symbol, and with `print vtbl` the entry it points to.
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(address);
  // The symbol is named only when the pointer hits its exact start, and only if symbol printing
  // was off, since otherwise print_address_demangle has already dealt with the address.
  if (!options.symbol_print && msymbol && address == msymbol.address()) {
    if (want_space) fputs_filtered(" ", stream);
    fputs_filtered(" <", stream);
    fputs_filtered(symbol_print_name(msymbol.minsym->ginfo), stream);
    fputs_filtered(">", stream);
    want_space = true;
  }
  if (address != 0 && options.vtblprint) {
    if (want_space) fputs_filtered(" ", stream);
    struct type *entry_type = elttype;
    // If a full symbol exists for the table, its type replaces the pointer's element type, so the
    // value read covers the table as declared.
    if (msymbol) {
      if (symbol *sym = lookup_symbol(msymbol.minsym->ginfo.name, nullptr, VAR_DOMAIN, nullptr)) entry_type = sym->type;
    }
    value_ref_ptr entry = value_at(entry_type, address);
    common_val_print(entry.get(), stream, recurse + 1, options, current_language());
    if (options.prettyformat == Val_prettyformat) {
      fputs_filtered("\n", stream);
      print_spaces_filtered(2 + 2 * recurse, stream);
    }
  }
}

// Prints the members when no class printer is installed. The address and the original value are
// passed on unchanged at each level; only the embedded offset grows.
void print_struct_fields(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                         value &original, const value_print_options &options) {
  fputs_filtered("{", stream);
  const field_list &fields = t->fields();
  // The base classes occupy the first field slots, so with two bases the loop starts at index 2.
  // The discriminator has to be checked first, because type_specific holds cplus_stuff only for
  // that kind.
  const int first = t->main_type->type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF
                        ? t->main_type->type_specific.cplus_stuff->n_baseclasses
                        : 0;
  // Commas follow this flag and not the index, because static fields are skipped: a structure
  // whose first field is static must not start with a comma.
  bool printed = false;
  for (size_t i = size_t(first); i < fields.size(); ++i) {
    quit_if_interrupted();
    const field &f = fields[i];
    if (field_is_static(f)) continue;
    if (printed) fputs_filtered(",", stream);
    if (options.prettyformat == Val_prettyformat) {
      fputs_filtered("\n", stream);
      // Members are indented one step deeper than the closing brace: at recurse 1 they start at
      // column 4 and the brace at column 2.
      print_spaces_filtered(2 + 2 * recurse, stream);
    } else if (printed) {
      fputs_filtered(" ", stream);
      wrap_here(std::string(size_t(2 + 2 * recurse), ' '));
    }
    printed = true;
    fputs_filtered(f.name, stream);
    fputs_filtered(" = ", stream);
    // A true result means the member has been printed already, so the code below must not print it
    // again.
    if (print_member_outside_value(t, int(i), embedded_offset, address, stream, recurse, original, options)) continue;
    // A bitfield need not start or end on a byte boundary, so it is unpacked into a value of its
    // own; val_print below can address only whole bytes.
    if (f.bitsize != 0) {
      value_ref_ptr v =
          value_field_bitfield(t, int(i), std::as_const(original.contents).data(), embedded_offset, original);
      value_print_options inner = options;
      inner.deref_ref = false;
      common_val_print(v.get(), stream, recurse + 1, inner, current_language());
    } else {
      // Bit positions become byte offsets relative to the structure: bitpos 96 gives 12, which is
      // added to the structure's own offset within the original value.
      const int offset = f.loc.bitpos / 8;
      val_print(f.type, embedded_offset + offset, address, stream, recurse + 1, original, options, current_language());
    }
  }
  // Without the printed check, a structure with no printable members would put its closing brace
  // on a new line instead of giving `{}`.
  if (options.prettyformat == Val_prettyformat && printed) {
    fputs_filtered("\n", stream);
    print_spaces_filtered(2 * recurse, stream);
  }
  fputs_filtered("}", stream);
}

} // namespace

// Dispatches on the type with typedefs resolved, but hands original_type to the scalar, generic
// and character printers so that they still see the typedef names. The bytes to print start
// embedded_offset into the contents of original, which must already be fetched.
void c_val_print(struct type *original_type, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                 value &original, const value_print_options &options) {
  struct type *t = check_typedef(original_type);
  const uint8_t *bytes = std::as_const(original.contents).data() + embedded_offset;
  switch (t->code()) {
  case TYPE_CODE_ARRAY: {
    struct type *unresolved_elttype = t->target();
    struct type *elttype = check_typedef(unresolved_elttype);
    if (t->length > 0 && elttype->length > 0) {
      int64_t low = 0, high = 0;
      if (!get_array_bounds(t, &low, &high)) error("Could not determine the array high bound");
      // Bounds are inclusive: 0 to 9 gives 10 elements.
      unsigned len = unsigned(high - low + 1);
      if (options.prettyformat_arrays) print_spaces_filtered(2 + 2 * recurse, stream);
      // Text needs every byte of the array to be available and valid. Otherwise the array is
      // printed element by element.
      if (c_textual_element_type(unresolved_elttype, char(options.format)) &&
          value_bytes_available(original, embedded_offset, int(t->length)) &&
          value_bits_valid(original, 8 * embedded_offset, int(8 * t->length))) {
        bool force_ellipses = false;
        // Cuts the text at the first zero element. `abc` in a char[8] gives a length of 3. With
        // print_max 2 the scan stops at 2, and since element 2 is not zero the ellipsis is forced,
        // because the shortened length would hide that more text follows.
        if (options.stop_print_at_null) {
          const unsigned width = elttype->length;
          unsigned count = 0;
          // An element is zero only if all its bytes are: a little-endian UTF-16 'a' is 61 00 and
          // must not end the string.
          const auto is_zero = [&](unsigned at) {
            for (unsigned b = 0; b < width; ++b)
              if (bytes[size_t(at) * width + b] != 0) return false;
            return true;
          };
          while (count < len && count < options.print_max && !is_zero(count)) ++count;
          if (count == options.print_max && count < len && !is_zero(count)) force_ellipses = true;
          len = count;
        }
        current_language()->printstr(stream, unresolved_elttype, bytes, len, "", force_ellipses, options);
      } else {
        fputs_filtered("{", stream);
        unsigned first = 0;
        if (vtbl_ptr_type(elttype)) {
          // The first entry of an old-style virtual table is not a function.
          fprintf_filtered(stream, "%d vtable entries", int(len) - 1);
          first = 1;
        }
        val_print_array_elements(t, embedded_offset, address, stream, recurse, original, options, first);
        fputs_filtered("}", stream);
      }
      break;
    }
    // An array of unknown length is a pointer to its first element.
    print_unpacked_pointer(t, elttype, unresolved_elttype, address + CORE_ADDR(embedded_offset), stream, recurse,
                           options);
    break;
  }
  case TYPE_CODE_PTR: {
    // The 's' format stays on the normal path, because print_unpacked_pointer passes it to the
    // text test.
    if (options.format != 0 && options.format != 's') {
      val_print_scalar_formatted(original_type, embedded_offset, original, options, 0, stream);
      break;
    }
    if (options.vtblprint && vtbl_ptr_type(t)) {
      // A virtual-table entry of old compilers: the function's address.
      print_function_pointer_address(options, get_type_arch(t), unpack_pointer(t, bytes), stream);
      break;
    }
    struct type *unresolved_elttype = t->target();
    struct type *elttype = check_typedef(unresolved_elttype);
    const CORE_ADDR pointer = unpack_pointer(t, bytes);
    print_unpacked_pointer(t, elttype, unresolved_elttype, pointer, stream, recurse, options);
    break;
  }
  case TYPE_CODE_UNION:
    // The setting hides only nested unions; one printed at top level has recurse 0 and always
    // shows its members.
    if (recurse > 0 && !options.unionprint) {
      fputs_filtered("{...}", stream);
      break;
    }
    [[fallthrough]];
  case TYPE_CODE_STRUCT:
    // The size check guards the access to field 2 below.
    if (options.vtblprint && vtbl_ptr_type(t) && t->fields().size() > 2) {
      // An entry structure of an old-style virtual table: its function's address is field 2.
      struct type *entry_type = t->fields()[2].type;
      const CORE_ADDR function = extract_typed_address(bytes + t->fields()[2].loc.bitpos / 8, entry_type);
      print_function_pointer_address(options, get_type_arch(t), function, stream);
    } else if (class_printer *classes = installed_class_printer()) {
      classes->print_value_fields_rtti(t, embedded_offset, address, stream, recurse, original, options);
    } else {
      print_struct_fields(t, embedded_offset, address, stream, recurse, original, options);
    }
    break;
  case TYPE_CODE_METHODPTR:
    if (class_printer *classes = installed_class_printer()) {
      classes->print_method_ptr(bytes, t, stream);
      break;
    }
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, c_decorations);
    break;
  case TYPE_CODE_MEMBERPTR:
    // Unlike method pointers, a member pointer with an explicit format bypasses the class printer,
    // so the format is honoured.
    if (class_printer *classes = installed_class_printer(); classes != nullptr && options.format == 0) {
      classes->print_class_member(bytes, t, stream, "&");
      break;
    }
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, c_decorations);
    break;
  case TYPE_CODE_INT:
    // A format given for this print wins over the general output_format, which fills in only when
    // the first is unset.
    if (options.format != 0 || options.output_format != 0) {
      value_print_options formatted = options;
      if (formatted.format == 0) formatted.format = options.output_format;
      val_print_scalar_formatted(original_type, embedded_offset, original, formatted, 0, stream);
    } else {
      val_print_type_code_int(t, bytes, stream);
      // Original_type keeps names such as `char16_t` visible to the test. A one-byte integer
      // holding 65 prints as `65 'A'`.
      if (c_textual_element_type(original_type, 0)) {
        fputs_filtered(" ", stream);
        current_language()->printchar(int(unpack_long(t, bytes)), original_type, stream);
      }
    }
    break;
  default:
    generic_val_print(original_type, embedded_offset, address, stream, recurse, original, options, c_decorations);
    break;
  }
  stream.flush();
}

// Prints a value at top level: first a type in parentheses where one helps, then the contents
// through val_print. With objectprint on, val may be replaced by the pointer, reference or object
// of the run-time type.
void c_value_print(value &original, ui_file &stream, const value_print_options &options) {
  value_print_options opts = options;
  opts.deref_ref = true;
  value_ref_ptr val(&original);
  struct type *own = val->type;
  struct type *t = check_typedef(own);
  if (t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF) {
    // This looks at the type before typedefs are resolved. A plain `char *` gets no type prefix,
    // while a typedef name for it does, and so does `unsigned char *`, whose target has a
    // different name.
    struct type *target = own->code() == TYPE_CODE_PTR ? own->target() : nullptr;
    const bool char_pointer = own->code() == TYPE_CODE_PTR && own->name().empty() && target != nullptr &&
                              (target->name() == "char" || textual_name(target->name()));
    if (char_pointer) {
      // The quoted string shows the type.
    } else if (options.objectprint && check_typedef(t->target())->code() == TYPE_CODE_STRUCT) {
      const bool is_ref = t->code() == TYPE_CODE_REF;
      // The run-time type lookup here works on a pointer, so a reference is turned into one first
      // and converted back once the real type is found.
      if (is_ref) val = value_addr(*val);
      fputs_filtered("(", stream);
      // The lookup is tried only when the whole value is available; otherwise the declared type is
      // shown.
      if (value_entirely_available(*val)) {
        bool full = false, using_enclosing = false;
        int top = 0;
        // Top is the offset of the pointed-to part within the full object: a pointer to 0x1010
        // with top 16 becomes 0x1000.
        if (struct type *real = value_rtti_indirect_type(*val, &full, &top, &using_enclosing)) {
          // The pointer to the most derived object: the address less the offset of the part pointed to.
          val = value_from_pointer(real, value_as_address(*val) - CORE_ADDR(int64_t(top)));
          if (is_ref) {
            value_ref_ptr target_value = value_ind(*val);
            val = value_ref(*target_value);
          }
        }
      }
      // Read again because val may have been replaced above; the type shown and the later printing
      // must both match the new value.
      own = val->type;
      type_print(own, "", stream, -1);
      fputs_filtered(") ", stream);
    } else {
      fputs_filtered("(", stream);
      type_print(own, "", stream, -1);
      fputs_filtered(") ", stream);
    }
  }
  if (!val->initialized) fputs_filtered(" [uninitialized] ", stream);
  // The contents must be present before the run-time type lookup and val_print use them.
  if (val->lazy) value_fetch_lazy(*val);
  if (options.objectprint && check_typedef(own)->code() == TYPE_CODE_STRUCT) {
    const value_cplus_abi::rtti found = cplus_abi().value_rtti_type(*val);
    // With a run-time type found, the whole object is printed from offset 0 of its enclosing type,
    // not just the part that the declared type covers.
    if (found.type != nullptr) {
      value_ref_ptr whole = value_full_object(*val, found.type, found.full, found.top, found.using_enclosing);
      if (whole->lazy) value_fetch_lazy(*whole);
      fprintf_filtered(stream, "(%s%s) ", found.type->name(), found.full ? "" : " [incomplete object]");
      val_print(whole->enclosing_type, 0, value_address(*whole), stream, 0, *whole, opts, current_language());
      return;
    }
    // No run-time type was found, but the value is known to sit inside a larger object. That
    // object is printed, with a question mark after its type name.
    if (check_typedef(val->enclosing_type) != check_typedef(own)) {
      fprintf_filtered(stream, "(%s ?) ", val->enclosing_type->name());
      val_print(val->enclosing_type, 0, value_address(*val), stream, 0, *val, opts, current_language());
      return;
    }
  }
  val_print(own, val->embedded_offset, value_address(*val), stream, 0, *val, opts, current_language());
}

} // namespace vesk

// Returns the string's bytes, without the terminator when length is -1, along with its element
// type and character set. A length of -1 reads up to the terminator, and a positive one asks for
// that many characters, not bytes. Only arrays and pointers with textual elements are accepted.
vesk::language_defn::string_contents vesk::c_get_string(value &v, int length) {
  struct type *t = check_typedef(v.type);
  struct type *element_type = t->target();
  // The code after each call relies on error() not returning: the null check on element_type, for
  // one, is followed by uses of that pointer.
  const auto inappropriate = [&]() -> void {
    if (const std::optional<std::string> name = type_to_string(v.type))
      error("Trying to read string with inappropriate type `%s'.", *name);
    error("Trying to read string with inappropriate type.");
  };
  if (element_type == nullptr) inappropriate();
  // Stays empty for pointers and for arrays whose bounds can't be determined, meaning that no
  // limit is known.
  std::optional<unsigned> fetch_limit;
  if (t->code() == TYPE_CODE_ARRAY) {
    int64_t low = 0, high = 0;
    if (t->fields().size() == 1 && get_discrete_bounds(t->fields()[0].type, low, high) >= 0)
      fetch_limit = unsigned(high - low + 1);
  } else if (t->code() != TYPE_CODE_PTR) {
    inappropriate();
  }
  if (!c_textual_element_type(element_type, 0)) inappropriate();

  language_defn::string_contents result;
  classify_type(element_type, get_type_arch(element_type), &result.charset);
  result.char_type = element_type;
  const unsigned width = check_typedef(element_type)->length;

  // Such values have no target memory to read from, so their own contents are used. The limit is
  // required because it is what keeps the scan inside those contents; a pointer has none and is
  // followed into memory below.
  if ((v.lval == not_lval || v.lval == lval_internalvar) && fetch_limit) {
    if (v.lazy) value_fetch_lazy(v);
    const uint8_t *contents = std::as_const(v.contents).data() + v.embedded_offset;
    unsigned count = 0;
    if (length >= 0) {
      // A request for 10 characters from a four-element array yields 4.
      count = std::min(unsigned(length), *fetch_limit);
    } else {
      const auto is_zero = [&](unsigned at) {
        for (unsigned b = 0; b < width; ++b)
          if (contents[size_t(at) * width + b] != 0) return false;
        return true;
      };
      while (count < *fetch_limit && !is_zero(count)) ++count;
    }
    result.bytes.assign(contents, contents + size_t(count) * width);
    return result;
  }
  // For a string in memory, a positive length lifts the array limit, so a caller may read past the
  // declared bound, as with a trailing one-element array used as a longer buffer. Otherwise the
  // array's size caps the read.
  const CORE_ADDR address = value_as_address(v);
  read_string_result read =
      read_string(address, length, int(width), length > 0 ? UINT_MAX : fetch_limit.value_or(UINT_MAX),
                  type_byte_order(element_type));
  // The reader keeps only that a read failed, not how.
  if (read.error != 0) memory_error(TARGET_XFER_E_IO, address);
  result.bytes = std::move(read.bytes);
  // A read up to the terminator can include it, so one zero element is removed: `hi` in two-byte
  // characters shrinks from 6 bytes to 4. The bytes are tested first because a read stopped by the
  // limit ends in ordinary text. Zeros within an explicitly requested length are kept.
  if (length == -1 && result.bytes.size() >= width) {
    bool zero = true;
    for (unsigned b = 0; b < width; ++b) zero &= result.bytes[result.bytes.size() - width + b] == 0;
    if (zero) result.bytes.resize(result.bytes.size() - width);
  }
  return result;
}
