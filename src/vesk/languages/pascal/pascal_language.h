// The Pascal language: its record in the registry, its primitive types and operator spellings, characters and strings
// in Pascal notation ('text' with doubled apostrophes and #NN codes), the two record layouts Pascal compilers give
// strings, and the name of a Pascal main program.
#pragma once

#include "vesk/languages/language.h"

#include <optional>
#include <string_view>

namespace vesk {

class ui_file;
struct type;
struct value_print_options;

class pascal_language_defn final : public language_defn {
public:
  pascal_language_defn();
  int la_parser(parser_state &state) const override;
  [[noreturn]] void la_error(const char *message) const override;
  void printchar(int c, type *char_type, ui_file &stream) const override;
  void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) const override;
  void emitchar(int c, type *char_type, ui_file &stream, int quoter) const override;
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override;
  void print_typedef(type *t, symbol *new_symbol, ui_file &stream) const override;
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override;
  void value_print(value &v, ui_file &stream, const value_print_options &options) const override;
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override;
};

/// Indices into the primitive-type vector.
enum pascal_primitive_types : int {
  pascal_primitive_type_int,
  pascal_primitive_type_long,
  pascal_primitive_type_short,
  pascal_primitive_type_char,
  pascal_primitive_type_float,
  pascal_primitive_type_double,
  pascal_primitive_type_void,
  pascal_primitive_type_long_long,
  pascal_primitive_type_signed_char,
  pascal_primitive_type_unsigned_char,
  pascal_primitive_type_unsigned_short,
  pascal_primitive_type_unsigned_int,
  pascal_primitive_type_unsigned_long,
  pascal_primitive_type_unsigned_long_long,
  pascal_primitive_type_long_double,
  pascal_primitive_type_complex,
  pascal_primitive_type_double_complex,
  nr_pascal_primitive_types
};

extern const op_print pascal_op_print_tab[];

void pascal_printchar(int c, type *char_type, ui_file &stream);
void pascal_printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, bool force_ellipses,
                     const value_print_options &options);

/// Where a Pascal string record keeps its length and characters.
struct pascal_string_layout {
  /// 2 for the record (length, st), 3 for (Capacity, length, characters).
  int layout = 0;
  int length_pos = 0, length_size = 0, string_pos = 0;
  type *char_type = nullptr;
  std::string_view arrayname;
};
/// The layout of a Pascal string record, or nothing; TYPE itself is examined, not what its typedefs name.
std::optional<pascal_string_layout> is_pascal_string_type(type *t);

/// The main program of a Pascal program, when it is one.
const char *pascal_main_name();

void _initialize_pascal_language();

} // namespace vesk
