/*
 * Registers D as a variant of the C language record and turns D symbol names into dotted form.
 * Parsing and most printing are inherited from C; the record replaces the demangler and the value
 * printer. That printer looks for a struct shaped as a length and a pointer, reads the elements
 * from the program's memory and prints them as an array, handing every other value to the C
 * printer. Demangling strips a known prefix and collects the length-prefixed identifiers behind
 * it. _initialize_d_language has to run before either is reachable through the language tables.
 */
#include "vesk/languages/d/d_language.h"

#include "vesk/languages/c/c_language.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"

#include <array>

namespace vesk {

namespace {

// Gives the elements a temporary array type with the inclusive range 0 to count - 1, so the C
// printer handles layout and nesting. The count must be at least 1; val_print deals with a length
// of 0 itself.
void print_elements(type *element, int64_t count, CORE_ADDR address, ui_file &stream, int recurse,
                    const value_print_options &options) {
  type *array = lookup_array_range_type(element, 0, count - 1);
  value_ref_ptr contents = value_at(array, address);
  c_val_print(array, 0, address, stream, recurse + 1, *contents, options);
}

/// A struct of a length and a pointer to the elements.
bool is_dynamic_array(type *t) {
  // The test goes by shape and field names, in this order, so a user's own struct with an integer
  // "length" followed by a pointer "ptr" is shown as an array too.
  if (t->code() != TYPE_CODE_STRUCT || t->fields().size() != 2) return false;
  const field &length = t->fields()[0];
  const field &ptr = t->fields()[1];
  return length.name == "length" && length.type != nullptr && length.type->code() == TYPE_CODE_INT &&
         ptr.name == "ptr" && ptr.type != nullptr && check_typedef(ptr.type)->code() == TYPE_CODE_PTR;
}

class d_language_defn final : public c_language_defn {
public:
  d_language_defn() : c_language_defn("d", "D", language_d) {
    la_name_of_this = "this";
    la_op_print_tab = c_op_print_tab_without_unary_plus;
  }
  std::string demangle(std::string_view mangled, int /*options*/) const override { return d_demangle(mangled); }
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override {
    type *resolved = check_typedef(t);
    // The offset and length are in bytes, the validity check counts bits. When part of the struct
    // is not valid, the C printer below shows it instead.
    if (is_dynamic_array(resolved) && value_bits_valid(original, embedded_offset * 8, int(resolved->length) * 8)) {
      const uint8_t *bytes = value_contents_for_printing(original).data() + embedded_offset;
      const int64_t length = unpack_field_as_long(resolved, bytes, 0);
      const field &ptr = resolved->fields()[1];
      // A negative length cannot describe an array, so the value falls through and is printed as
      // the plain struct.
      if (length >= 0) {
        const CORE_ADDR elements = unpack_pointer(ptr.type, bytes + ptr.loc.bitpos / 8);
        type *element = check_typedef(check_typedef(ptr.type)->target());
        // The length comes from the program's memory: no more elements are read than can be printed, and the
        // ones left out are marked as the array printer marks them.
        const int64_t limit = int64_t(options.print_max);
        if (length == 0) {
          // The C printer takes an array without elements for a pointer to its first one.
          fputs_filtered("{}", stream);
        } else if (length <= limit) {
          print_elements(element, length, elements, stream, recurse, options);
        } else {
          // The text is collected first so that the mark can go inside the closing brace: with a
          // limit of 2, five elements starting 1, 2 come out as "{1, 2...}". Text that does not
          // end in a brace stays as it is.
          string_file text;
          print_elements(element, limit, elements, text, recurse, options);
          std::string shown = text.release();
          if (shown.ends_with('}')) shown.insert(shown.size() - 1, "...");
          fputs_filtered(shown, stream);
        }
        return;
      }
    }
    c_val_print(t, embedded_offset, address, stream, recurse, original, options);
  }
};

/// Appends the identifiers of a qualified name (decimal lengths, each followed by that many characters) with a "."
/// after each; false when the name is none.
bool extract_identifiers(std::string_view &text, std::string &out) {
  // For "3foo3barFZv" this appends "foo.bar." and leaves "FZv" in text. On failure, out may
  // already hold some identifiers, so the caller must discard it.
  bool any = false;
  while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    uint64_t n = 0;
    while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
      n = n * 10 + uint64_t(text[0] - '0');
      text.remove_prefix(1);
      // Checking after each digit keeps n no larger than the remaining text, so a long run of
      // digits is refused before n can overflow.
      if (n > text.size()) return false;
    }
    if (n == 0 || n > text.size()) return false;
    out.append(text.substr(0, n));
    out += '.';
    text.remove_prefix(n);
    any = true;
  }
  return any;
}

} // namespace

std::string d_demangle(std::string_view symbol) {
  if (symbol.empty()) return {};
  // This comes before the prefixes because "_D" would match as well, and "main" has no length to
  // read.
  if (symbol == "_Dmain") return "D main";
  static const std::array<std::string_view, 7> prefixes = {"_D",         "__Class_",   "__init_",      "__vtbl_",
                                                           "__modctor_", "__moddtor_", "__ModuleInfo_"};
  bool known = false;
  for (std::string_view prefix : prefixes) {
    if (symbol.starts_with(prefix)) {
      symbol.remove_prefix(prefix.size());
      known = true;
      break;
    }
  }
  if (!known) return {};
  std::string name;
  // Something must follow the identifiers: "_D3foo" alone gives an empty text. The last dot is
  // then dropped before "()" is added.
  if (!extract_identifiers(symbol, name) || symbol.empty()) return {};
  name.pop_back();
  return name + "()";
}

void _initialize_d_language() {
  // Static, because the registered record has to outlive this call.
  static const d_language_defn language;
  add_language(language);
  set_language_demangler(language_d, [](std::string_view mangled) { return d_demangle(mangled); });
}

} // namespace vesk
