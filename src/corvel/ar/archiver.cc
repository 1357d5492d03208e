#include "corvel/ar/archiver.h"

#include "corvel/ar/archive_editor.h"
#include "corvel/ar/mri_script.h"
#include "corvel/common/messages.h"
#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"

namespace corvel {
namespace {

using enum archive_operation;

constexpr std::string_view usage_text =
    R"([emulation options] [-]{dmpqrstx}[abcDfilMNoPsSTuvV] [--plugin <name>] [member-name] [count] archive-file file...
       %s -M [<mri-script]
 commands:
  d            - delete file(s) from the archive
  m[ab]        - move file(s) in the archive
  p            - print file(s) found in the archive
  q[f]         - quick append file(s) to the archive
  r[ab][f][u]  - replace existing or insert new file(s) into the archive
  s            - act as ranlib
  t            - display contents of archive
  x[o]         - extract file(s) from the archive
 command specific modifiers:
  [a]          - put file(s) after [member-name]
  [b]          - put file(s) before [member-name] (same as [i])
  [D]          - use zero for timestamps and uids/gids (default)
  [U]          - use actual timestamps and uids/gids
  [N]          - use instance [count] of name
  [f]          - truncate inserted file names
  [P]          - use full path names when matching
  [o]          - preserve original dates
  [u]          - only replace files that are newer than current archive contents
 generic modifiers:
  [c]          - do not warn if the library had to be created
  [s]          - create an archive index (cf. ranlib)
  [S]          - do not build a symbol table
  [T]          - make a thin archive
  [v]          - be verbose
  [V]          - display the version number
  @<file>      - read options from <file>
  --target=ORXNAME - specify the target object format as ORXNAME
 optional:
  --plugin <p> - load the specified plugin
 emulation options: )"
    "\n  No emulation specific options\n";

constexpr std::string_view key_letters = "hdmpqrtxlcoVsSuvabiMNfPTDU";

/// An option is known by its letter; these two have none.
constexpr char plugin_option = 1, target_option = 2;

constexpr std::pair<char, archive_operation> operation_letters[] = {
    {'d', del},     {'m', move},        {'p', print_files}, {'q', quick_append},
    {'r', replace}, {'t', print_table}, {'x', extract}};

std::vector<option_row<char>> option_table() {
  std::vector<option_row<char>> rows = {{'h', no_letter, "help"},
                                        {'V', no_letter, "version"},
                                        {plugin_option, no_letter, "plugin", option_argument::required},
                                        {target_option, no_letter, "target", option_argument::required}};
  for (const char letter : key_letters) rows.push_back({letter, letter});
  return rows;
}

/// Turns a first argument such as "rcs" into "-r", "-c", "-s".
void split_key(argument_vector &arguments) {
  if (arguments[1].starts_with('-')) return;
  argument_vector options;
  for (const char letter : arguments[1]) options.push_back({'-', letter});
  arguments.insert(arguments.erase(arguments.begin() + 1), options.begin(), options.end());
}

} // namespace

int archiver::execute() {
  library.settings.program_path = arguments[0];
  if (arguments.size() < 2) usage(1);
  const std::vector<std::string_view> all_operands = decode_options();
  if (show_help_) usage(0);
  if (show_version_) print_version("ar");
  if (settings_.mri_mode) return run_mri_script(library, settings_);

  std::span<const std::string_view> operands = all_operands;
  const auto take_operand = [&] {
    if (operands.empty()) usage(1);
    return std::exchange(operands, operands.subspan(1))[0];
  };
  if (settings_.write_armap == true && (settings_.operation == none || settings_.operation == print_table))
    return ranlib_only(library, take_operand(), settings_);

  check_modifiers();
  if (settings_.postype != member_position::pos_default) settings_.posname = take_operand();
  if (settings_.counted_name_mode) {
    const int64_t count = scan_signed(take_operand(), 10).value;
    if (count < 1) fatal("Value for `N' must be positive.");
    settings_.counted_name_counter = count;
  }
  archive_editor editor(library, take_operand(), settings_);
  return editor.apply(operands);
}

std::vector<std::string_view> archiver::decode_options() {
  split_key(arguments);
  option_parser parser(arguments, option_table());
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) usage(1);
    if (option->id == plugin_option)
      library.settings.plugin = option->text();
    else if (option->id == target_option)
      settings_.target = option->text();
    else
      apply_letter(option->id);
  }
  return parser.operands();
}

void archiver::apply_letter(char letter) {
  for (const auto &[key, operation] : operation_letters) {
    if (key != letter) continue;
    if (settings_.operation != none) fatal("two different operation options specified");
    settings_.operation = operation;
  }
  switch (letter) {
  case 'a': settings_.postype = member_position::pos_after; break;
  case 'b':
  case 'i': settings_.postype = member_position::pos_before; break;
  case 'c': settings_.silent_create = true; break;
  case 'D': settings_.deterministic = true; break;
  case 'U': settings_.deterministic = false; break;
  case 'f': settings_.ar_truncate = true; break;
  case 'h': show_help_ = true; break;
  case 'M': settings_.mri_mode = true; break;
  case 'N': settings_.counted_name_mode = true; break;
  case 'o': settings_.preserve_dates = true; break;
  case 'P': settings_.full_pathname = true; break;
  case 's': settings_.write_armap = true; break;
  case 'S': settings_.write_armap = false; break;
  case 'T': settings_.make_thin_archive = true; break;
  case 'u': settings_.newer_only = true; break;
  case 'v': settings_.verbose = true; break;
  case 'V': show_version_ = true; break;
  default: break;
  }
}

void archiver::check_modifiers() {
  if (settings_.operation == none) fatal("no operation specified");
  if (settings_.operation == quick_append && settings_.write_armap.has_value()) settings_.operation = replace;
  if (settings_.newer_only) {
    if (settings_.operation != replace) fatal("`u' is only meaningful with the `r' option.");
    if (settings_.deterministic == true) fatal("`u' is not meaningful with the `D' option.");
    if (!settings_.deterministic.has_value()) non_fatal("`u' modifier ignored since `D' is the default (see `U')");
  }
  if (settings_.counted_name_mode && settings_.operation != del && settings_.operation != extract)
    fatal("`N' is only meaningful with the `x' and `d' options.");
}

void archiver::usage(int status) const { exit_with_usage(format(usage_text, program_name()), status); }

} // namespace corvel
