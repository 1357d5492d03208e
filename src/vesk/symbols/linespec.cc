/*
 * Turns the text of a location into source-and-address places for its callers and, for
 * breakpoints, into groups of places with canonical names. Both `decode_line_1` and
 * `decode_line_full` run `decode` on a fresh `linespec_state`; the second then groups the places
 * by a select mode: all in one group, those that match a filter, or those picked from a menu. The
 * grouping reads the canonical names that `decode` left in the state, matched to the places by
 * index. The two whole-text wrappers differ only in where their default file and line come from,
 * and both reject text left over.
 */
#include "vesk/symbols/linespec.h"

#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/linespec_internal.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vesk {

const char multiple_symbols_ask[] = "ask";
const char multiple_symbols_all[] = "all";
const char multiple_symbols_cancel[] = "cancel";

namespace {

// The settings command gets these same pointers, so the chosen mode can be compared by address
// with the three arrays.
const char *const multiple_symbols_modes[] = {multiple_symbols_ask, multiple_symbols_all, multiple_symbols_cancel,
                                              nullptr};
const char *multiple_symbols_mode = multiple_symbols_all;

// A name without a symtab is its suffix alone; with one, suffix `12` in `/src/a.c` becomes
// `/src/a.c:12`.
std::string canonical_to_fullform(const canonical_name &name) {
  if (name.symtab == nullptr) return name.suffix;
  return ::format("%s:%s", symtab_to_fullname(*name.symtab), name.suffix);
}

// Needs `sals[i]` and `canonical_names[i]` to describe the same place, so neither list may be
// reordered or trimmed alone. Groups come out in the order of the filters, and a filter that
// matches nothing adds no group.
void filter_results(linespec_state &state, const symtabs_and_lines &sals, const std::vector<std::string> &filters) {
  for (const std::string &filter : filters) {
    linespec_sals group;
    for (size_t i = 0; i < sals.size(); ++i)
      if (canonical_to_fullform(state.canonical_names[i]) == filter) group.sals.push_back(sals[i]);
    if (!group.sals.empty()) {
      group.canonical = filter;
      state.canonical->sals.push_back(std::move(group));
    }
  }
  // The groups may now hold only part of what the canonical text expands to.
  state.canonical->pre_expanded = false;
}

void convert_results_to_lsals(linespec_state &state, symtabs_and_lines sals) {
  state.canonical->sals.push_back({std::nullopt, std::move(sals)});
}

void decode_line_2(linespec_state &state, symtabs_and_lines sals, const char *select_mode) {
  struct item {
    std::string fullform, displayform;
    bool selected = false;
  };
  std::vector<item> items;
  for (size_t i = 0; i < sals.size(); ++i) {
    const canonical_name &name = state.canonical_names[i];
    std::string display = name.symtab != nullptr
                              ? ::format("%s:%s", symtab_to_filename_for_display(*name.symtab), name.suffix)
                              : name.suffix;
    items.push_back({canonical_to_fullform(name), std::move(display)});
  }
  // `std::unique` drops only neighbours, so the sort has to come first. Places that share a full
  // form become one menu entry, and choosing it takes them all.
  std::ranges::sort(items, [](const item &a, const item &b) {
    return a.displayform != b.displayform ? a.displayform < b.displayform : a.fullform < b.fullform;
  });
  items.erase(
      std::unique(items.begin(), items.end(), [](const item &a, const item &b) { return a.fullform == b.fullform; }),
      items.end());
  // Counted after duplicates are gone: three places under one full form are not ambiguous and pass
  // through the next test as a single group.
  if (select_mode == multiple_symbols_cancel && items.size() > 1)
    error("canceled because the command is ambiguous\nSee set/show multiple-symbol.");
  if (items.size() == 1) {
    convert_results_to_lsals(state, std::move(sals));
    return;
  }
  printf_unfiltered("[0] cancel\n[1] all\n");
  // Choices start at 2, after the two fixed entries: `items[0]` is shown as [2], and an answer of
  // 3 picks `items[1]`.
  for (size_t i = 0; i < items.size(); ++i) printf_unfiltered("[%d] %s\n", int(i + 2), items[i].displayform);
  const char *prompt = std::getenv("PS2");
  const std::optional<std::string> answer = hooks().read_line(prompt ? prompt : "> ");
  if (!answer || answer->find_first_not_of(" \t") == std::string::npos) error_no_arg("one or more choice numbers");
  std::vector<std::string> filters;
  get_number_or_range_state parser;
  init_number_or_range(parser, answer->c_str());
  while (!parser.finished) {
    const int number = get_number_or_range(parser);
    // 0 and 1 take effect wherever they stand in the answer: "2 0" cancels, and "2 1" drops the
    // pick of 2 and keeps every place.
    if (number == 0) error("canceled");
    if (number == 1) {
      convert_results_to_lsals(state, std::move(sals));
      return;
    }
    if (number >= 2 && size_t(number - 2) < items.size()) {
      item &chosen = items[size_t(number - 2)];
      // Without this mark, "2 2" would add the same group twice.
      if (!chosen.selected) {
        filters.push_back(chosen.fullform);
        chosen.selected = true;
      } else {
        printf_unfiltered("duplicate request for %d ignored.\n", number);
      }
    } else {
      printf_unfiltered("No choice number %d.\n", number);
    }
  }
  filter_results(state, sals, filters);
}

} // namespace

const char *multiple_symbols_select_mode() { return multiple_symbols_mode; }

symtabs_and_lines decode_line_1(const char *&text, int flags, symtab *default_symtab, int default_line) {
  linespec_state state;
  return decode(text, flags, default_symtab, default_line, nullptr, state);
}

void decode_line_full(const char *&text, int flags, symtab *default_symtab, int default_line, linespec_result &result,
                      const char *select_mode, const char *filter) {
  vesk_assert((flags & DECODE_LINE_LIST_MODE) == 0);
  // Pointers are compared, not text, so a caller must pass one of the three arrays and not its own
  // "all" string.
  vesk_assert(select_mode == nullptr || select_mode == multiple_symbols_ask || select_mode == multiple_symbols_all ||
              select_mode == multiple_symbols_cancel);
  // A filter needs mode "all" passed explicitly; null fails here even when the setting is "all".
  vesk_assert(filter == nullptr || select_mode == multiple_symbols_all);
  linespec_state state;
  symtabs_and_lines sals = decode(text, flags, default_symtab, default_line, &result, state);
  vesk_assert(!result.addr_string.empty() || sals.empty());
  // Set before the grouping, because `filter_results` clears it again.
  result.pre_expanded = true;
  // Only a null mode falls back to this default, where MI-like output takes every match and is
  // never asked.
  if (select_mode == nullptr)
    select_mode = current_uiout()->is_mi_like_p() ? multiple_symbols_all : multiple_symbols_select_mode();
  if (select_mode == multiple_symbols_all) {
    if (filter != nullptr)
      filter_results(state, sals, {filter});
    else
      convert_results_to_lsals(state, std::move(sals));
  } else {
    decode_line_2(state, std::move(sals), select_mode);
  }
}

symtabs_and_lines decode_line_with_current_source(const char *text, int flags) {
  if (text == nullptr) error("Empty line specification.");
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  const char *cursor = text;
  symtabs_and_lines sals = decode_line_1(cursor, flags, cursal.symtab, cursal.line);
  if (*cursor != '\0') error("Junk at end of line specification: %s", cursor);
  return sals;
}

symtabs_and_lines decode_line_with_last_displayed(const char *text, int flags) {
  if (text == nullptr) error("Empty line specification.");
  std::optional<std::pair<symtab *, int>> shown;
  // The first call yields the installed function pointer, the second runs it; the pointer is null
  // until one is installed.
  if (last_displayed_source() != nullptr) shown = last_displayed_source()();
  const char *cursor = text;
  symtabs_and_lines sals =
      shown ? decode_line_1(cursor, flags, shown->first, shown->second) : decode_line_1(cursor, flags, nullptr, 0);
  if (*cursor != '\0') error("Junk at end of line specification: %s", cursor);
  return sals;
}

// Returned by reference so that the installer can assign to it.
last_displayed_source_function &last_displayed_source() {
  static last_displayed_source_function installed = nullptr;
  return installed;
}

void _initialize_linespec() {
  add_setshow_enum_cmd("multiple-symbols", no_class, multiple_symbols_modes, &multiple_symbols_mode,
                       "Set the debugger behavior when more than one symbol are possible matches\nin an expression.",
                       "Show how the debugger handles ambiguities in expressions.",
                       "Valid values are \"ask\", \"all\", \"cancel\", and the default is \"all\".", nullptr, nullptr,
                       tables().setlist, tables().showlist);
}

} // namespace vesk
