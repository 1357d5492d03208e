#include "pelk/options/help_listing.h"

#include "libquarn/ascii.h"
#include "libquarn/split_list.h"
#include "pelk/diagnostics/input_locations.h"

#include <utility>

namespace pelk {
namespace {

constexpr int left_column = 27, default_columns = 80;
constexpr std::string_view undocumented_msg = "This switch lacks documentation";

struct flag_text {
  option_flags flag;
  std::string_view text;
};

// Of the headings whose flags are asked for, the first is used.
constexpr flag_text class_headings[] = {{CLF_COMMON, "The following options are language-independent"},
                                        {CLF_TARGET, "The following options are target specific"},
                                        {CLF_OPTIMIZATION, "The following options control optimizations"},
                                        {CLF_WARNING, "The following options control compiler warning messages"},
                                        {CLF_PARAMS, "The --param option recognizes the following as parameters"}};
constexpr flag_text property_headings[] = {{CLF_UNDOCUMENTED, "The following options are not documented"},
                                           {CLF_SEPARATE, "The following options take separate arguments"},
                                           {CLF_JOINED, "The following options take joined arguments"}};

constexpr flag_text class_names[] = {{CLF_OPTIMIZATION, "optimizers"}, {CLF_TARGET, "target"},
                                     {CLF_WARNING, "warnings"},        {CLF_UNDOCUMENTED, "undocumented"},
                                     {CLF_PARAMS, "params"},           {CLF_JOINED, "joined"},
                                     {CLF_SEPARATE, "separate"},       {CLF_COMMON, "common"}};

std::string heading_of(help_selection selection, diagnostic_context &diagnostics) {
  for (const auto &[flag, text] : class_headings)
    if (selection.include.any(flag)) return std::string(text);
  for (size_t language = lang_names.size(); language-- > 0;)
    if (selection.include.any(language_flag(language)))
      return format("The following options are %s the language %s",
                    selection.exclude.any(CLF_LANG_ALL) ? "specific to just" : "supported by", lang_names[language]);
  if (selection.any)
    return format("The following options are language-%s", selection.any.any(CLF_LANG_ALL) ? "related" : "independent");
  for (const auto &[flag, text] : property_headings)
    if (selection.include.any(flag)) return std::string(text);
  diagnostics.internal_error("unrecognized include_flags 0x%x passed to print_specific_help", selection.include.bits());
}

bool is_selected(option_flags flags, help_selection selection) {
  const bool drivers_own = flags.any(CLF_DRIVER) && flags.none(CLF_LANG_ALL | CLF_COMMON | CLF_TARGET);
  return ((selection.include && flags.all(selection.include)) || flags.any(selection.any)) &&
         flags.none(selection.exclude) && !drivers_own;
}

/// The description to show; nothing for an entry that lacks one when such are not wanted.
std::optional<std::string_view> description(std::string_view help, help_selection selection) {
  if (!help.empty()) return help;
  return selection.exclude.any(CLF_UNDOCUMENTED) ? std::nullopt : std::optional(undocumented_msg);
}

std::string current_value(option_processor &processor, opt_code code) {
  const cl_option &option = cl_options[code];
  pelk_options &opts = processor.opts;
  if (!option.has_variable() || option.var_type == CLVC_DEFER) return {};
  // An option whose variable is no flag counts as enabled.
  if (option.flags.none(CLF_JOINED)) return opts.option_enabled(code).value_or(true) ? "[enabled]" : "[disabled]";
  if (option.var_type == CLVC_STRING) return opts.text_of(code).value_or("");
  if (!option.var_enum) return format("%#x", opts.number_of(code));
  return std::string(
      option.var_enum->enum_value_to_arg(opts.number_of(code), processor.decoder.lang_mask).value_or("[default]"));
}

void print_option(option_processor &processor, opt_code code, std::string_view help) {
  constexpr size_t long_item = 29, longest_value_text = 127;
  const size_t tab = help.find('\t');
  const std::string_view item = tab == std::string_view::npos ? cl_options[code].opt_text : help.substr(0, tab);
  const std::string value = (item.size() < long_item ? "\t\t" : "\t") + current_value(processor, code);
  wrap_help(processor.opts.x_quiet_flag ? help.substr(tab + 1) : std::string_view(value).substr(0, longest_value_text),
            item, processor.opts.x_help_columns);
}

void print_none_found(option_flags include) {
  if (include.none(CLF_LANG_ALL)) standard_output().write(" No options with the desired characteristics were found\n");
  for (size_t language = 0; language < lang_names.size(); ++language)
    if (include.any(language_flag(language)))
      standard_output().print(" None found.  Use --help=%s to show *all* the options supported by the %s front-end\n",
                              lang_names[language], lang_names[language]);
}

void print_options(option_processor &processor, help_selection selection) {
  pelk_options &opts = processor.opts;
  bool found = false, displayed = false;
  std::vector<const cl_enum *> enumerations;
  for (auto code = opt_code{}; code < N_OPTS; code = static_cast<opt_code>(code + 1)) {
    const cl_option &option = cl_options[code];
    if (!processor.decoder.knows(code) || !is_selected(option.flags, selection)) continue;
    found = true;
    const std::optional<std::string_view> help = description(option.help, selection);
    if (!opts.x_help_printed.insert(code).second || !help) continue;
    print_option(processor, code, *help);
    displayed = true;
    if (option.var_enum && opts.x_help_enum_printed.insert(option.var_enum).second)
      enumerations.push_back(option.var_enum);
  }

  if (!found)
    print_none_found(selection.include);
  else if (!displayed)
    standard_output().write(" All options with the desired characteristics have already been displayed\n");
  standard_output().put('\n');
  for (const cl_enum *enumeration : enumerations)
    if (!enumeration->help.empty()) print_enumeration_help(*enumeration, opts.x_help_columns);
}

void print_parameters(option_processor &processor, help_selection selection) {
  for (const param_info &param : processor.parameters.compiler_params())
    if (const std::optional<std::string_view> help = description(param.help, selection))
      wrap_help(*help, param.option, processor.opts.x_help_columns);
  standard_output().put('\n');
}

/// The flag that one word of "--help=" abbreviates.
option_flags find_help_class(std::string_view word, diagnostic_context &diagnostics, source_location location) {
  const auto abbreviated = [&](std::string_view name) {
    return !word.empty() && ascii::equal_ignoring_case(word, name.substr(0, word.size()));
  };
  const auto *found_class = std::ranges::find_if(class_names, abbreviated, &flag_text::text);
  const auto language = std::ranges::find_if(lang_names, abbreviated);
  const bool is_class = found_class != std::end(class_names), is_language = language != lang_names.end();

  if (is_language && (!is_class || ascii::equal_ignoring_case(word, "c")))
    return language_flag(language - lang_names.begin());
  if (is_class && !is_language) return found_class->flag;
  if (is_class)
    diagnostics.warning_at(location, 0, "--help argument %qs is ambiguous, please be more specific", word);
  else
    diagnostics.warning_at(location, 0, "unrecognized argument to --help= option: %qs", word);
  return {};
}

/// How much of `help` goes on a line that has `room` for it; a first word that does not fit is not split.
size_t line_length(std::string_view help, size_t room) {
  if (help.size() <= room) return help.size();
  std::optional<size_t> length;
  for (size_t at = 0; at < help.size() && !(length && at >= room); ++at) {
    const bool joins_words = (help[at] == '-' || help[at] == '/') && at > 0 && ascii::is_alpha(help[at - 1]) &&
                             !help.substr(at + 1).starts_with(' ');
    if (help[at] == ' ') length = at;
    if (joins_words) length = at + 1;
  }
  return length.value_or(help.size());
}

} // namespace

void wrap_help(std::string_view help, std::string_view item, int columns) {
  constexpr int margins = 3;
  do {
    const int64_t room = columns - margins - std::max<int64_t>(left_column, std::ssize(item));
    const size_t length = line_length(help, std::max<int64_t>(room, 0));
    standard_output().print("  %-*s %s\n", left_column, item, help.substr(0, length));
    help.remove_prefix(std::min(help.find_first_not_of(' ', length), help.size()));
    item = {};
  } while (!help.empty());
}

void print_enumeration_help(const cl_enum &enumeration, int columns) {
  constexpr std::string_view indent = "    ";
  standard_output().print("  %s\n", enumeration.help);
  std::string line;
  for (const cl_enum_arg &value : enumeration.values) {
    if (!line.empty() && std::ssize(line) + 1 + std::ssize(value.arg) > columns)
      standard_output().print("%s\n", std::exchange(line, {}));
    format_to(line, "%s%s", line.empty() ? indent : " ", value.arg);
  }
  standard_output().print("%s\n\n", line);
}

void print_specific_help(option_processor &processor, help_selection selection) {
  if (processor.opts.x_help_columns == 0)
    processor.opts.x_help_columns = columns_from_environment().value_or(default_columns);
  standard_output().print("%s:\n", heading_of(selection, processor.diagnostics));
  if (selection.include == CLF_PARAMS)
    print_parameters(processor, selection);
  else
    print_options(processor, selection);
}

void print_general_help(option_processor &processor) {
  const bool everything = processor.opts.x_verbose_flag || processor.opts.x_extra_warnings;
  const option_flags hidden = everything ? option_flags{} : CLF_UNDOCUMENTED;
  for (size_t index = 0; index < lang_names.size(); ++index) {
    const option_flags language = language_flag(index);
    print_specific_help(processor, {.include = language, .exclude = CLF_LANG_ALL.without(language) | hidden});
  }
  print_specific_help(processor, {.exclude = hidden, .any = CLF_LANG_ALL});
  for (const option_flags option_class : {CLF_PARAMS, CLF_WARNING, CLF_OPTIMIZATION, CLF_TARGET, CLF_COMMON})
    print_specific_help(processor, {.include = option_class, .exclude = hidden});
}

void print_help_on_classes(option_processor &processor, std::string_view classes, source_location location) {
  help_selection selection;
  for (const std::string_view word : split_nonempty(classes, ",")) {
    const bool excluded = word.starts_with('^');
    (excluded ? selection.exclude : selection.include) |=
        find_help_class(word.substr(excluded ? 1 : 0), processor.diagnostics, location);
  }
  if (selection.include) print_specific_help(processor, selection);
}

} // namespace pelk
