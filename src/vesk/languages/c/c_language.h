// The four languages that share the C parser and printers: C, C++, assembly and the minimal language.
#pragma once

#include "vesk/languages/language.h"

namespace vesk {

/// The descriptor of the C family: the standard operations, with string and character literals printed as written and
/// evaluated into the target's character set.
class c_exp_descriptor : public exp_descriptor {
public:
  void print_subexp(const expression &exp, int *pos, ui_file &stream, precedence prec) const override;
  value_ref_ptr evaluate_exp(struct type *expect_type, const expression &exp, int *pos,
                             enum noside noside) const override;
};
const exp_descriptor &exp_descriptor_c();

/// The records of the C family, which differ in a few properties and hooks.
class c_language_defn : public language_defn {
public:
  c_language_defn(std::string_view name, std::string_view natural, enum language code);
  const exp_descriptor &la_exp_desc() const override { return exp_descriptor_c(); }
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
  string_contents get_string(value &v, int length) const override;
};

/// The C++ record: `this`, the C++ name lookup and demangler, and `bool`.
class cplus_language_defn : public c_language_defn {
public:
  cplus_language_defn();
  symbol *lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const override;
  type *lookup_transparent_type(std::string_view name) const override;
  std::string demangle(std::string_view mangled, int options) const override;
  std::string class_name_from_physname(std::string_view physname) const override;
  CORE_ADDR skip_trampoline(frame_info *frame, CORE_ADDR pc) const override;
  bool pass_by_reference(type *t) const override;
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override;
};

/// The C operator table that expressions print with.
extern const op_print c_op_print_tab[];
/// The same without the unary plus, for the languages that read expressions with the C parser but have none.
extern const op_print c_op_print_tab_without_unary_plus[];

/// Lets type resolution and the symbol tables ask the languages: tags, typedefs, primitive types, the current
/// language's lookup rules.
void install_type_symbol_services();

void _initialize_c_language();

} // namespace vesk
