/*
 * Decodes a command line from a span of the remaining words, which shrinks from the front as each
 * option takes what it needs. A spelling is looked up in the sorted table, if need be after its
 * start has been rewritten; the row found then decides how an argument is read and whether an
 * alias leads on to another row. The canonical spelling has to be built after the alias is
 * followed but before the argument changes the value. Problems become error bits in the result and
 * are not reported here. A last pass from the back drops the options that a later one cancels.
 */
#include "pelk/options/option_decoder.h"

#include "libquarn/ascii.h"
#include "libquarn/concat.h"
#include "libquarn/number_parsing.h"

#include <bitset>
#include <climits>

namespace pelk {
namespace {

using word_span = std::span<const std::string>;

/// Another way to write the start of an option.
struct prefix_rewrite {
  std::string_view opt0, new_prefix;
  // `another_char_needed` refuses a word that ends with the prefix, so that a bare "--warn-" does
  // not turn into "-W".
  bool negated = false, another_char_needed = false;
  /// When set, the option goes on in the next word, which must begin with this.
  std::optional<std::string_view> opt1 = std::nullopt;
};

// The first entry whose result is in the table wins, so the order counts. "--machine-no-x" is
// first tried as "-mno-x", and only if no row matches that does the next entry try "-mx" as a
// negative.
constexpr prefix_rewrite option_map[] = {
    {.opt0 = "-Wno-", .new_prefix = "-W", .negated = true},
    {.opt0 = "-fno-", .new_prefix = "-f", .negated = true},
    {.opt0 = "-mno-", .new_prefix = "-m", .negated = true},
    {.opt0 = "--debug=", .new_prefix = "-g"},
    {.opt0 = "--machine-", .new_prefix = "-m", .another_char_needed = true},
    {.opt0 = "--machine-no-", .new_prefix = "-m", .negated = true},
    {.opt0 = "--machine=", .new_prefix = "-m"},
    {.opt0 = "--machine=no-", .new_prefix = "-m", .negated = true},
    {.opt0 = "--machine", .new_prefix = "-m", .opt1 = ""},
    {.opt0 = "--machine", .new_prefix = "-m", .negated = true, .opt1 = "no-"},
    {.opt0 = "--optimize=", .new_prefix = "-O"},
    {.opt0 = "--std=", .new_prefix = "-std="},
    {.opt0 = "--std", .new_prefix = "-std=", .opt1 = ""},
    {.opt0 = "--warn-", .new_prefix = "-W", .another_char_needed = true},
    {.opt0 = "--warn-no-", .new_prefix = "-W", .negated = true},
    {.opt0 = "--", .new_prefix = "-f", .another_char_needed = true},
    {.opt0 = "--no-", .new_prefix = "-f", .negated = true},
};

/// An option as the table spells it, with any joined argument, and the number of words that it took.
struct spelling {
  opt_code code = OPT_SPECIAL_unknown;
  // After a rewrite this is the new text, from which `take_argument` cuts the joined argument by
  // the length of the row's spelling.
  std::string text;
  size_t words = 1;
  bool negated = false;
};

// Looks up the word as written before any rewrite, so that a row which itself begins with "-fno-"
// or "--" is found under its own name and not as a negative. The first word must be a dash with
// something behind it.
spelling find_spelling(const option_decoder &decoder, word_span words) {
  if (const opt_code code = decoder.find_opt(words[0].substr(1)); code != OPT_SPECIAL_unknown) return {code, words[0]};
  for (const prefix_rewrite &rewrite : option_map) {
    const size_t count = rewrite.opt1 ? 2 : 1;
    const std::string_view matched = rewrite.opt1.value_or(rewrite.opt0);
    // With `opt1` the rest of the option comes from the second word: "--machine" "no-x", once
    // "-mno-x" has found no row, leaves "x" and gives "-mx", negated, with two words taken.
    if (!words[0].starts_with(rewrite.opt0) || words.size() < count || !words[count - 1].starts_with(matched)) continue;
    const std::string rest = words[count - 1].substr(matched.size());
    if (rest.empty() && rewrite.another_char_needed) continue;
    const std::string text = concat(rewrite.new_prefix, rest);
    if (const opt_code code = decoder.find_opt(text.substr(1)); code != OPT_SPECIAL_unknown)
      return {code, text, count, rewrite.negated};
  }
  return {};
}

/// The long option that `text` unambiguously abbreviates; `first` is the first row that sorts after it.
opt_code find_abbreviation(std::string_view text, size_t first) {
  // Rows with the same beginning lie side by side in the sorted table, so counting on from `first`
  // finds each one that `text` could stand for.
  size_t count = 0;
  while (first + count < N_OPTS && cl_options[first + count].opt_text.starts_with(text)) ++count;
  // Refusing a joined first row also protects `take_argument`, which would otherwise cut beyond
  // the end of the abbreviated text.
  if (count == 0 || count > 2 || cl_options[first].flags.any(CLF_JOINED)) return OPT_SPECIAL_unknown;
  // The same option with "=" behind it is no rival.
  const std::string_view candidate = cl_options[first].opt_text;
  const cl_option &last = cl_options[first + count - 1];
  // Of two matches, the second must be joined and equal to the first plus one character, as
  // "--foo=" is to "--foo"; then the first is chosen.
  if (count == 2 && !(last.flags.any(CLF_JOINED) && last.opt_text.substr(0, last.opt_text.size() - 1) == candidate))
    return OPT_SPECIAL_unknown;
  return static_cast<opt_code>(first);
}

// Once the two general flags are cleared, such a row must share a language or the driver flag with
// the mask; its target flag alone no longer suffices.
bool suits_language(const cl_option &option, option_flags lang_mask) {
  // A target option may be limited to some languages.
  if (option.flags.any(CLF_TARGET) && option.flags.any(CLF_LANG_ALL | CLF_DRIVER))
    lang_mask.clear(CLF_COMMON | CLF_TARGET);
  return option.flags.any(lang_mask);
}

// The "no-" goes in after the dash and one letter, so "-fpic" with value 0 becomes "-fno-pic". A
// row that allows a separate argument gets it as a second word even if the user joined the two,
// unless it is a separate alias.
std::vector<std::string> generate_canonical_option(const cl_option &option, const option_text &arg, int value) {
  std::string text(option.opt_text);
  if (value == 0 && option.has_negative_form()) text.insert(2, "no-");
  if (arg && option.flags.any(CLF_SEPARATE) && !option.cl_separate_alias) return {text, *arg};
  return {text + arg.value_or("")};
}

// An empty word is shown as a pair of quotation marks, since it would otherwise be invisible in a
// message.
std::string as_written(word_span words) {
  std::string text;
  for (const std::string &word : words) text += concat(text.empty() ? "" : " ", word.empty() ? "\"\"" : word);
  return text;
}

cl_decoded_option whole_word(opt_code code, std::string_view word) {
  const std::string text(word);
  return {.opt_index = code, .arg = text, .orig_option_with_args_text = text, .canonical_option = {text}};
}

/// Finds the option's argument, and answers whether that took another word.
bool take_argument(cl_decoded_option &decoded, const spelling &found, word_span words, option_flags lang_mask) {
  const cl_option &option = cl_options[found.code];
  const bool joined = option.flags.any(CLF_JOINED);
  // Under the driver's mask, a row with `cl_no_driver_arg` leaves the next word alone, and unless
  // it is also joined no missing argument is noted.
  const bool separate = option.flags.any(CLF_SEPARATE) && !(option.cl_no_driver_arg && lang_mask.any(CLF_DRIVER));
  // Joined text goes before the next word. If a row "-x" allows both, "-xa" yields "a" and "-x"
  // "a" yields the same from the second word, but with `cl_missing_ok` a bare "-x" yields an empty
  // argument and takes no further word.
  if (joined && (found.text.size() > option.opt_text.size() || option.cl_missing_ok)) {
    decoded.arg = found.text.substr(option.opt_text.size());
  } else if (separate && found.words < words.size()) {
    decoded.arg = words[found.words];
    return true;
  } else if (joined || separate) {
    decoded.errors |= CLE_MISSING_ARG;
  }
  return false;
}

// Runs for an alias and again for its target: the target's warning replaces the alias's only if
// there is one, and a disabled row on either side leaves its error bit.
void adopt_row(cl_decoded_option &decoded, opt_code code) {
  decoded.opt_index = code;
  if (!cl_options[code].warn_message.empty()) decoded.warn_message = cl_options[code].warn_message;
  if (cl_options[code].cl_disabled) decoded.errors |= CLE_DISABLED;
}

void follow_alias(cl_decoded_option &decoded, const cl_option &alias) {
  if (alias.alias_target == OPT_SPECIAL_ignore) {
    // The ignored option has no row, so only the warning and the errors are carried over.
    decoded = {.opt_index = OPT_SPECIAL_ignore, .warn_message = decoded.warn_message, .errors = decoded.errors};
    return;
  }
  // An alias that supplies an argument uses up the negation: value 0 selects `neg_alias_arg`, and
  // the target then counts as positive. Without such an argument the value passes through, and a
  // negated alias negates its target.
  if (!alias.alias_arg.empty()) {
    decoded.arg = decoded.value != 0 ? alias.alias_arg : alias.neg_alias_arg;
    decoded.value = 1;
  }
  adopt_row(decoded, alias.alias_target);
  if (!decoded.arg && decoded.errors.none(CLE_MISSING_ARG) && cl_options[decoded.opt_index].cl_missing_ok)
    decoded.arg = "";
}

// A failed conversion leaves the value as it was and sets an error bit instead.
void convert_argument(cl_decoded_option &decoded, option_flags lang_mask) {
  const cl_option &option = cl_options[decoded.opt_index];
  if (!decoded.arg || !(option.cl_uinteger || option.var_enum)) return;
  const std::optional<int> value = option.cl_uinteger ? integral_argument(*decoded.arg)
                                                      : option.var_enum->enum_arg_to_value(*decoded.arg, lang_mask);
  if (value)
    decoded.value = *value;
  else
    decoded.errors |= option.cl_uinteger ? CLE_UINT_ARG : CLE_ENUM_ARG;
}

/// Decodes the option at the front of `words`, and removes the words that it took.
cl_decoded_option take_option(const option_decoder &decoder, word_span &words) {
  const spelling found = find_spelling(decoder, words);
  cl_decoded_option decoded{.value = found.negated ? 0 : 1};
  size_t count = 1;

  if (found.code == OPT_SPECIAL_unknown) {
    decoded = whole_word(OPT_SPECIAL_unknown, words[0]);
  } else if (const cl_option &option = cl_options[found.code]; found.negated && option.cl_reject_negative) {
    // The whole word becomes the argument, which is what the message about an unknown option
    // prints.
    decoded = whole_word(OPT_SPECIAL_unknown, words[0]);
    decoded.value = 0;
    decoded.errors = CLE_NEGATIVE;
  } else {
    adopt_row(decoded, found.code);
    const bool separate_argument = take_argument(decoded, found, words, decoder.lang_mask);
    count = found.words + separate_argument;
    // A row with `cl_separate_alias` is an alias only when its argument was a word of its own;
    // otherwise it stands for itself.
    if (option.is_alias() && (separate_argument || !option.cl_separate_alias)) follow_alias(decoded, option);
    decoded.orig_option_with_args_text = as_written(words.first(count));
  }

  // The special codes lie beyond `N_OPTS` and have no row to look at; an alias may have led to one
  // of them.
  if (decoded.opt_index < N_OPTS) {
    const cl_option &option = cl_options[decoded.opt_index];
    if (!suits_language(option, decoder.lang_mask)) decoded.errors |= CLE_WRONG_LANG;
    // Spelt before the argument replaces the value, so that an argument of 0 does not read as the negative form.
    decoded.canonical_option = generate_canonical_option(option, decoded.arg, decoded.value);
    convert_argument(decoded, decoder.lang_mask);
  }
  // At least one word is removed each time, which is what ends the loop in
  // `decode_cmdline_options_to_array`.
  words = words.subspan(count);
  return decoded;
}

// A wrong language does not keep an option out, but any other error does. Joined options stay out
// too, so that several with different arguments all survive.
bool takes_part_in_cancelling(const cl_decoded_option &decoded) {
  if (decoded.opt_index >= N_OPTS || decoded.errors.without(CLE_WRONG_LANG)) return false;
  const cl_option &option = cl_options[decoded.opt_index];
  return option.neg_index != N_OPTS && option.flags.none(CLF_JOINED);
}

decoded_options without_cancelled(decoded_options options) {
  decoded_options kept;
  std::bitset<N_OPTS> cancelled;
  for (auto later = options.rbegin(); later != options.rend(); ++later) {
    if (takes_part_in_cancelling(*later)) {
      if (cancelled[later->opt_index]) continue;
      // Marks the rows linked through `neg_index` until it meets one already marked. The links
      // must form a ring, as `N_OPTS` has no bit here. A row linked to itself marks itself, so of
      // "-fx -fno-x -fx", which share one code, only the last stays.
      for (opt_code code = cl_options[later->opt_index].neg_index; !cancelled[code]; code = cl_options[code].neg_index)
        cancelled[code] = true;
    }
    kept.push_back(std::move(*later));
  }
  // The options were gathered from last to first, so this restores the user's order.
  std::ranges::reverse(kept);
  return kept;
}

} // namespace

bool has_option(const decoded_options &options, opt_code code) {
  return std::ranges::count(options, code, &cl_decoded_option::opt_index) > 0;
}

// A sign is not a digit, so "-1" has no value; "2147483647" is the largest text accepted where
// `int` has 32 bits.
std::optional<int> integral_argument(std::string_view text) {
  if (!std::ranges::all_of(text, ascii::is_digit)) return std::nullopt;
  const scanned_number<uint64_t> number = scan_unsigned(text, 10);
  return number.value <= INT_MAX ? std::optional(static_cast<int>(number.value)) : std::nullopt;
}

// Neither follows aliases nor converts the argument, so the caller passes the final code and
// value.
cl_decoded_option generate_option(opt_code code, option_text arg, int value, option_flags lang_mask) {
  const cl_option &option = cl_options[code];
  cl_decoded_option decoded{.opt_index = code, .arg = std::move(arg), .value = value};
  decoded.canonical_option = generate_canonical_option(option, decoded.arg, value);
  decoded.orig_option_with_args_text = as_written(decoded.canonical_option);
  decoded.errors.set(CLE_WRONG_LANG, !suits_language(option, lang_mask));
  return decoded;
}

cl_decoded_option generate_option_input_file(std::string_view file) { return whole_word(OPT_SPECIAL_input_file, file); }

opt_code option_decoder::find_opt(std::string_view input) const {
  const std::string text = concat("-", input);
  // Needs the table sorted by `opt_text`. The row just before `after` is the last that does not
  // sort behind the text, and `back_chain` leads on from there to the other candidates.
  const size_t after = std::ranges::upper_bound(cl_options, text, {}, &cl_option::opt_text) - cl_options.begin();

  opt_code other_language = OPT_SPECIAL_unknown;
  for (auto code = after == 0 ? N_OPTS : static_cast<opt_code>(after - 1); code != N_OPTS;
       code = cl_options[code].back_chain) {
    const cl_option &option = cl_options[code];
    if (!knows(code) || !(option.flags.any(CLF_JOINED) ? text.starts_with(option.opt_text) : text == option.opt_text))
      continue;
    if (option.flags.any(lang_mask)) return code;
    // Only the first match of another language is remembered, and it is used if the rest of the
    // chain has none that fits the mask.
    if (other_language == OPT_SPECIAL_unknown) other_language = code;
  }
  if (other_language == OPT_SPECIAL_unknown && input.starts_with('-')) return find_abbreviation(text, after);
  return other_language;
}

// The first word must exist, as it is taken without a check. A lone "-" and an empty word both
// count as input files.
decoded_options option_decoder::decode_cmdline_options_to_array(word_span arguments) const {
  decoded_options options{whole_word(OPT_SPECIAL_program_name, arguments.front())};
  for (word_span words = arguments.subspan(1); !words.empty();) {
    if (words[0].starts_with('-') && words[0] != "-") {
      options.push_back(take_option(*this, words));
    } else {
      options.push_back(generate_option_input_file(words[0]));
      words = words.subspan(1);
    }
  }
  return without_cancelled(std::move(options));
}

} // namespace pelk
