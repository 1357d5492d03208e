/*
 * Keeps the process-wide registry of source languages and the settings that depend on the one in
 * use. Language records enter through add_language, which also rebuilds the words and help of "set
 * language"; _initialize_language must run before other records are added, since it expects "auto"
 * at the front of the list. The current language changes by user command or through set_language,
 * and both refresh the range and case checks that are in automatic mode. A check after every
 * command compares the current language with the selected frame's. The rest answers questions by
 * asking the registered records, and supplies the default operations that records inherit.
 */
#include "vesk/languages/language.h"

#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/settings.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/parse.h"
#include "vesk/values/variable_reading.h"

#include "vesk/values/value_format.h"
#include <array>
#include <map>

namespace vesk {
namespace {

// The null ends the list. _initialize_language picks the starting word by position
// (range_words[3], case_words[2], both "auto"), so inserting or reordering words means changing
// those indexes too.
const char *const range_words[] = {"on", "warn", "off", "auto", nullptr};
const char *const case_words[] = {"on", "off", "auto", nullptr};

// Each check is held twice: as the word the user chose (range, case_sensitive) and as the value in
// force (range_check, case_sensitivity). With the word "auto" the value in force is copied from
// the current language, so the two must not be read as one.
struct registry_state {
  std::vector<const language_defn *> languages;
  /// The words of "set language": every registered name, then a null.
  std::vector<const char *> language_names;
  // Null until _initialize_language sets it. set_type_range_case and the show commands dereference
  // it without a test.
  const language_defn *current = nullptr;
  // The language last announced or chosen by command. While it equals current, language_info(true)
  // prints nothing.
  const language_defn *expected = nullptr;
  language_mode_kind language_mode = language_mode_auto;
  language_mode_kind range_mode = language_mode_auto;
  language_mode_kind case_mode = language_mode_auto;
  enum range_check range_check = range_check_off;
  enum case_sensitivity case_sensitivity = case_sensitive_on;
  // These three are the storage that the enum settings write into; the set commands then read the
  // word from here, not from their arguments.
  const char *language = "auto";
  const char *range = "auto";
  const char *case_sensitive = "auto";
  /// The documentation of "set language": its opening lines, then a line for each language that one can choose.
  std::string set_language_help;
  /// The set half of the setting, once made.
  cmd_list_element *set_language = nullptr;
  language_frame_services frame_services;
  /// Each architecture's records, one for each language code.
  std::map<const veskarch *, std::array<struct language_arch_info, nr_languages>> arch_info;
  /// The language current at the last check after a command, and whether the check has pointed out since then
  /// that it is not the selected frame's.
  const language_defn *checked = nullptr;
  bool frame_mismatch_warned = false;
};

// A function-local static is built on first use, so registration works however early it is called,
// and the addresses of its fields that the settings hold stay valid.
registry_state &state() {
  static registry_state s;
  return s;
}

constexpr const char lang_frame_mismatch_warn[] = "Warning: the current language does not match this frame.";

/// The selected frame's language; unknown also when the frame cannot be read, a failure that the command which needed
/// the frame has reported already.
enum language frame_language() {
  const auto hook = state().frame_services.frame_language;
  if (hook == nullptr) return language_unknown;
  enum language frame = language_unknown;
  // Only errors are caught here. A quit passes through to the caller, which is why the check after
  // each command needs its own wrapper.
  if (catch_exception(RETURN_MASK_ERROR, [&] { frame = hook(); })) return language_unknown;
  return frame;
}

/// The frame's language for the check after each command, which an interrupt cuts short as well. The interrupt is
/// raised again for the next interrupt check to take: a script, a loop or breakpoint commands that the user stopped
/// must stop there, not run on as if the key had not been pressed.
enum language frame_language_for_check() {
  enum language frame = language_unknown;
  if (catch_exception(RETURN_MASK_QUIT, [&] { frame = frame_language(); })) {
    set_quit_flag();
    return language_unknown;
  }
  return frame;
}

/// The checks that follow the language while their modes are automatic.
void set_type_range_case() {
  // Needs a current language. A check in manual mode is left alone, so "set check range on"
  // survives later language changes.
  registry_state &s = state();
  if (s.range_mode == language_mode_auto) s.range_check = s.current->la_range_check;
  if (s.case_mode == language_mode_auto) s.case_sensitivity = s.current->la_case_sensitivity;
}

const char *range_word(enum range_check check) {
  switch (check) {
  case range_check_on: return "on";
  case range_check_warn: return "warn";
  case range_check_off: return "off";
  }
  internal_error(__FILE__, __LINE__, "Unrecognized range check setting.");
}

void show_language_command(ui_file &file, int, cmd_list_element *, std::string_view) {
  registry_state &s = state();
  if (s.language_mode == language_mode_auto)
    fprintf_filtered(file, "The current source language is \"auto; currently %s\".\n", s.current->la_name);
  else
    fprintf_filtered(file, "The current source language is \"%s\".\n", s.current->la_name);
  // Only a manual choice can be at odds with the frame by the user's own doing, so the mismatch is
  // shown here only in that mode. With "c" chosen and a frame whose language has another code, the
  // warning follows the setting; an unknown frame language gives none.
  if (s.language_mode == language_mode_manual) {
    const enum language frame = frame_language();
    if (frame != language_unknown && frame != s.current->la_language)
      fprintf_filtered(file, "%s\n", lang_frame_mismatch_warn);
  }
}

// Runs after the chosen word is in s.language and finds the record by comparing text. The word
// "local" has the same code as "auto", so either one turns automatic mode on; "unknown" has a
// different code and therefore counts as a manual choice.
void set_language_command(command_args, int, cmd_list_element *) {
  registry_state &s = state();
  for (const language_defn *language : s.languages) {
    if (language->la_name != s.language) continue;
    if (language->la_language == language_auto) {
      s.language_mode = language_mode_auto;
      // Automatic mode takes the first source that answers: the selected frame, then the hook for
      // the program's initial language, then C.
      const enum language frame = frame_language();
      if (frame != language_unknown) {
        // If no record is registered for the frame's language, set_language changes nothing and
        // the previous language stays current.
        set_language(frame);
      } else if (s.frame_services.set_initial_language != nullptr) {
        s.frame_services.set_initial_language();
      } else {
        set_language(language_c);
      }
    } else {
      s.language_mode = language_mode_manual;
      s.current = language;
      set_type_range_case();
    }
    // Marks the change as known to the user, so the check after this command does not announce it
    // again.
    s.expected = s.current;
    return;
  }
  internal_error(__FILE__, __LINE__, "Couldn't find language `%s' in known languages list.", s.language);
}

void show_range_command(ui_file &file, int, cmd_list_element *, std::string_view) {
  registry_state &s = state();
  if (s.range_mode == language_mode_auto)
    fprintf_filtered(file, "Range checking is \"auto; currently %s\".\n", range_word(s.range_check));
  else
    fprintf_filtered(file, "Range checking is \"%s\".\n", s.range);
  // In automatic mode set_type_range_case copies this value from the language, so the warning
  // normally concerns a manual setting.
  if (s.range_check != s.current->la_range_check)
    warning("the current range check setting does not match the language.\n");
}

// "auto" returns early, because the value is then copied from the language and cannot differ from
// it. A fixed word is stored first and compared afterwards: "on" with a language whose own check
// is range_check_off takes effect and draws the warning. The final internal_error is reached only
// if range_words gains a word that this chain lacks.
void set_range_command(command_args, int, cmd_list_element *) {
  registry_state &s = state();
  const std::string_view word = s.range;
  if (word == "auto") {
    s.range_mode = language_mode_auto;
    set_type_range_case();
    return;
  }
  if (word == "on")
    s.range_check = range_check_on;
  else if (word == "warn")
    s.range_check = range_check_warn;
  else if (word == "off")
    s.range_check = range_check_off;
  else
    internal_error(__FILE__, __LINE__, "Unrecognized range check setting: \"%s\"", word);
  s.range_mode = language_mode_manual;
  if (s.range_check != s.current->la_range_check)
    warning("the current range check setting does not match the language.\n");
}

void show_case_command(ui_file &file, int, cmd_list_element *, std::string_view) {
  registry_state &s = state();
  if (s.case_mode == language_mode_auto) {
    const char *word = s.case_sensitivity == case_sensitive_on    ? "on"
                       : s.case_sensitivity == case_sensitive_off ? "off"
                                                                  : nullptr;
    if (word == nullptr) internal_error(__FILE__, __LINE__, "Unrecognized case-sensitive setting.");
    fprintf_filtered(file, "Case sensitivity in name search is \"auto; currently %s\".\n", word);
  } else {
    fprintf_filtered(file, "Case sensitivity in name search is \"%s\".\n", s.case_sensitive);
  }
  if (s.case_sensitivity != s.current->la_case_sensitivity)
    warning("the current case sensitivity setting does not match the language.\n");
}

// Works as set_range_command does, with two fixed words. The mode becomes manual only once the
// word has been recognized.
void set_case_command(command_args, int, cmd_list_element *) {
  registry_state &s = state();
  const std::string_view word = s.case_sensitive;
  if (word == "auto") {
    s.case_mode = language_mode_auto;
    set_type_range_case();
    return;
  }
  if (word == "on")
    s.case_sensitivity = case_sensitive_on;
  else if (word == "off")
    s.case_sensitivity = case_sensitive_off;
  else
    internal_error(__FILE__, __LINE__, "Unrecognized case-sensitive setting: \"%s\"", word);
  s.case_mode = language_mode_manual;
  if (s.case_sensitivity != s.current->la_case_sensitivity)
    warning("the current case sensitivity setting does not match the language.\n");
}

/// Makes the setting with the first language, and afterwards gives it the new list of languages and its help.
void register_set_language() {
  registry_state &s = state();
  // The name list is rebuilt at every registration and its buffer may move, so the existing
  // command must be given the new pointer; keeping the old one would leave it reading freed
  // memory.
  if (s.set_language != nullptr) {
    s.set_language->enums = s.language_names.data();
    s.set_language->doc = s.set_language_help;
    return;
  }
  command_tables &t = tables();
  s.set_language = add_setshow_enum_cmd("language", class_support, s.language_names.data(), &s.language,
                                        s.set_language_help, "Show the current source language.", {},
                                        set_language_command, show_language_command, t.setlist, t.showlist)
                       .set;
}

/// The records that stand for no language of their own.
class pseudo_language : public language_defn {
public:
  pseudo_language(std::string_view name, std::string_view natural, enum language code) {
    la_name = name;
    la_natural_name = natural;
    la_language = code;
    la_name_of_this = "this";
    // The table holds nothing but its end row, so a search for an operator's spelling finds none.
    static const op_print unk_op_print_tab[] = {{"", OP_NULL, PREC_NULL, false}};
    la_op_print_tab = unk_op_print_tab;
  }
  // Replaces the inherited generic printing with an error, since these records describe no real
  // value format.
  void val_print(type *, int, CORE_ADDR, ui_file &, int, value &, const value_print_options &) const override {
    error("internal error - unimplemented function %s called.", "unk_lang_val_print");
  }
  std::string demangle(std::string_view mangled, int options) const override {
    // Demangling still works while no real language is current, using the demangling style in
    // force. A name that does not demangle gives an empty string.
    return cplus_demangle(mangled, demangle_options(options), current_demangling_style()).value_or(std::string());
  }
};

const pseudo_language &auto_language() {
  static const pseudo_language record("auto", "Auto", language_auto);
  return record;
}

// Shares its code with the "auto" record. Lookups by code return the earlier registration, so they
// yield "auto"; this record is reached by its name or by walking the list.
const pseudo_language &local_language() {
  static const pseudo_language record("local", "Local", language_auto);
  return record;
}

const pseudo_language &unknown_language() {
  static const pseudo_language record("unknown", "Unknown", language_unknown);
  return record;
}

} // namespace

const std::vector<const language_defn *> &languages() { return state().languages; }

// Keeps a pointer to the record, so the record must outlive the registry, and its la_name must be
// null-terminated because the name list uses its data() as a C string. Duplicates are not refused:
// lookups by name or code simply find the earlier one.
void add_language(const language_defn &language) {
  registry_state &s = state();
  if (language.la_magic != LANG_MAGIC) {
    fprintf_unfiltered(*vesk_stderr(), "Magic number of %s language struct wrong\n", language.la_name);
    internal_error(__FILE__, __LINE__, "failed internal consistency check");
  }
  // Order matters: language_def, language_enum and skip_language_trampoline all stop at the first
  // record that fits.
  s.languages.push_back(&language);
  // The names are the records' own texts, which live as long as the program.
  s.language_names.clear();
  for (const language_defn *l : s.languages) s.language_names.push_back(l->la_name.data());
  s.language_names.push_back(nullptr);

  if (s.set_language_help.empty())
    s.set_language_help = "Set the current source language.\nThe currently understood settings are:\n\n"
                          "local or auto    Automatic setting based on source file\n";
  const language_defn &l = language;
  // "auto" and "local" are covered by the opening lines, and "unknown" can be set but is not
  // listed. The test for an empty name protects substr(1) and la_name[0] below. A record named
  // "pascal" adds its name padded to 16 columns, then "Use the Pascal language".
  if (l.la_language != language_unknown && l.la_language != language_auto && !l.la_name.empty()) {
    std::string rest(l.la_name.substr(1));
    s.set_language_help += format("%-16s Use the %c%s language\n", l.la_name, char(std::toupper(l.la_name[0])), rest);
  }
  register_set_language();
}

// Assigning through this reference moves only the pointer. Use set_language where automatic range
// and case checks must follow.
const language_defn *&current_language() { return state().current; }
const language_defn *&expected_language() { return state().expected; }
language_mode_kind &language_mode() { return state().language_mode; }
enum range_check &range_check() { return state().range_check; }
enum case_sensitivity &case_sensitivity() { return state().case_sensitivity; }
language_frame_services &frame_language_services() { return state().frame_services; }

const language_defn *language_def(enum language code) {
  for (const language_defn *language : state().languages)
    if (language->la_language == code) return language;
  return nullptr;
}

// An unregistered code leaves everything as it was, and the return value does not reveal that;
// compare current_language() afterwards if it matters. The mode is not touched, so the caller
// decides between automatic and manual.
enum language set_language(enum language code) {
  registry_state &s = state();
  const enum language previous = s.current != nullptr ? s.current->la_language : language_unknown;
  if (const language_defn *found = language_def(code)) {
    s.current = found;
    set_type_range_case();
  }
  return previous;
}

enum language language_enum(std::string_view name) {
  for (const language_defn *language : state().languages)
    if (language->la_name == name) return language->la_language;
  return language_unknown;
}

// An unregistered code gives "Unknown" with a capital, while language_unknown, once registered,
// gives its record's name, "unknown".
std::string_view language_str(enum language code) {
  if (const language_defn *language = language_def(code)) return language->la_name;
  return "Unknown";
}

void language_info(bool quietly) {
  registry_state &s = state();
  // Quiet calls print only when the language has changed since the last announcement; the next
  // line records this one, so a repeated quiet call is silent.
  if (quietly && s.expected == s.current) return;
  s.expected = s.current;
  printf_unfiltered("Current language:  %s\n", s.language);
  show_language_command(*vesk_stdout(), 1, nullptr, {});
  if (!quietly) {
    printf_unfiltered("Range checking:    %s\n", s.range);
    show_range_command(*vesk_stdout(), 1, nullptr, {});
    printf_unfiltered("Case sensitivity:  %s\n", s.case_sensitive);
    show_case_command(*vesk_stdout(), 1, nullptr, {});
  }
}

// error() does not return, so the "on" case cannot run into the "off" case below it. Even with
// checking off the message is printed, but as plain text rather than as a warning.
void range_error_message(const std::string &message) {
  switch (state().range_check) {
  case range_check_warn: warning("%s", message); return;
  case range_check_on: error("%s", message);
  case range_check_off: fprintf_unfiltered(*vesk_stderr(), "%s\n", message); return;
  }
  internal_error(__FILE__, __LINE__, "bad switch");
}

// The first nonzero answer in registration order wins. Zero means that no language recognizes the
// address as a trampoline.
CORE_ADDR skip_language_trampoline(frame_info *frame, CORE_ADDR pc) {
  for (const language_defn *language : state().languages)
    if (const CORE_ADDR real = language->skip_trampoline(frame, pc)) return real;
  return 0;
}

std::string language_demangle(const language_defn *language, std::string_view mangled, int options) {
  return language != nullptr ? language->demangle(mangled, options) : std::string();
}

std::string language_class_name_from_physname(const language_defn *language, std::string_view physname) {
  return language != nullptr ? language->class_name_from_physname(physname) : std::string();
}

bool language_pass_by_reference(type *t) { return current_language()->pass_by_reference(t); }

// On the first request for an architecture, every registered language fills the slot at its own
// code, so codes must be below nr_languages. The returned reference stays valid when other
// architectures are added, because std::map does not move its elements.
const struct language_arch_info &language_arch_data(const language_defn *language, veskarch *arch) {
  registry_state &s = state();
  auto [it, made] = s.arch_info.try_emplace(arch);
  if (made)
    for (const language_defn *l : s.languages) l->language_arch_info(arch, it->second[l->la_language]);
  // A language registered after the architecture's data was made gets its own when first asked.
  struct language_arch_info &info = it->second[language->la_language];
  // Both conditions are needed to tell an unfilled slot: the default language_arch_info sets
  // string_char_type but leaves the vector empty, so testing the vector alone would refill such a
  // slot on every call.
  if (info.primitive_type_vector.empty() && info.string_char_type == nullptr) language->language_arch_info(arch, info);
  return info;
}

type *language_string_char_type(const language_defn *language, veskarch *arch) {
  return language_arch_data(language, arch).string_char_type;
}

type *language_bool_type(const language_defn *language, veskarch *arch) {
  const struct language_arch_info &info = language_arch_data(language, arch);
  if (!info.bool_type_symbol.empty()) {
    const symbol *sym = lookup_symbol(info.bool_type_symbol, nullptr, VAR_DOMAIN, nullptr);
    // The symbol found is used only if its type really is a boolean; a program may give the same
    // name to something else, and then the default type is returned.
    if (sym != nullptr && sym->type != nullptr && sym->type->code() == TYPE_CODE_BOOL) return sym->type;
  }
  return info.bool_type_default;
}

// The vector may contain null entries, which are skipped. A language that uses the default
// language_arch_info has no entries, so every name gives null.
type *language_lookup_primitive_type_by_name(const language_defn *language, veskarch *arch, std::string_view name) {
  for (type *t : language_arch_data(language, arch).primitive_type_vector)
    if (t != nullptr && t->name() == name) return t;
  return nullptr;
}

// Tests the type's code as it stands, without resolving typedefs here; a caller that may hold a
// typedef to a pointer has to strip it first.
bool pointer_type(type *t) { return t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF; }

std::string_view default_word_break_characters_text() { return default_word_break_characters; }

void default_print_typedef(type *, symbol *, ui_file &) { error("Language not supported."); }

language_defn::string_contents language_defn::get_string(value &, int) const {
  error("Getting a string is unsupported in this language.");
}

namespace {

[[noreturn]] void unimplemented(const char *function) {
  error("internal error - unimplemented function %s called.", function);
}

} // namespace

// Nonzero reports failure, so a language without a parser rejects every expression.
int language_defn::la_parser(parser_state &) const { return 1; }

void language_defn::la_error(const char *) const { error("Attempted to parse an expression with unknown language"); }

void language_defn::printchar(int, type *, ui_file &) const { unimplemented("unk_lang_printchar"); }

void language_defn::printstr(ui_file &, type *, const uint8_t *, unsigned, std::string_view, bool,
                             const value_print_options &) const {
  unimplemented("unk_lang_printstr");
}

void language_defn::emitchar(int, type *, ui_file &, int) const { unimplemented("unk_lang_emit_char"); }

void language_defn::print_type(type *, std::string_view, ui_file &, int, int, const type_print_options &) const {
  unimplemented("unk_lang_print_type");
}

void language_defn::print_typedef(type *t, symbol *new_symbol, ui_file &stream) const {
  default_print_typedef(t, new_symbol, stream);
}

void language_defn::value_print(value &, ui_file &, const value_print_options &) const {
  unimplemented("unk_lang_value_print");
}

value_ref_ptr language_defn::read_var_value(symbol *var, frame_info *frame) const {
  return default_read_var_value(*var, frame);
}

symbol *language_defn::lookup_symbol_nonlocal(std::string_view name, const block *context, domain_enum domain) const {
  return basic_lookup_symbol_nonlocal(name, context, domain);
}

type *language_defn::lookup_transparent_type(std::string_view name) const {
  return basic_lookup_transparent_type(name);
}

// The type code travels as a plain int in the interface and is turned back into the enumeration
// here.
std::vector<std::string> language_defn::make_symbol_completion_list(std::string_view text, std::string_view word,
                                                                    int code) const {
  return default_make_symbol_completion_list(text, word, type_code(code));
}

// A language with its own types overrides this. Setting string_char_type also marks the slot as
// filled for language_arch_data.
void language_defn::language_arch_info(veskarch *arch, struct language_arch_info &info) const {
  const builtin_type &builtin = get_builtin_type(arch);
  info.string_char_type = builtin.builtin_char;
  info.bool_type_default = builtin.builtin_int;
}

void _initialize_language() {
  registry_state &s = state();
  command_tables &t = tables();
  cmd_list_element *set_check = add_prefix_cmd(
      "check", no_class,
      [](command_args, int) {
        printf_unfiltered("\"set check\" must be followed by the name of a check subcommand.\n");
        help_list(tables().setchecklist, "set check ", all_commands, *vesk_stdout());
      },
      "Set the status of the type/range checker.", t.setchecklist, "set check ", 0, t.setlist);
  (void)set_check;
  // "case-sensitive" joins the same list below and also begins with "c", so the short forms are
  // tied to "check" explicitly.
  add_alias_cmd("c", "check", no_class, true, t.setlist);
  add_alias_cmd("ch", "check", no_class, true, t.setlist);
  add_prefix_cmd(
      "check", no_class, [](command_args, int from_tty) { cmd_show_list(tables().showchecklist, from_tty, ""); },
      "Show the status of the type/range checker.", t.showchecklist, "show check ", 0, t.showlist);
  add_alias_cmd("c", "check", no_class, true, t.showlist);
  add_alias_cmd("ch", "check", no_class, true, t.showlist);
  add_setshow_enum_cmd("range", class_support, range_words, &s.range, "Set range checking.  (on/warn/off/auto)",
                       "Show range checking.  (on/warn/off/auto)", {}, set_range_command, show_range_command,
                       t.setchecklist, t.showchecklist);
  add_setshow_enum_cmd("case-sensitive", class_support, case_words, &s.case_sensitive,
                       "Set case sensitivity in name search.  (on/off/auto)",
                       "Show case sensitivity in name search.  (on/off/auto)",
                       "For Fortran the default is off; for other languages the default is on.", set_case_command,
                       show_case_command, t.setlist, t.showlist);
  // "auto" must be registered first: language_names[0] below supplies the starting word, and the
  // lookup of language_auto must find this record before "local".
  add_language(auto_language());
  add_language(local_language());
  add_language(unknown_language());
  s.current = &unknown_language();
  s.language = s.language_names[0];
  s.range = range_words[3];
  s.case_sensitive = case_words[2];
  // Makes the "auto" record current, which also sets the range and case checks from it. It
  // therefore has to follow the registrations above.
  set_language(language_auto);
  s.expected = s.current;

  add_post_command_check([] {
    registry_state &st = state();
    // With verbose off, expected is not updated, so the change stays pending; turning verbose on
    // later brings the announcement after that command.
    if (st.current != st.expected && st.language_mode == language_mode_auto && common().info_verbose)
      language_info(true);
    // The mismatch is pointed out once until the language changes again, by hand or with the frame.
    if (st.current != st.checked) {
      st.checked = st.current;
      st.frame_mismatch_warned = false;
    }
    const enum language frame = frame_language_for_check();
    // Suppose "c" is current and the frame's language is another: the first check warns and sets
    // the flag, and later checks stay silent. Choosing a third language makes current differ from
    // checked, which clears the flag, so the warning appears once more. Moving between frames
    // alone does not clear it.
    if (!st.frame_mismatch_warned && frame != language_unknown && frame != st.current->la_language) {
      printf_filtered("%s\n", lang_frame_mismatch_warn);
      st.frame_mismatch_warned = true;
    }
  });
}

} // namespace vesk

std::string vesk::language_defn::name_for_lookup(std::string_view name) const {
  return demangle_for_lookup(name, la_language);
}

// The call is written with its namespace because the plain name would find this member, which
// would then call itself without end.
void vesk::language_defn::iterate_over_symbols(const block *b, std::string_view name, domain_enum domain,
                                               const std::function<bool(symbol *)> &callback) const {
  ::vesk::iterate_over_symbols(b, name, domain, callback);
}

std::string_view vesk::language_defn::word_break_characters() const { return default_word_break_characters_text(); }

void vesk::language_defn::print_array_index(value &index, ui_file &stream, const value_print_options &options) const {
  // The index follows the language the user is working in, even when the aggregate is printed by
  // another record. This record serves only when no language is current yet.
  const language_defn *language = current_language() != nullptr ? current_language() : this;
  fputs_filtered("[", stream);
  language->value_print(index, stream, options);
  fputs_filtered("] = ", stream);
}

// The default for real languages: generic printing with the words "true", "false" and "void". A
// language whose values look different overrides it.
void vesk::language_defn::val_print(type *t, int embedded_offset, CORE_ADDR address, ui_file &stream, int recurse,
                                    value &original, const value_print_options &options) const {
  static constexpr generic_val_print_decorations c_decorations{"", " + ", " * I", "true", "false", "void"};
  generic_val_print(t, embedded_offset, address, stream, recurse, original, options, c_decorations);
}
