/*
 * Turns the command line into settings, most of them in `as.options`. `all_options` joins the
 * generic table and the encoder's into one list whose positions serve as ids; `parse_args` gives
 * it to the parser and passes each option found to `apply_option`, which calls the row's handler
 * or the encoder. Options take effect as they are met, so a later one can override or add to an
 * earlier one, and some handlers print and exit at once.
 */
#include "sorna/options.h"

#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "sorna/assembly.h"
#include "sorna/sparc/encoder.h"
#include "sorna/usage.h"

#include <climits>

namespace sorna {
namespace {

/// An option as it was found: the whole word of the command line, and the option's argument.
struct given_option {
  std::string_view word;
  std::optional<std::string_view> argument;

  std::string_view text() const { return argument.value_or(""); }
  // Out-of-range numbers are clamped, not wrapped: 99999999999 gives `INT_MAX`.
  int number() const { return static_cast<int>(std::clamp<int64_t>(scan_signed(text(), 10).value, INT_MIN, INT_MAX)); }
};

struct generic_option {
  char letter;
  std::string_view name;
  option_argument argument;
  void (*apply)(assembly &as, const given_option &given);
};

// Member and value are template arguments, so each pair yields a function of its own for the table
// to point at.
template <auto Member, auto Value> void set(assembly &as, const given_option &) { as.options.*Member = Value; }

template <auto Member> void set_number(assembly &as, const given_option &given) { as.options.*Member = given.number(); }

template <void (*Show)(const assembly &)> void show_and_exit(assembly &as, const given_option &) {
  Show(as);
  // Options before this one have been applied by now; the rest of the command line is not looked
  // at.
  xexit(0);
}

void ignore(assembly &, const given_option &) {}

void show_target_usage(const assembly &as) { as.sparc->md_show_usage(standard_output()); }

// Letters add to what earlier listing options have set. For example, `hl=x.lst` sets the file to
// `x.lst` and then bits 3 and 0, which together are 9.
void choose_listing(assembly &as, std::string_view letters) {
  // In the order of their bits.
  constexpr std::string_view sub_options = "lsnhdcmg";
  assembler_options &options = as.options;
  if (const size_t equals = letters.find('='); equals != std::string_view::npos) {
    options.listing_filename = letters.substr(equals + 1);
    letters = letters.substr(0, equals);
  }
  for (const char letter : letters) {
    const size_t bit = sub_options.find(letter);
    // Relies on `as_fatal` not returning, since the shift by `npos` below would be undefined.
    if (bit == std::string_view::npos) as_fatal(as, "invalid listing option `%c'", letter);
    options.listing.set(listing_flags(1u << bit));
  }
  // Applies to `-a` or `-a=file` alone; letters from an earlier listing option suppress this
  // default.
  if (!options.listing) options.listing = list_assembly | list_high_level | list_symbols;
}

/// For a word that was taken for a long option, but is "-a" and its sub-options.
void choose_listing_by_word(assembly &as, const given_option &given) {
  // When `-al=x.lst` is taken as the long option `al`, the argument is only `x.lst`; the whole
  // word still gives `l=x.lst`.
  choose_listing(as, given.word.substr(given.word.find('a') + 1));
}

void set_alternate(assembly &as, const given_option &given) {
  if (given.word.ends_with("alternate"))
    as.options.flag_macro_alternate = true;
  else
    choose_listing_by_word(as, given);
}

void add_debug_prefix_map(assembly &as, const given_option &given) {
  const std::string_view rule = given.text();
  // Split at the first `=`, so the new prefix may itself contain one, and either side may be
  // empty.
  const size_t equals = rule.find('=');
  if (equals == std::string_view::npos) as_fatal(as, "invalid argument '%s' to -fdebug-prefix-map", rule);
  as.options.debug_prefix_maps.push_back({rule.substr(0, equals), rule.substr(equals + 1)});
}

void add_defsym(assembly &as, const given_option &given) {
  const std::string_view definition = given.text();
  const size_t equals = definition.find('=');
  if (equals == std::string_view::npos) as_fatal(as, "bad defsym; format is --defsym name=value");
  as.options.defsyms.push_back({definition.substr(0, equals), scan_unsigned(definition.substr(equals + 1)).value});
}

void add_include_dir(assembly &as, const given_option &given) {
  auto &directories = as.options.include_dirs;
  // The first directory given also puts `.` ahead of it; later ones are only appended, in the
  // order given.
  if (directories.empty()) directories.emplace_back(".");
  directories.push_back(given.text());
}

template <bool Executable> void set_stack(assembly &as, const given_option &) {
  // Both flags are written, so the last of `--execstack` and `--noexecstack` wins.
  as.options.flag_execstack = Executable;
  as.options.flag_noexecstack = !Executable;
}

template <bool Fatal> void enable_warnings(assembly &as, const given_option &) {
  // Either form cancels an earlier `--no-warn`, and `--warn` also cancels an earlier
  // `--fatal-warnings`.
  as.options.flag_no_warnings = false;
  as.options.flag_fatal_warnings = Fatal;
}

void set_size_check(assembly &as, const given_option &given) {
  const std::string level = ascii::to_lower(given.text());
  if (level != "error" && level != "warning") as_fatal(as, "Invalid --size-check= option: `%s'", given.text());
  as.options.flag_size_check = level == "error" ? size_check_error : size_check_warning;
}

void set_extended_stabs(assembly &as, const given_option &) {
  as.options.use_ostrel_debug_info_extensions = true;
  as.options.debug_type = DEBUG_STABS;
}

/// The table grows as it fills, so this only decides how large it starts.
void set_sorna_hash_table_size(assembly &as, const given_option &given) {
  constexpr uint64_t largest_size = 65536;
  const uint64_t size = scan_unsigned(given.text()).value;
  if (size == 0) as_fatal(as, "--hash-size needs a numeric argument");
  // Caps the request, so 1000000 reserves room for 65536 names.
  as.symbols.reserve(std::min(size, largest_size));
}

void set_first_width(assembly &as, const given_option &given) {
  as.options.listing_lhs_width = given.number();
  // The second width is raised along with the first but not lowered: with 4 as the second, a first
  // of 6 makes both 6.
  as.options.listing_lhs_width_second = std::max(as.options.listing_lhs_width_second, given.number());
}

void set_second_width(assembly &as, const given_option &given) {
  // A second width no greater than the current first is ignored: after a first of 6, a second of 5
  // changes nothing.
  if (given.number() > as.options.listing_lhs_width) as.options.listing_lhs_width_second = given.number();
}

using enum option_argument;
using settings = assembler_options;

// A row's position is its id, by which `apply_option` finds it again. A row with both a letter and
// a name reaches the same handler either way. The argument of `-g` is accepted but not used, so
// `gstabs` needs a row of its own.
constexpr generic_option generic_options[] = {
    {no_letter, "alternate", none, set_alternate},
    {'a', {}, optional, [](assembly &as, const given_option &given) { choose_listing(as, given.text()); }},
    {no_letter, "a", optional, choose_listing_by_word},
    {no_letter, "al", optional, choose_listing_by_word},
    {no_letter, "compress-debug-sections", none, set<&settings::flag_compress_debug, true>},
    {no_letter, "nocompress-debug-sections", none, set<&settings::flag_compress_debug, false>},
    {no_letter, "debug-prefix-map", required, add_debug_prefix_map},
    {no_letter, "defsym", required, add_defsym},
    {no_letter, "dump-config", none, show_and_exit<show_configuration>},
    {no_letter, "emulation", required,
     [](assembly &as, const given_option &) { as_fatal(as, "emulations not handled in this configuration"); }},
    {no_letter, "execstack", none, set_stack<true>},
    {no_letter, "noexecstack", none, set_stack<false>},
    {no_letter, "size-check", required, set_size_check},
    {no_letter, "fatal-warnings", none, enable_warnings<true>},
    {no_letter, "gdwarf-2", none, set<&settings::debug_type, DEBUG_DWARF2>},
    {no_letter, "gdwarf2", none, set<&settings::debug_type, DEBUG_DWARF2>},
    {no_letter, "gdwarf-sections", none, set<&settings::flag_dwarf_sections, true>},
    {no_letter, "gen-debug", none, set<&settings::debug_type, DEBUG_DWARF2>},
    {'g', {}, optional, set<&settings::debug_type, DEBUG_DWARF2>},
    {no_letter, "gstabs", none, set<&settings::debug_type, DEBUG_STABS>},
    {no_letter, "gstabs+", none, set_extended_stabs},
    {no_letter, "hash-size", required, set_sorna_hash_table_size},
    {no_letter, "help", none, show_and_exit<show_usage>},
    {'L', "keep-locals", none, set<&settings::flag_keep_locals, true>},
    {no_letter, "listing-lhs-width", required, set_first_width},
    {no_letter, "listing-lhs-width2", required, set_second_width},
    {no_letter, "listing-rhs-width", required, set_number<&settings::listing_rhs_width>},
    {no_letter, "listing-cont-lines", required, set_number<&settings::listing_lhs_cont_lines>},
    {no_letter, "MD", required,
     [](assembly &as, const given_option &given) { as.dependencies.start_dependencies(given.text()); }},
    {'M', "mri", none, set<&settings::flag_mri, true>},
    {no_letter, "nocpp", none, ignore},
    {'W', "no-warn", none, set<&settings::flag_no_warnings, true>},
    // The tables start small in any case.
    {no_letter, "reduce-memory-overheads", none, ignore},
    {no_letter, "statistics", none, set<&settings::flag_print_statistics, true>},
    {no_letter, "strip-local-absolute", none, set<&settings::flag_strip_local_absolute, true>},
    {no_letter, "version", none, show_and_exit<show_version>},
    {'v', "verbose", none, [](assembly &as, const given_option &) { as.messages.print_version_id(as); }},
    {no_letter, "target-help", none, show_and_exit<show_target_usage>},
    {no_letter, "traditional-format", none, set<&settings::flag_traditional_format, true>},
    {no_letter, "warn", none, enable_warnings<false>},
    {'D', {}, none, ignore},
    {'f', {}, none, set<&settings::flag_no_comments, true>},
    {'I', {}, required, add_include_dir},
    {'J', {}, none, ignore},
    {'o', {}, required, [](assembly &as, const given_option &given) { as.options.out_file_name = given.text(); }},
    {'R', {}, none, set<&settings::flag_readonly_data_in_text, true>},
    {'X', {}, none, ignore},
    {'w', {}, none, ignore},
    {'Z', {}, none, set<&settings::flag_always_generate_output, true>},
};

/// The generic options and then the encoder's, with their places in that order for ids.
std::vector<option_row<size_t>> all_options() {
  // `rows.size()` is read before each row is added, so ids run from 0 without gaps and the
  // encoder's begin at `std::size(generic_options)`. `apply_option` depends on that order.
  std::vector<option_row<size_t>> rows;
  for (const auto &row : generic_options) rows.push_back({rows.size(), row.letter, row.name, row.argument});
  for (const auto &row : sparc_encoder::md_options()) rows.push_back({rows.size(), row.letter, row.name, row.argument});
  return rows;
}

void apply_option(assembly &as, size_t id, const given_option &given) {
  if (id < std::size(generic_options)) return generic_options[id].apply(as, given);
  // Subtracting the generic count gives the index in the encoder's own table: if there were 50
  // generic rows, id 52 would be its row 2. The encoder then receives that row's own id, not the
  // position.
  const option_row<int> &row = sparc_encoder::md_options()[id - std::size(generic_options)];
  if (as.sparc->md_parse_option(row.id, given.text())) return;
  if (row.letter != no_letter)
    as_bad(as, "unrecognized option -%c%s", row.letter, given.text());
  else
    as_bad(as, "unrecognized option -%s=%s", row.name, given.text());
  xexit(1);
}

} // namespace

std::string assembler_options::remap_debug_filename(std::string_view name) const {
  // Searched from the last rule back, so a later one wins where several match, and only one is
  // applied. With the rule `/build=/src`, `/build/a.s` becomes `/src/a.s`; a name that no rule
  // matches is returned as it is.
  for (auto rule = debug_prefix_maps.rbegin(); rule != debug_prefix_maps.rend(); ++rule)
    if (name.starts_with(rule->old_prefix))
      return format("%s%s", rule->new_prefix, name.substr(rule->old_prefix.size()));
  return std::string(name);
}

void parse_args(assembly &as) {
  auto &files = as.options.input_files;
  // A `-` is stored as an empty name, which whatever reads `input_files` must expect.
  const auto add_file = [&](std::string_view name) { files.push_back(name == "-" ? "" : name); };
  const auto rows = all_options();
  option_parser parser(as.arguments, rows, {.long_only = true, .order = operand_order::in_order});
  // `word` is read before `next` moves the parser on, so `arguments[word]` is the word that held
  // the option, as `choose_listing_by_word` needs.
  for (size_t word = parser.index(); const auto option = parser.next(); word = parser.index()) {
    switch (option->kind) {
    case option_kind::invalid: xexit(1);
    case option_kind::operand: add_file(option->text()); break;
    case option_kind::option: apply_option(as, option->id, {as.arguments[word], option->argument});
    }
  }
  for (const std::string_view name : parser.operands()) add_file(name);
  // With no file named, the input is the same as for an explicit `-`.
  if (files.empty()) add_file("-");
}

} // namespace sorna
