// Languages: how expressions of each source language are parsed, evaluated and printed, and how its names are looked
// up. The registry holds one record for each language, and the current one.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/expression.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class ui_file;
class value;
class veskarch;
struct block;
struct type;
struct type_print_options;
struct value_print_options;

enum range_check : int { range_check_off, range_check_warn, range_check_on };
enum case_sensitivity : int { case_sensitive_on, case_sensitive_off };
enum array_ordering : int { array_row_major, array_column_major };
enum macro_expansion : int { macro_expansion_no, macro_expansion_c };

/// A language's primitive types for one architecture.
struct language_arch_info {
  std::vector<type *> primitive_type_vector;
  type *string_char_type = nullptr;
  std::string_view bool_type_symbol;
  type *bool_type_default = nullptr;
};

/// One language. The properties are data; the operations have the defaults that a language without its own gives.
class language_defn {
public:
  virtual ~language_defn() = default;

  /// The name that `set language` accepts, and the one shown to people.
  std::string_view la_name, la_natural_name;
  enum language la_language = language_unknown;
  enum range_check la_range_check = range_check_off;
  enum case_sensitivity la_case_sensitivity = case_sensitive_on;
  enum array_ordering la_array_ordering = array_row_major;
  enum macro_expansion la_macro_expansion = macro_expansion_no;
  /// The name of the implicit object of methods ("this", "self"); empty when there is none.
  std::string_view la_name_of_this;
  /// Arrays decay to pointers in expressions, and strings start at this index.
  bool c_style_arrays = true;
  int string_lower_bound = 0;
  /// Operator spellings, precedences and associativity, ending with an `OP_NULL` row.
  const op_print *la_op_print_tab = nullptr;

  /// Parses `text` into an expression in the context of `block`; raises the language's error on failure.
  virtual expression_up parse(std::string_view text, const block *context) const = 0;
  /// The operations on the language's expressions: printing, measuring, dumping and evaluating them.
  virtual const exp_descriptor &la_exp_desc() const { return exp_descriptor_standard(); }
  virtual void printchar(int c, type *char_type, ui_file &stream) const = 0;
  virtual void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length,
                        std::string_view encoding, bool force_ellipses, const value_print_options &options) const = 0;
  virtual void emitchar(int c, type *char_type, ui_file &stream, int quoter) const = 0;
  virtual void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                          const type_print_options &flags) const = 0;
  virtual void print_typedef(type *t, symbol *new_symbol, ui_file &stream) const = 0;
  virtual void value_print(value &v, ui_file &stream, const value_print_options &options) const = 0;
  virtual value *read_var_value(symbol *var, frame_info *frame) const = 0;
  /// The real target of a trampoline at `pc`, or 0.
  virtual CORE_ADDR skip_trampoline(frame_info * /*frame*/, CORE_ADDR /*pc*/) const { return 0; }
  virtual symbol *lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const = 0;
  virtual type *lookup_transparent_type(std::string_view name) const = 0;
  /// The demangled name, or empty when the language has no demangler or the name does not demangle.
  virtual std::string demangle(std::string_view /*mangled*/, int /*options*/) const { return {}; }
  virtual std::string class_name_from_physname(std::string_view /*physname*/) const { return {}; }
  /// The characters that end a word for completion.
  virtual std::string_view word_break_characters() const;
  virtual std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                               int code) const = 0;
  virtual void language_arch_info(veskarch &arch, struct language_arch_info &info) const = 0;
  /// The label of an element in aggregate output: "[", the index as the current language prints values, "] = ".
  virtual void print_array_index(value &index, ui_file &stream, const value_print_options &options) const;
  virtual bool pass_by_reference(type * /*t*/) const { return false; }
};

/// The registered languages in their order, the current one and the one the user was last told of.
const std::vector<const language_defn *> &languages();
void add_language(const language_defn &language);
const language_defn *&current_language();
const language_defn *&expected_language();
/// The record for a code, or null.
const language_defn *language_def(enum language code);

} // namespace vesk
