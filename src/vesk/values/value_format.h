// Value formatting: the print settings, the language-neutral printer by type code that the language printers build
// on, arrays with repeats and the element limit, scalars under each format letter, the markers for what cannot be
// shown, and the input and output radices.
#pragma once

#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

class language_defn;
class ui_file;
class veskarch;
struct type;

enum val_prettyformat : uint8_t { Val_no_prettyformat, Val_prettyformat, Val_prettyformat_default };

struct value_print_options {
  val_prettyformat prettyformat = Val_prettyformat_default;
  bool prettyformat_arrays = false;
  bool prettyformat_structs = false;
  bool vtblprint = false;
  bool unionprint = true;
  bool addressprint = true;
  bool objectprint = false;
  /// Elements of arrays and characters of strings; UINT_MAX is no limit.
  unsigned print_max = 200;
  unsigned repeat_count_threshold = 10;
  /// The letter the output radix implies: 0, 'x' or 'o'.
  int output_format = 0;
  /// The command's format letter, 0 when none.
  int format = 0;
  bool stop_print_at_null = false;
  bool print_array_indexes = false;
  bool deref_ref = false;
  bool static_field_print = true;
  bool pascal_static_field_print = true;
  bool raw = false;
  bool summary = false;
  bool symbol_print = true;
};

/// What each language's printer writes for the parts the generic printer prints.
struct generic_val_print_decorations {
  const char *complex_prefix, *complex_infix, *complex_suffix, *true_name, *false_name, *void_name;
};

/// The user's settings, which `set print` changes.
value_print_options &user_print_options();
value_print_options get_user_print_options();
value_print_options get_no_prettyformat_print_options();
value_print_options get_formatted_print_options(int format);

/// What the printers need of the floors above: addresses with their symbols.
class value_print_services {
public:
  virtual ~value_print_services() = default;
  /// The address, and the symbol it lies in as " <name+offset>" when there is one; false when nothing was printed.
  virtual bool print_address_demangle(const value_print_options &options, veskarch *arch, CORE_ADDR address,
                                      ui_file &stream, bool do_demangle);
  virtual void print_address(veskarch *arch, CORE_ADDR address, ui_file &stream);
  /// The symbol an address is shown with and the offset from it, as in <name+offset>; nothing when there is none.
  struct symbolic_name {
    std::string name;
    CORE_ADDR offset = 0;
  };
  virtual std::optional<symbolic_name> address_symbolic(veskarch *arch, CORE_ADDR address);
  /// A function's type as the current language writes it, without a name.
  virtual void print_function_type(struct type *t, ui_file &stream);
  /// A function value's address for a function pointer (through a descriptor where the architecture has them).
  virtual CORE_ADDR convert_from_func_ptr_addr(veskarch * /*arch*/, CORE_ADDR address) { return address; }
};
value_print_services &print_services();
void set_print_services(value_print_services &services);

void value_print(value *v, ui_file &stream, const value_print_options &options);
void common_val_print(value *v, ui_file &stream, int recurse, const value_print_options &options,
                      const language_defn *language);
/// Prints the part of ORIGINAL that T describes at EMBEDDED_OFFSET of its contents. ADDRESS is where ORIGINAL's
/// contents start in the program (0 when they are not in memory): the part lives at ADDRESS + EMBEDDED_OFFSET, and
/// the printers of nested parts pass ADDRESS on unchanged with the part's own offset.
void val_print(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
               const value_print_options &options, const language_defn *language);
void generic_val_print(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                       value &original, const value_print_options &options,
                       const generic_val_print_decorations &decorations);
void val_print_scalar_formatted(struct type *t, int embedded_offset, value &original,
                                const value_print_options &options, int size, ui_file &stream);
void val_print_array_elements(struct type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                              value &original, const value_print_options &options, unsigned first);
void maybe_print_array_index(struct type *index_type, int64_t index, ui_file &stream,
                             const value_print_options &options);
void print_function_pointer_address(const value_print_options &options, veskarch *arch, CORE_ADDR address,
                                    ui_file &stream);
void val_print_type_code_int(struct type *t, const uint8_t *bytes, ui_file &stream);
void val_print_type_code_flags(struct type *t, const uint8_t *bytes, ui_file &stream);
/// 'd', 'u', 'x', 'o', and 'b', 'h', 'w', 'g' for zero-padded hexadecimal.
void print_longest(ui_file &stream, int format, bool c_format, int64_t number);
/// "Value out of range." when NUMBER does not fit an int.
int longest_to_int(int64_t number);
void print_floating(const uint8_t *bytes, struct type *t, ui_file &stream);
void print_decimal_floating(const uint8_t *bytes, struct type *t, ui_file &stream);
void print_binary_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order);
void print_octal_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order);
void print_decimal_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order);
void print_hex_chars(ui_file &stream, const uint8_t *bytes, unsigned length, orx_endian order);
void print_char_chars(ui_file &stream, struct type *t, const uint8_t *bytes, unsigned length, orx_endian order);
bool val_print_scalar_type_p(struct type *t);
bool valprint_check_validity(ui_file &stream, struct type *t, int embedded_offset, const value &v);
void val_print_optimized_out(const value *v, ui_file &stream);
/// The bit-field member I of the structure T at byte OFFSET in VAL, or why it can't be shown.
void print_bitfield_member(struct type *t, int i, int offset, ui_file &stream, int recurse, value &val,
                           const value_print_options &options);
/// Prints member I of the structure T at byte OFFSET in VAL, and answers true, when damaged debugging information
/// puts it, or a part of it, outside the structure's bytes or the value's: it is read from the target when VAL lies in
/// memory, and the part outside is unavailable otherwise. Answers false, printing nothing, for a member inside.
bool print_member_outside_value(struct type *t, int i, int offset, CORE_ADDR address, ui_file &stream, int recurse,
                                value &val, const value_print_options &options);
void val_print_not_saved(ui_file &stream);
void val_print_unavailable(ui_file &stream);
void val_print_invalid_address(ui_file &stream);
/// The scalar in BYTES under the options' format letter (not 's'); SIZE is a size letter or 0.
void print_scalar_formatted(const uint8_t *bytes, struct type *t, const value_print_options &options, int size,
                            ui_file &stream);
/// The built-in float, double or long double of T's length, or T.
struct type *float_type_from_length(struct type *t);

unsigned input_radix();
/// The input radix itself, for a caller that reads one text in another radix and restores it.
unsigned &input_radix_variable();
unsigned output_radix();
/// Puts back an input radix that was in force before, without the setting's checks and messages.
void restore_input_radix(unsigned radix);

/// Registers the print settings and the radix commands.
void _initialize_valprint();

} // namespace vesk
