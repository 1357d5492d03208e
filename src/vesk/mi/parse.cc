/*
 * Splits one machine-interface line in a single pass from left to right. A cursor into a private
 * copy of the line moves past the token, the command name and the global options, and each step
 * starts where the last one stopped. The name is looked up before the arguments are touched,
 * because the table row decides whether they are split into `argv`, kept as raw text in `args`, or
 * both. Commands later read their own options from that `argv` through `getopt_1`, keeping the
 * position in an index they own. Malformed input leaves by exception, so callers get either a
 * complete `mi_parse` or an error.
 */
#include "vesk/mi/parse.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"

#include "libquarn/ascii.h"

#include <climits>
#include <sys/resource.h>
#include <time.h>

namespace vesk {
namespace {

bool is_blank(char c) { return ascii::is_space(c); }

const char *skip_blanks(const char *text) {
  while (is_blank(*text)) ++text;
  return text;
}

/// The decimal number at `text`, moving past its digits; an empty run is 0, as the protocol has always read it.
/// Nothing when it does not fit an int.
std::optional<int> read_decimal(const char *&text) {
  // The wider type lets the limit be checked after each digit, before another multiplication can
  // overflow. "2147483647" is accepted and "2147483648" gives nothing; the sign is applied last,
  // so the lowest number accepted is -2147483647.
  long long value = 0;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  while (ascii::is_digit(*text)) {
    value = value * 10 + (*text++ - '0');
    if (value > INT_MAX) return std::nullopt;
  }
  return int(negative ? -value : value);
}

/// Splits the arguments of `parse` from `text` on.
void parse_argv(mi_parse &parse, const char *text) {
  const char *const start = text;
  // The error quotes the arguments from their beginning, not from the place where the scan
  // stopped.
  auto malformed = [&] { error("Problem parsing arguments: %s %s", parse.command, start); };
  for (;;) {
    text = skip_blanks(text);
    if (*text == '\0') return;
    std::string argument;
    // A quote opens a C string only at the start of an argument; inside a bare word it is an
    // ordinary character. `"a b" c` gives the two arguments `a b` and `c`.
    if (*text == '"') {
      ++text;
      while (*text != '"') {
        if (*text == '\0') malformed();
        if (*text == '\\') {
          ++text;
          const int c = mi_parse_escape(text);
          // Refuses an escaped NUL, the end of the text, an escaped newline (-2), escaped bytes
          // that come back negative, and octal values that do not fit a byte, such as \777 (511).
          if (c <= 0 || c > 0xff) malformed();
          argument += char(c);
        } else {
          argument += *text++;
        }
      }
      ++text;
      // The closing quote must end the argument: `"a"b` is malformed, not `ab`.
      if (*text != '\0' && !is_blank(*text)) malformed();
    } else {
      while (*text != '\0' && !is_blank(*text)) argument += *text++;
    }
    // A quoted empty string arrives here too, so `""` counts as an argument while a run of blanks
    // does not.
    parse.argv.push_back(std::move(argument));
  }
}

/// The global option at `text`, if one is there, moving past it.
bool parse_global_option(mi_parse &parse, const char *&text) {
  // The options are compared with their trailing space, which keeps "--thread " from matching
  // "--thread-group i1". The same length, space included, is then added to `text`.
  auto starts = [&](std::string_view option) { return std::string_view(text).starts_with(option); };
  const char *option = nullptr;
  if (starts("--thread-group ")) {
    option = "--thread-group";
    // The field's initial -1 stands for "not given yet", here and for the thread and the frame.
    if (parse.thread_group != -1) error("Duplicate '--thread-group' option");
    text += 15;
    if (*text != 'i') error("Invalid thread group id");
    ++text;
    const std::optional<int> number = read_decimal(text);
    if (!number) error("Invalid value for the '%s' option", option);
    parse.thread_group = *number;
  } else if (starts("--thread ")) {
    option = "--thread";
    if (parse.thread != -1) error("Duplicate '--thread' option");
    text += 9;
    const std::optional<int> number = read_decimal(text);
    if (!number) error("Invalid value for the '%s' option", option);
    parse.thread = *number;
  } else if (starts("--frame ")) {
    option = "--frame";
    if (parse.frame != -1) error("Duplicate '--frame' option");
    text += 8;
    const std::optional<int> number = read_decimal(text);
    if (!number) error("Invalid value for the '%s' option", option);
    parse.frame = *number;
  } else if (starts("--language ")) {
    option = "--language";
    text = skip_blanks(text + 11);
    const char *end = text;
    while (*end != '\0' && !is_blank(*end)) ++end;
    const std::string word(text, end);
    text = end;
    parse.language = language_enum(word);
    // `language_unknown` also means that no option was given, so it must not be stored as an
    // answer.
    if (parse.language == language_unknown || parse.language == language_auto)
      error("Invalid --language argument: %s", word);
  } else {
    return false;
  }
  // The number readers stop at the first character that is not a digit, so "--thread 3x" reads 3
  // and fails here on the "x".
  if (*text != '\0' && !is_blank(*text)) error("Invalid value for the '%s' option", option);
  return true;
}

// Names must match exactly. Since one dash is cut off, a table entry for "--recurse" is written
// "-recurse". A match moves `oind` by one, or by two with a value; at the end of the options
// `oind` is left on the first remaining argument, past a "--" if there was one.
int getopt_1(std::string_view prefix, const mi_arguments &argv, std::span<const mi_opt> opts, int &oind,
             const char *&oarg, bool error_on_unknown) {
  const int argc = int(argv.size());
  if (oind < 0 || oind > argc) internal_error(__FILE__, __LINE__, "mi_getopt_long: oind out of bounds");
  if (oind == argc) return -1;
  const std::string &arg = argv[oind];
  if (arg.empty() || arg[0] != '-') {
    oarg = nullptr;
    return -1;
  }
  if (arg == "--") {
    ++oind;
    oarg = nullptr;
    return -1;
  }
  const std::string_view name = std::string_view(arg).substr(1);
  for (const mi_opt &opt : opts) {
    if (name != opt.name) continue;
    if (opt.arg_p) {
      if (oind + 1 >= argc) error("%s: Option %s requires an argument", prefix, arg);
      // Points into the string held by `argv`, so the value lasts no longer than `argv` does. It
      // is taken as it stands, even when it begins with "-".
      oarg = argv[oind + 1].c_str();
      oind += 2;
    } else {
      oarg = nullptr;
      ++oind;
    }
    return opt.index;
  }
  if (error_on_unknown) error("%s: Unknown option ``%s''", prefix, name);
  // `oind` has not moved, so the caller finds the unknown word as its next plain argument.
  return -1;
}

} // namespace

mi_timestamp timestamp_now() {
  mi_timestamp stamp;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds are cut to microseconds, the unit of the two CPU times. This clock follows changes
  // of the system time, so a difference of two stamps may be negative.
  stamp.wallclock = std::chrono::seconds(now.tv_sec) + std::chrono::microseconds(now.tv_nsec / 1000);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  stamp.utime = std::chrono::seconds(usage.ru_utime.tv_sec) + std::chrono::microseconds(usage.ru_utime.tv_usec);
  stamp.stime = std::chrono::seconds(usage.ru_stime.tv_sec) + std::chrono::microseconds(usage.ru_stime.tv_usec);
  return stamp;
}

int mi_parse_escape(const char *&text) {
  if (ascii::is_octal_digit(*text)) return int(ascii::read_octal_escape(text, 3));
  const char c = *text;
  switch (c) {
  // The terminator is not passed, so a caller's scan cannot run beyond the end of the text.
  case '\0': return 0;
  case '\n': ++text; return -2;
  case 'a': ++text; return 7;
  case 'b': ++text; return 8;
  case 'f': ++text; return 12;
  case 'n': ++text; return 10;
  case 'r': ++text; return 13;
  case 't': ++text; return 9;
  case 'v': ++text; return 11;
  // Any other character stands for itself, which covers the quote and the backslash.
  default: ++text; return static_cast<signed char>(c);
  }
}

mi_parse::mi_parse(std::string_view line_view, std::string &token_out) {
  // A `string_view` need not end in a NUL, and every scan below stops at one.
  const std::string line(line_view);
  const char *text = skip_blanks(line.c_str());
  const char *token_start = text;
  while (ascii::is_digit(*text)) ++text;
  token.assign(token_start, text);
  // Handed out separately because a constructor that throws leaves the caller no object to read
  // the token from.
  token_out = token;

  // "12-thread-info 3" gives token "12" and command "thread-info"; "12 info frame" gives the same
  // token and the console line "info frame", with `cmd` left null.
  if (*text != '-') {
    op = CLI_COMMAND;
    command = skip_blanks(text);
    return;
  }
  ++text;
  const char *name_end = text;
  while (*name_end != '\0' && !is_blank(*name_end)) ++name_end;
  command.assign(text, name_end);
  cmd = mi_lookup(command);
  if (cmd == nullptr) throw_error(UNDEFINED_COMMAND_ERROR, "Undefined MI command: %s", command);
  text = name_end;

  for (;;) {
    text = skip_blanks(text);
    // The space, or the exact match below, keeps "--all-values" from being taken for this option.
    if (std::string_view(text).starts_with("--all ")) {
      all = true;
      text += 6;
    }
    if (std::string_view(text) == "--all") {
      all = true;
      text += 5;
    }
    // The first word that is no global option ends them, so they must come before the command's
    // own.
    if (!parse_global_option(*this, text)) break;
  }

  if (cmd->argv_func != nullptr) parse_argv(*this, text);
  // `parse_argv` moved its own copy of the pointer, so `args` still begins right after the global
  // options.
  if (!cmd->cli.cmd.empty()) args = text;
  op = MI_COMMAND;
}

int mi_getopt(std::string_view prefix, const mi_arguments &argv, std::span<const mi_opt> opts, int &oind,
              const char *&oarg) {
  return getopt_1(prefix, argv, opts, oind, oarg, true);
}

int mi_getopt_allow_unknown(std::string_view prefix, const mi_arguments &argv, std::span<const mi_opt> opts, int &oind,
                            const char *&oarg) {
  return getopt_1(prefix, argv, opts, oind, oarg, false);
}

bool mi_valid_noargs(std::string_view prefix, const mi_arguments &argv) {
  int oind = 0;
  const char *oarg = nullptr;
  // With an empty option table nothing can match: the call yields -1 or throws. A first argument
  // without a dash ends the search and gives true.
  return mi_getopt(prefix, argv, {}, oind, oarg) == -1;
}

print_values mi_parse_print_values(std::string_view name) {
  if (name == "0" || name == "--no-values") return PRINT_NO_VALUES;
  if (name == "1" || name == "--all-values") return PRINT_ALL_VALUES;
  if (name == "2" || name == "--simple-values") return PRINT_SIMPLE_VALUES;
  error("Unknown value for PRINT_VALUES: must be: 0 or \"%s\", 1 or \"%s\", 2 or \"%s\"", "--no-values", "--all-values",
        "--simple-values");
}

} // namespace vesk
