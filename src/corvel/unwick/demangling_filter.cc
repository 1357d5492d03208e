#include "corvel/unwick/demangling_filter.h"

#include "corvel/common/line_reader.h"
#include "corvel/common/messages.h"
#include "libquarn/ascii.h"
#include "libquarn/option_parser.h"
#include "libquarn/output_stream.h"
#include "libquarn/product.h"

#include <algorithm>

namespace corvel {
namespace {

/// A longer run of symbol characters is cut here.
constexpr size_t longest_word = 32766;

enum class option_id { strip_underscore, keep_underscore, no_params, no_verbose, types, format, help, version };

constexpr option_row<option_id> option_table[] = {
    {option_id::strip_underscore, '_', "strip-underscore"},
    {option_id::format, 's', "format", option_argument::required},
    {option_id::help, 'h', "help"},
    {option_id::no_params, 'p', "no-params"},
    {option_id::keep_underscore, 'n', "no-strip-underscores"},
    {option_id::no_verbose, 'i', "no-verbose"},
    {option_id::types, 't', "types"},
    {option_id::version, 'v', "version"},
};

[[noreturn]] void usage(int status) {
  std::string styles;
  for (const demangler_engine &engine : libquarn_demanglers)
    styles.append(styles.empty() ? "" : ",").append(engine.demangling_style_name);

  output_stream &out = status == 0 ? standard_output() : standard_error();
  out.print(R"(Usage: %s [options] [mangled names]
Options are:
  [-_|--strip-underscore]     Ignore first leading underscore
  [-n|--no-strip-underscore]  Do not ignore a leading underscore (default)
  [-p|--no-params]            Leave out the parameters of functions
  [-i|--no-verbose]           Leave out implementation details
  [-t|--types]                Demangle the encodings of types as well
  [-s|--format {%s}]
  [@<file>]                   Read extra options from <file>
  [-h|--help]                 Print this help
  [-v|--version]              Print the version
Demangled names are displayed to stdout.
If a name cannot be demangled it is just echoed to stdout.
If no names are provided on the command line, stdin is read.
)",
            program_name(), styles);
  if (status == 0) out.print("Report bugs to %s.\n", product::bug_address);
  xexit(status);
}

bool is_symbol_character(char c, demangling_styles style) {
  if (ascii::is_idnum(c) || c == '$' || c == '.') return true;
  // The names of template specialisations in this scheme contain source text.
  return style == hp_demangling && std::string_view("<>#,*&[]:(){}").find(c) != std::string_view::npos;
}

} // namespace

int demangling_filter::execute() {
  const std::vector<std::string_view> names = decode_options();
  for (const std::string_view name : names) {
    demangle_it(name);
    standard_output().put('\n');
  }
  if (names.empty())
    for (line_reader input; const auto line = input.next();) filter_line(*line);
  return 0;
}

std::vector<std::string_view> demangling_filter::decode_options() {
  option_parser parser(arguments, option_table);
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) usage(1);
    switch (option->id) {
    case option_id::strip_underscore: strip_underscore_ = true; break;
    case option_id::keep_underscore: strip_underscore_ = false; break;
    case option_id::no_params: flags_.clear(DEMANGLE_OPT_PARAMS); break;
    case option_id::no_verbose: flags_.clear(DEMANGLE_OPT_VERBOSE); break;
    case option_id::types: flags_.set(DEMANGLE_OPT_TYPES); break;
    case option_id::format:
      if (cplus_demangle_set_style(style_, cplus_demangle_name_to_style(option->text())) == unknown_demangling)
        fatal("unknown demangling style `%s'", option->text());
      break;
    case option_id::help: usage(0);
    case option_id::version: print_version("unwick");
    }
  }
  return parser.operands();
}

void demangling_filter::filter_line(std::string_view line) const {
  while (!line.empty()) {
    const std::string_view room = line.substr(0, longest_word);
    const std::string_view word(room.begin(),
                                std::ranges::find_if_not(room, [&](char c) { return is_symbol_character(c, style_); }));
    if (!word.empty()) demangle_it(word);
    line.remove_prefix(word.size());
    if (line.empty()) return;
    standard_output().put(line.front());
    line.remove_prefix(1);
  }
}

void demangling_filter::demangle_it(std::string_view name) const {
  // Assembly sources put '.' or '$' before a symbol to tell it from a register.
  std::string_view mangled = name;
  if (mangled.starts_with('.') || mangled.starts_with('$')) mangled.remove_prefix(1);
  if (strip_underscore_ && mangled.starts_with('_')) mangled.remove_prefix(1);

  // Without demangling nothing may be dropped either.
  const auto text = style_ == no_demangling ? std::nullopt : cplus_demangle(mangled, flags_, style_);
  if (text && name.starts_with('.')) standard_output().put('.');
  standard_output().write(text ? *text : name);
}

} // namespace corvel
