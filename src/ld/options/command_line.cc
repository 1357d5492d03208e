#include "ld/options/command_line.h"

#include "ld/linker.h"
#include "ld/options/option_effects.h"
#include "libquarn/ascii.h"

namespace ld {
namespace {

/// Spells out two forms that the decoder would get wrong.
void rewrite_arguments(argument_vector &arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string &argument = arguments[i];
    const bool size_follows = i + 1 < arguments.size() && ascii::is_digit(arguments[i + 1][0]);
    if (argument == "-G" && !size_follows) argument = "--shared";
    // A library's name must not be taken for the rest of a long option.
    if (argument.size() > 2 && argument.starts_with("-l")) argument.replace(0, 2, "--library=");
  }
}

/// Decodes options that may have one dash or two, and falls back on those that must have two, since with one they
/// mean -o and a file name.
class option_decoder {
public:
  option_decoder(const argument_vector &arguments, const option_tables &tables)
      : any_dashes_(arguments, tables.any_dashes, syntax(true)),
        two_dashes_(arguments, tables.two_dashes, syntax(false)) {}

  std::optional<parsed_option<int>> next() {
    start_ = any_dashes_.index();
    auto option = any_dashes_.next();
    if (option && option->kind == option_kind::invalid) {
      two_dashes_.seek(start_);
      option = two_dashes_.next();
      any_dashes_.seek(two_dashes_.index());
    }
    return option;
  }

  /// The argument in which the last option began.
  size_t start() const { return start_; }
  /// Whether that argument has more letters to decode.
  bool within_argument() const { return any_dashes_.index() == start_; }
  option_scanner &scanner() { return any_dashes_; }

private:
  static option_syntax syntax(bool long_only) {
    return {.long_only = long_only, .order = operand_order::in_order, .report_errors = false};
  }

  option_parser<int> any_dashes_;
  option_parser<int> two_dashes_;
  size_t start_ = 0;
};

option_tables make_option_tables(const ld_emulation &emulation) {
  option_tables tables;
  for (const ld_option &row : ld_options()) {
    const bool restricted = row.control == EXACTLY_TWO_DASHES;
    tables.any_dashes.push_back({row.code, row.shortopt, restricted ? "" : row.name, row.has_arg});
    if (restricted) tables.two_dashes.push_back({row.code, no_letter, row.name, row.has_arg});
  }
  emulation.add_options(tables);
  return tables;
}

/// Compiler drivers for other processors pass these, and do not mean an emulation.
bool is_processor_option(std::string_view argument) {
  constexpr std::string_view options[] = {"-mips1",    "-mips2",    "-mips3",  "-mips4",    "-mips5",    "-mips32",
                                          "-mips32r2", "-mips32r6", "-mips64", "-mips64r2", "-mips64r6", "-m486"};
  return std::ranges::count(options, argument) != 0;
}

} // namespace

void check_sysroot(linker &link) {
  constexpr std::string_view option = "--sysroot=";
  const auto arguments = std::span(link.arguments).subspan(1);
  const auto found = std::ranges::find_if(arguments, [&](const std::string &each) { return each.starts_with(option); });
  if (found != arguments.end() && *found != option)
    link.report.fatal("%P%F: this linker was not configured to use sysroots\n");
}

std::string requested_emulation(linker &link) {
  const char *from_environment = std::getenv("LDEMULATION");
  std::string name(from_environment ? from_environment : default_emulation);
  const argument_vector &arguments = link.arguments;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "-m") {
      if (++i == arguments.size()) link.report.fatal("%P%F: missing argument to -m\n");
      name = arguments[i];
    } else if (arguments[i].starts_with("-m") && !is_processor_option(arguments[i])) {
      name = arguments[i].substr(2);
    }
  }
  return name;
}

void parse_args(linker &link) {
  rewrite_arguments(link.arguments);
  option_decoder decoder(link.arguments, make_option_tables(*link.emulation));
  option_effects effects(link);
  for (;;) {
    if (!decoder.within_argument() && link.emulation->parse_args(decoder.scanner())) continue;
    const auto option = decoder.next();
    if (!option) break;
    if (option->kind == option_kind::operand) {
      link.tree.lang_add_input_file(option->text(), input_file_kind::file);
      continue;
    }
    const bool valid = option->kind == option_kind::option;
    if (!valid) link.report.einfo("%P: unrecognized option '%s'\n", link.arguments[decoder.start()]);
    // "-rpath,DIR" is no long option, and must not pass for -r followed by more letters.
    if (valid && option->id == OPTION_RELOCATABLE && decoder.within_argument())
      link.report.fatal("%P%F: bad -rpath option\n");
    if (!valid || !(link.emulation->handle_option(option->id, option->argument) ||
                    effects.apply(static_cast<option_code>(option->id), option->argument)))
      link.report.fatal("%P%F: use the --help option for usage information\n");
  }
  for (const std::string_view file : decoder.scanner().operands())
    link.tree.lang_add_input_file(file, input_file_kind::file);
  effects.finish();
}

} // namespace ld
