// The Modula-2 language: its record in the registry, its built-in types (CHAR, INTEGER, CARDINAL, REAL, BOOLEAN),
// operator spellings with the standard procedures, the evaluation of subscripts and HIGH on open arrays, and
// characters and strings with C-style escapes.
#pragma once

#include "vesk/languages/language.h"

namespace vesk {

class ui_file;
struct type;
struct value_print_options;

/// The Modula-2 types of one architecture.
struct builtin_m2_type {
  type *builtin_char = nullptr, *builtin_int = nullptr, *builtin_card = nullptr, *builtin_real = nullptr,
       *builtin_bool = nullptr;
};
const builtin_m2_type &get_builtin_m2_type(veskarch *arch);

/// Subscripts and HIGH of open arrays; everything else as the standard evaluator does it.
class m2_exp_descriptor final : public exp_descriptor {
public:
  value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                             enum noside noside) const override;
};
const exp_descriptor &exp_descriptor_modula2();
value_ref_ptr evaluate_subexp_modula2(struct type *expect_type, const expression &exp, int *pos, enum noside noside);

class m2_language_defn final : public language_defn {
public:
  m2_language_defn();
  const exp_descriptor &la_exp_desc() const override { return exp_descriptor_modula2(); }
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

extern const op_print m2_op_print_tab[];

void m2_emit_char(int c, ui_file &stream, int quoter);
void m2_printchar(int c, type *char_type, ui_file &stream);
void m2_printstr(ui_file &stream, type *char_type, const uint8_t *bytes, unsigned length, bool force_ellipses,
                 const value_print_options &options);

void _initialize_m2_language();

} // namespace vesk
