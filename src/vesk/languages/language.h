// Languages: how expressions of each source language are parsed, evaluated and printed, and how its names are looked
// up. The registry holds one record for each language, the current one, and the range and case checks.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/symbols/dictionary.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include "libquarn/format.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class frame_info;
class ui_file;
class value;
class veskarch;
struct block;
struct parser_state;
struct type;
struct type_print_options;
struct value_print_options;

enum range_check : int { range_check_off, range_check_warn, range_check_on };
enum case_sensitivity : int { case_sensitive_on, case_sensitive_off };
enum array_ordering : int { array_row_major, array_column_major };
enum macro_expansion : int { macro_expansion_no, macro_expansion_c };
/// Whether the language and the checks follow the program (auto) or the user's choice (manual).
enum language_mode_kind : int { language_mode_auto, language_mode_manual };

/// Every record carries it; registration refuses one without.
inline constexpr int64_t LANG_MAGIC = 910823;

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
  int64_t la_magic = LANG_MAGIC;

  /// The operations on the language's expressions: printing, measuring, dumping and evaluating them.
  virtual const exp_descriptor &la_exp_desc() const { return exp_descriptor_standard(); }
  /// Parses the text at the state's `lexptr` into its expression; nonzero on failure.
  virtual int la_parser(parser_state &state) const;
  /// Reports a parse error; `message` null means a plain error.
  [[noreturn]] virtual void la_error(const char *message) const;
  /// Rewrites the parsed prefix expression when the language needs to.
  virtual void la_post_parser(expression_up & /*exp*/, bool /*void_context*/) const {}
  virtual void printchar(int c, type *char_type, ui_file &stream) const;
  virtual void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length,
                        std::string_view encoding, bool force_ellipses, const value_print_options &options) const;
  virtual void emitchar(int c, type *char_type, ui_file &stream, int quoter) const;
  virtual void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                          const type_print_options &flags) const;
  virtual void print_typedef(type *t, symbol *new_symbol, ui_file &stream) const;
  /// Prints the part of `original` that `t` describes at `embedded_offset` of its contents; `address` is where that
  /// part lives.
  virtual void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                         const value_print_options &options) const;
  virtual void value_print(value &v, ui_file &stream, const value_print_options &options) const;
  /// The value that printing in this language shows for `v`: a language whose types' layouts depend on the object
  /// gives the value with its type fixed to that object. By default the value itself.
  virtual value_ref_ptr value_for_printing(value &v) const { return value_ref_ptr(&v); }
  virtual value_ref_ptr read_var_value(symbol *var, frame_info *frame) const;
  /// The real target of a trampoline at `pc`, or 0.
  virtual CORE_ADDR skip_trampoline(frame_info * /*frame*/, CORE_ADDR /*pc*/) const { return 0; }
  virtual symbol *lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const;
  /// How a location's name is looked up: the name the symbol tables are searched for, the comparison that decides
  /// which of their units hold it (null: names are compared ignoring white space), and the walk over the symbols of
  /// that name in one block.
  virtual std::string name_for_lookup(std::string_view name) const;
  virtual symbol_compare_ftype get_symbol_name_cmp(std::string_view /*lookup_name*/) const { return nullptr; }
  virtual void iterate_over_symbols(const block *b, std::string_view name, domain_enum domain,
                                    const std::function<bool(symbol *)> &callback) const;
  virtual type *lookup_transparent_type(std::string_view name) const;
  /// The demangled name, or empty when the language has no demangler or the name does not demangle.
  virtual std::string demangle(std::string_view /*mangled*/, int /*options*/) const { return {}; }
  virtual std::string class_name_from_physname(std::string_view /*physname*/) const { return {}; }
  /// The characters that end a word for completion.
  virtual std::string_view word_break_characters() const;
  virtual std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                               int code) const;
  virtual void language_arch_info(veskarch *arch, struct language_arch_info &info) const;
  /// The label of an element in aggregate output: "[", the index as the current language prints values, "] = ".
  virtual void print_array_index(value &index, ui_file &stream, const value_print_options &options) const;
  virtual bool pass_by_reference(type * /*t*/) const { return false; }
  /// A string held in a value: its bytes, character type and character set; `length` characters, or with -1 up to
  /// a null. Most languages cannot.
  struct string_contents {
    std::vector<uint8_t> bytes;
    type *char_type = nullptr;
    std::string charset;
  };
  virtual string_contents get_string(value &v, int length) const;
};

/// The registered languages in their order, the current one and the one the user was last told of.
const std::vector<const language_defn *> &languages();
void add_language(const language_defn &language);
const language_defn *&current_language();
const language_defn *&expected_language();
language_mode_kind &language_mode();
enum range_check &range_check();
enum case_sensitivity &case_sensitivity();
/// The record for a code, or null.
const language_defn *language_def(enum language code);
/// Makes the first language with the code current and returns the previous code.
enum language set_language(enum language code);
enum language language_enum(std::string_view name);
std::string_view language_str(enum language code);
/// Tells the user of the language, unless quiet and nothing changed.
void language_info(bool quietly);
/// A range-check violation: a warning, an error or a note, as the check in force says.
template <class... Args> void range_error(format_string<Args...> format, const Args &...arguments);
void range_error_message(const std::string &message);
CORE_ADDR skip_language_trampoline(frame_info *frame, CORE_ADDR pc);
std::string language_demangle(const language_defn *language, std::string_view mangled, int options);
std::string language_class_name_from_physname(const language_defn *language, std::string_view physname);
bool language_pass_by_reference(type *t);
type *language_string_char_type(const language_defn *language, veskarch *arch);
type *language_bool_type(const language_defn *language, veskarch *arch);
type *language_lookup_primitive_type_by_name(const language_defn *language, veskarch *arch, std::string_view name);
const struct language_arch_info &language_arch_data(const language_defn *language, veskarch *arch);
/// Whether the type is a pointer or a reference.
bool pointer_type(type *t);

/// The language of the selected frame, or unknown; and the initial language of the program, for automatic mode.
/// The frames and symbol-reading floors install them.
struct language_frame_services {
  enum language (*frame_language)() = nullptr;
  void (*set_initial_language)() = nullptr;
};
language_frame_services &frame_language_services();

/// The standard pieces the languages share.
std::string_view default_word_break_characters_text();
void default_print_typedef(type *t, symbol *new_symbol, ui_file &stream);

void _initialize_language();

template <class... Args> void range_error(format_string<Args...> format, const Args &...arguments) {
  range_error_message(::format(format, arguments...));
}

} // namespace vesk
