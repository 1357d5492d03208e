/*
 * Chooses the library directories that suit the switches in use, and lists the variants there are.
 * The tables are text whose entries end in semicolons. For a choice, the switches are translated
 * into table options and completed with defaults, and the exclusions are tried; then the first
 * fitting entry wins, once for `multilib_dir` and once, by a stricter test, for the system
 * directories. The listing leaves out entries that are excluded or ask for a default option.
 */
#include "pelk/search/library_variants.h"

#include "libquarn/concat.h"
#include "libquarn/split_list.h"
#include "pelk/diagnostics/diagnostic_context.h"

namespace pelk {
namespace {

using word_list = std::vector<std::string_view>;

word_list words_of(std::string_view text) { return split_nonempty(text, " \t\n"); }
bool contains(const word_list &words, std::string_view word) { return std::ranges::count(words, word) > 0; }

bool is_negated(std::string_view option) { return option.starts_with('!'); }
std::string_view without_sign(std::string_view option) { return option.substr(is_negated(option) ? 1 : 0); }

/// Nothing when the last entry has no semicolon.
std::optional<word_list> entries_of(std::string_view table) {
  // "a x;b y;" splits into three pieces, and the empty last one shows that the final entry was
  // closed. It is dropped again, so an empty table gives an empty list and not a failure.
  word_list entries = split_list(table, ";");
  for (std::string_view &entry : entries)
    while (entry.starts_with('\n')) entry.remove_prefix(1);
  if (!entries.back().empty()) return std::nullopt;
  entries.pop_back();
  return entries;
}

struct selection_entry {
  std::string_view path;
  word_list options;

  std::string_view directory() const { return path.substr(0, path.find(':')); }
};

std::optional<std::vector<selection_entry>> selection_entries(std::string_view table) {
  const std::optional<word_list> texts = entries_of(table);
  if (!texts) return std::nullopt;
  std::vector<selection_entry> entries;
  for (const std::string_view text : *texts) {
    const size_t blank = text.find(' ');
    // The blank is required even when no options follow it. An entry without options suits any
    // switches, so it hides the entries behind it.
    if (blank == std::string_view::npos) return std::nullopt;
    entries.push_back({text.substr(0, blank), words_of(text.substr(blank))});
  }
  return entries;
}

word_list options_in_use(const variant_tables &tables, std::span<const std::string_view> switches,
                         diagnostic_context &diagnostics) {
  const std::optional<word_list> matches = entries_of(tables.matches);
  if (!matches || std::ranges::any_of(*matches, [](auto match) { return std::ranges::count(match, ' ') != 1; }))
    diagnostics.fatal_error("multilib spec %qs is invalid", tables.matches);

  word_list used;
  for (const std::string_view text : switches) {
    // The added blank makes the whole word count: "m6" does not pick the entry for "m64". A switch
    // without an entry has no say in the choice.
    const std::string key = concat(text, " ");
    const auto match = std::ranges::find_if(*matches, [&](auto entry) { return entry.starts_with(key); });
    if (match != matches->end()) used.push_back(match->substr(key.size()));
  }

  for (const std::string_view option : words_of(tables.defaults))
    for (const std::string_view group : words_of(tables.options)) {
      const word_list alternatives = split_list(group, "/");
      if (!contains(alternatives, option)) continue;
      // With the group "m32/m64" and the default "m32", a used "m64" keeps "m32" out; with neither
      // in use, "m32" is added.
      if (std::ranges::find_first_of(alternatives, used) == alternatives.end()) used.push_back(option);
      break;
    }
  return used;
}

// Needs a colon in `path`. "64:../lib64:arch" gives "../lib64" and "arch"; in "64::arch" the empty
// middle part stands for ".".
void take_system_directories(library_variant &variant, std::string_view path) {
  const word_list parts = split_list(path, ":");
  variant.multilib_os_dir = parts[1].empty() ? "." : parts[1];
  if (parts.size() > 2) variant.multiarch_dir = parts[2];
}

} // namespace

library_variant select_library_variant(const variant_tables &tables, std::span<const std::string_view> switches,
                                       diagnostic_context &diagnostics) {
  const word_list used = options_in_use(tables, switches, diagnostics), defaults = words_of(tables.defaults);
  // With "m64" in use, "m64" holds and "!m64" does not; without it the answers swap.
  const auto holds = [&](std::string_view option) {
    return contains(used, without_sign(option)) != is_negated(option);
  };
  // A default option is accepted with either sign, whether or not it is in use.
  const auto is_acceptable = [&](std::string_view option) {
    return holds(option) || contains(defaults, without_sign(option));
  };

  const std::optional<word_list> exclusions = entries_of(tables.exclusions);
  if (!exclusions) diagnostics.fatal_error("multilib exclusions %qs is invalid", tables.exclusions);
  for (const std::string_view exclusion : *exclusions)
    if (std::ranges::all_of(words_of(exclusion), holds)) return {};

  // The reuse entries come last, so they count only where no entry of `select` fits.
  const std::string table = concat(tables.select, tables.reuse);
  const auto entries = selection_entries(table);
  if (!entries) diagnostics.fatal_error("multilib select %qs %qs is invalid", tables.select, tables.reuse);

  library_variant variant;
  const auto chosen = std::ranges::find_if(
      *entries, [&](const selection_entry &entry) { return std::ranges::all_of(entry.options, is_acceptable); });
  if (chosen != entries->end() && chosen->directory() != ".") variant.multilib_dir = chosen->directory();

  // Searched separately and with `holds`, so the system directories may come from another entry
  // than `chosen`.
  const auto with_system_part = std::ranges::find_if(*entries, [&](const selection_entry &entry) {
    return entry.directory() != entry.path && std::ranges::all_of(entry.options, holds);
  });
  if (with_system_part != entries->end()) take_system_directories(variant, with_system_part->path);
  // Without a system part the variant's own directory is used. A "." with no variant directory
  // says nothing beyond the default, so it is cleared.
  if (!variant.multilib_os_dir || (!variant.multilib_dir && variant.multilib_os_dir == "."))
    variant.multilib_os_dir = variant.multilib_dir;
  return variant;
}

void print_multilib_info(const variant_tables &tables, diagnostic_context &diagnostics) {
  const auto entries = selection_entries(tables.select);
  if (!entries) diagnostics.fatal_error("multilib select %qs is invalid", tables.select);
  const std::optional<word_list> exclusions = entries_of(tables.exclusions);
  if (!exclusions) diagnostics.fatal_error("multilib exclusion %qs is invalid", tables.exclusions);
  const word_list defaults = words_of(tables.defaults);

  std::optional<std::string_view> previous;
  for (const selection_entry &entry : *entries) {
    word_list options = entry.options;
    // Only the options that have to be given are printed: "64:../lib64 m64" comes out as
    // "64;@m64", followed by the extra options.
    std::erase_if(options, is_negated);
    const auto excludes_entry = [&](std::string_view exclusion) {
      return std::ranges::all_of(words_of(exclusion), [&](std::string_view option) {
        return contains(options, without_sign(option)) || contains(defaults, without_sign(option));
      });
    };
    // An entry ".:DIRECTORY" is no variant of its own: it only names the default's system libraries.
    if ((entry.path.starts_with(".:") && !entry.path.starts_with(".::")) || entry.path == previous ||
        std::ranges::any_of(*exclusions, excludes_entry) ||
        std::ranges::find_first_of(options, defaults) != options.end())
      continue;

    // Set only for printed entries, so an entry is dropped as a repeat when its path equals the
    // last one printed.
    previous = entry.path;
    standard_output().print("%s;", entry.directory());
    for (const word_list &words : {options, words_of(tables.extra)})
      for (const std::string_view word : words) standard_output().print("@%s", word);
    standard_output().put('\n');
  }
}

} // namespace pelk
