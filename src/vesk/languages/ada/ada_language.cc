// The Ada language record, its primitive types and settings, and the state the Ada modules share: the limited
// warnings of one parse and each inferior's Ada data.

#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_type_print.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_value_print.h"

#include "vesk/languages/ada/ada_exceptions.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/languages/ada/ada_parser.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/languages/c/c_value_print.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/parse.h"

#include <map>

namespace vesk {
namespace {

// Connects the debugger's generic language interface to the Ada support. One constant language
// object sets the traits and passes its virtual calls on, mostly to free functions of the other
// Ada modules. Everything that changes at run time sits in a single record reached through
// state(). A parse resets the warning count there, and lim_warning_message then spends it. Records
// for inferiors are made on demand, and the observers attached by _initialize_ada_language empty
// or erase them, so that function has to run before the language, its settings and this cleanup
// take effect.
struct ada_language_state {
  bool trust_pad_over_xvs = true;
  int varsize_limit = 65536;
  int warnings_issued = 0;
  bool warnings_quiet = false;
  // A std::map keeps its elements in place, so a reference from get_ada_inferior_data survives
  // insertions for other inferiors and ends when its own entry is erased.
  std::map<const inferior *, ada_inferior_data> inferior_data;
  // The prefix commands read these lists when they run, long after registration, so the lists have
  // to live as long as the program does.
  command_table set_ada_list, show_ada_list;
};

// The record is built on the first call, so code that runs during static initialization can use it
// regardless of the order in which source files are initialized.
ada_language_state &state() {
  static ada_language_state s;
  return s;
}

/// A warning is shown while at most this many were counted in the parse.
constexpr int max_warnings_per_parse = 2;

// Holds no changing data of its own, which is why one const instance can serve the whole program.
// An override that needs run-time state goes through the accessors below.
class ada_language_defn final : public language_defn {
public:
  ada_language_defn() {
    la_name = "ada";
    la_natural_name = "Ada";
    la_language = language_ada;
    la_range_check = range_check_off;
    // Names typed by the user are folded to lower case by process_id in the lexer, apart from text
    // it copies as written, such as <Foo>. Comparing case exactly therefore still lets X and x
    // name the same entity.
    la_case_sensitivity = case_sensitive_on;
    la_array_ordering = array_row_major;
    la_macro_expansion = macro_expansion_no;
    // Ada strings are indexed from 1, so the lower bound goes together with turning C-style arrays
    // off.
    c_style_arrays = false;
    string_lower_bound = 1;
    la_op_print_tab = ada_op_print_tab;
  }
  const exp_descriptor &la_exp_desc() const override { return ada_exp_descriptor(); }
  // The count is cleared before parsing, so each expression starts with a full allowance of
  // warnings. It is not cleared afterwards, so warnings raised later, for example while
  // la_post_parser resolves the expression, draw on the same allowance until the next parse.
  int la_parser(parser_state &ps) const override {
    ada_warnings_issued() = 0;
    return ada_parse(ps);
  }
  // The interface hands over just the message, so the parser state comes from pstate(). Control
  // does not come back to the caller.
  [[noreturn]] void la_error(const char *message) const override { ada_error(pstate(), message); }
  void la_post_parser(expression_up &exp, bool void_context) const override { ada_resolve(exp, void_context); }
  value_ref_ptr read_var_value(symbol *var, frame_info *frame) const override { return ada_read_var_value(var, frame); }
  symbol *lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const override {
    return ada_lookup_symbol_nonlocal(name, context, domain);
  }
  std::string demangle(std::string_view mangled, int options) const override { return ada_la_decode(mangled, options); }
  std::string name_for_lookup(std::string_view name) const override { return ada_name_for_lookup(name); }
  symbol_compare_ftype get_symbol_name_cmp(std::string_view lookup_name) const override {
    return ada_get_symbol_name_cmp(lookup_name);
  }
  void iterate_over_symbols(const block *b, std::string_view name, domain_enum domain,
                            const std::function<bool(symbol *)> &callback) const override {
    ada_iterate_over_symbols(b, name, domain, callback);
  }
  std::string_view word_break_characters() const override { return ada_get_vesk_completer_word_break_characters(); }
  std::vector<std::string> make_symbol_completion_list(std::string_view text, std::string_view word,
                                                       int code) const override {
    return ada_make_symbol_completion_list(text, word, type_code(code));
  }
  void language_arch_info(veskarch *arch, struct language_arch_info &info) const override;
  void print_array_index(value &index, ui_file &stream, const value_print_options &options) const override {
    ada_print_array_index(index, stream, options);
  }
  string_contents get_string(value &v, int length) const override { return c_get_string(v, length); }
  void printchar(int c, type *t, ui_file &stream) const override { ada_printchar(c, t, stream); }
  void printstr(ui_file &stream, type *elttype, const uint8_t *bytes, unsigned length, std::string_view encoding,
                bool force_ellipses, const value_print_options &options) const override {
    ada_printstr(stream, elttype, bytes, length, encoding, force_ellipses, options);
  }
  void emitchar(int c, type *t, ui_file &stream, int quoter) const override { ada_emit_char(c, t, stream, quoter, 1); }
  void print_type(type *t, std::string_view varstring, ui_file &stream, int show, int level,
                  const type_print_options &flags) const override {
    ada_print_type(t, varstring, stream, show, level, flags);
  }
  void print_typedef(type *t, symbol *new_symbol, ui_file &stream) const override {
    ada_print_typedef(t, new_symbol, stream);
  }
  void val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse, value &original,
                 const value_print_options &options) const override {
    ada_val_print(t, embedded_offset, address, stream, recurse, original, options);
  }
  void value_print(value &v, ui_file &stream, const value_print_options &options) const override {
    ada_value_print(v, stream, options);
  }
  value_ref_ptr value_for_printing(value &v) const override { return ada_to_fixed_value(v); }
};

// Built on first use and never destroyed before exit, so the reference given to add_language stays
// valid for the whole session.
const ada_language_defn &the_ada_language() {
  static const ada_language_defn language;
  return language;
}

} // namespace

const language_defn &ada_language() { return the_ada_language(); }

// These four accessors return references into the shared record, so callers read and assign
// through the same function, and an assignment is seen by all the Ada modules at once.
bool &trust_pad_over_xvs() { return state().trust_pad_over_xvs; }
int &varsize_limit() { return state().varsize_limit; }
int &ada_warnings_issued() { return state().warnings_issued; }
bool &ada_warnings_quiet() { return state().warnings_quiet; }

// The quiet test comes before the count, so messages raised while quiet do not use up the
// allowance. With the limit at 2, the first two calls after a parse began raise the count to 1 and
// 2 and are shown; the third makes it 3 and is dropped.
void lim_warning_message(const std::string &message) {
  if (state().warnings_quiet) return;
  int &issued = state().warnings_issued;
  ++issued;
  if (issued <= max_warnings_per_parse) vwarning(message);
}

// Fills the table of types that exist without any debug information. Widths come from the
// architecture's layout, so "integer" is 32 bits wide where int is, and follows the target rather
// than the host.
void ada_language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const type_layout &layout = get_type_layout(arch);
  const builtin_type &builtin = get_builtin_type(arch);
  std::vector<type *> &types = info.primitive_type_vector;
  // The vector belongs to the caller and may hold earlier entries; clearing it keeps a repeated
  // call from listing the types twice.
  types.clear();
  types.push_back(arch_integer_type(arch, int(layout.int_bit), false, "integer"));
  types.push_back(arch_integer_type(arch, int(layout.long_bit), false, "long_integer"));
  types.push_back(arch_integer_type(arch, int(layout.short_bit), false, "short_integer"));
  // Kept in a variable because the same type object also becomes the string character type below.
  type *character = arch_character_type(arch, 8, false, "character");
  types.push_back(character);
  types.push_back(arch_float_type(arch, int(layout.float_bit), "float", nullptr));
  types.push_back(arch_float_type(arch, int(layout.double_bit), "long_float", nullptr));
  types.push_back(builtin.builtin_void);
  types.push_back(arch_integer_type(arch, int(layout.long_long_bit), false, "long_long_integer"));
  // Not long double: the compiler gives Long_Long_Float the width of Long_Float here.
  types.push_back(arch_float_type(arch, int(layout.double_bit), "long_long_float", nullptr));
  // Both subtypes are plain signed integers here; their lower bounds of 0 and 1 are not recorded
  // in the type.
  types.push_back(arch_integer_type(arch, int(layout.int_bit), false, "natural"));
  types.push_back(arch_integer_type(arch, int(layout.int_bit), false, "positive"));
  // The address type is a pointer to a void type made for it, with the target linked by hand.
  // ptr_bit counts bits and the length is in bytes, hence the division: 64 bits give 8. Marking it
  // unsigned keeps high addresses from being taken as negative.
  type *address_target = arch_type(arch, TYPE_CODE_VOID, 1, "void");
  type *address = arch_type(arch, TYPE_CODE_PTR, layout.ptr_bit / 8, "system__address");
  address->main_type->target_type = address_target;
  address->main_type->flag_unsigned = true;
  types.push_back(address);
  info.string_char_type = character;
  info.bool_type_symbol = {};
  info.bool_type_default = builtin.builtin_bool;
}

void ada_print_array_index(value &index, ui_file &stream, const value_print_options &options) {
  current_language()->value_print(index, stream, options);
  fputs_filtered(" => ", stream);
}

// There are three outcomes: a missing symbol or an unreadable string gives nothing, a symbol at
// address 0 raises an error, and otherwise the text is returned. Callers must be ready for the
// error as well as the empty result.
std::optional<std::string> ada_main_name() {
  const bound_minimal_symbol msym = lookup_minimal_symbol("__ombrin_ada_main_program_name");
  if (!msym) return std::nullopt;
  const CORE_ADDR address = msym.address();
  if (address == 0) error("Invalid address for Ada main program name.");
  std::string name;
  int err = 0;
  // At most 1024 bytes are requested, which bounds the read when the memory holds no terminator.
  target_read_string(address, name, 1024, err);
  if (err != 0) return std::nullopt;
  // The text read holds its terminating NUL; the name ends before it.
  if (const size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
  return name;
}

// The symbol's presence alone decides, so the language passed in is dropped even if it was already
// a definite one.
enum language ada_update_initial_language(enum language lang) {
  if (lookup_minimal_symbol("adainit")) return language_ada;
  return lang;
}

// Indexing the map inserts a record with both pointers null when there is none yet, so callers
// must treat null as "not looked up" and not as a failure.
ada_inferior_data &get_ada_inferior_data(inferior *inf) { return state().inferior_data[inf]; }

ada_inferior_data &current_ada_inferior_data() { return get_ada_inferior_data(target_ctx().current_inferior()); }

// Erasing a key that is absent does nothing, so it does not matter that an inferior which exits
// and is then removed gets here twice.
void clear_ada_inferior_data(inferior *inf) { state().inferior_data.erase(inf); }

void _initialize_ada_language() {
  ada_language_state &s = state();
  command_tables &t = tables();
  add_language(the_ada_language());
  // The handlers capture nothing and fetch the lists through state() when they run. The same lists
  // are passed to the setting below, which is how it becomes reachable under "set ada" and "show
  // ada".
  add_prefix_cmd(
      "ada", no_class,
      [](command_args, int) {
        printf_unfiltered("\"set ada\" must be followed by the name of a setting.\n");
        help_list(state().set_ada_list, "set ada ", all_commands, *vesk_stdout());
      },
      "Prefix command for changing Ada-specfic settings", s.set_ada_list, "set ada ", 0, t.setlist);
  add_prefix_cmd(
      "ada", no_class, [](command_args, int from_tty) { cmd_show_list(state().show_ada_list, from_tty, ""); },
      "Generic command for showing Ada-specific settings.", s.show_ada_list, "show ada ", 0, t.showlist);
  // The setting is bound to the field itself, so the command changes the value that
  // trust_pad_over_xvs() returns.
  add_setshow_boolean_cmd("trust-PAD-over-XVS", class_obscure, &s.trust_pad_over_xvs,
                          "Enable or disable an optimization trusting PAD types over XVS types",
                          "Show whether an optimization trusting PAD types over XVS types is activated",
                          "This is related to the encoding used by the OMBRIN compiler.  The debugger\n"
                          "should normally trust the contents of PAD types, but certain older versions\n"
                          "of OMBRIN have a bug that sometimes causes the information in the PAD type\n"
                          "to be incorrect.  Turning this setting \"off\" allows the debugger to\n"
                          "work around this bug.  It is always safe to turn this option \"off\", but\n"
                          "this incurs a slight performance penalty, so it is recommended to NOT change\n"
                          "this option to \"off\" unless necessary.",
                          {}, {}, s.set_ada_list, s.show_ada_list);
  s.varsize_limit = 65536;
  add_info("exceptions", info_exceptions_command,
           "List all Ada exception names.\nIf a regular expression is passed as an argument, only those matching\n"
           "the regular expression are listed.");
  add_initial_language_hook(ada_update_initial_language);
  // The hook deals in plain strings, so "no name found" is passed on as an empty one.
  add_main_name_hook([] { return ada_main_name().value_or(std::string()); });
  observers().inferior_exit.attach([](inferior *inf) { clear_ada_inferior_data(inf); });
  // A removed inferior's record must not pass to another one made at the same place.
  observers().inferior_removed.attach([](inferior *inf) { clear_ada_inferior_data(inf); });
  // The tags type and the run time's hooks belong to the program's object files: when one goes, they are found
  // again on their next use.
  observers().free_objfile.attach([](objfile *) {
    // The freed file is not compared with anything: both pointers are reset in all records,
    // whichever program the file belonged to, at the cost of another search. The records
    // themselves stay, so references to them remain valid.
    for (auto &[inf, data] : state().inferior_data) {
      data.tsd_type = nullptr;
      data.exception_info = nullptr;
    }
  });
}

} // namespace vesk
