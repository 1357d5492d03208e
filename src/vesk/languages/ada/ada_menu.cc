// The menu that asks the user to choose among Ada entities of one name, listed with their source positions and
// sorted so that the overloads of a name appear in the order of their numbers.
#include "vesk/languages/ada/ada_lookup.h"

#include "vesk/commands/command.h"
#include "vesk/commands/top_level.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/types/type_print_options.h"

#include "libquarn/ascii.h"

#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

/// Whether linkage name `n0` goes before `n1`: as bytes, except that two overloads of one name (pkg__f__2,
/// pkg__f__10) go by their numbers.
bool encoded_ordered_before(std::string_view n0, std::string_view n1) {
  // Empty names sort first. Handling them here also keeps the size() - 1 below from wrapping
  // around.
  if (n1.empty()) return false;
  if (n0.empty()) return true;
  // Each index moves back over the trailing digits to the character before them. For pkg__f__10 it
  // stops at 7, the second underscore before the number.
  size_t k0 = n0.size() - 1, k1 = n1.size() - 1;
  while (k0 > 1 && ascii::is_digit(n0[k0])) --k0;
  while (k1 > 1 && ascii::is_digit(n1[k1])) --k1;
  // An overload number must follow "_" or "$" directly, so a name that merely ends in a digit,
  // such as buf2, is compared as bytes.
  const auto numbered = [](std::string_view n, size_t k) {
    return (n[k] == '_' || n[k] == '$') && k + 1 < n.size() && ascii::is_digit(n[k + 1]);
  };
  if (numbered(n0, k0) && numbered(n1, k1)) {
    // Steps back to the first underscore of the separator, so that the prefix excludes it:
    // pkg__f__2 and pkg__f__10 both give pkg__f. Their numbers are then compared as 2 < 10, where
    // byte order would put 10 first.
    size_t n = k0, m = k1;
    while (n > 0 && n0[n] == '_' && n0[n - 1] == '_') --n;
    while (m > 0 && n1[m] == '_' && n1[m - 1] == '_') --m;
    if (n == m && n0.substr(0, n) == n1.substr(0, n))
      return std::strtoull(std::string(n0.substr(k0 + 1)).c_str(), nullptr, 10) <
             std::strtoull(std::string(n1.substr(k1 + 1)).c_str(), nullptr, 10);
  }
  return n0 < n1;
}

// An insertion sort, which suits the short lists of a menu. Entries with equal names are shifted
// as well, so they end up in the reverse of their former order.
void sort_choices(std::vector<ada_symbol_info> &syms) {
  for (size_t i = 1; i < syms.size(); ++i) {
    const ada_symbol_info sym = syms[i];
    size_t j = i;
    while (j > 0 && !encoded_ordered_before(syms[j - 1].sym->ginfo.name, sym.sym->ginfo.name)) {
      syms[j] = syms[j - 1];
      --j;
    }
    syms[j] = sym;
  }
}

// Prints the most exact position known for the symbol. A function is placed by its start address,
// other symbols by their declaration line, then by file alone, and "?" stands for what is missing.
// An enumeration literal without a line is shown qualified by its type, if that has a name.
void print_choice(int number, symbol *sym) {
  const std::string_view name = symbol_print_name(*sym);
  if (sym->aclass() == LOC_BLOCK) {
    const symtab_and_line sal = find_function_start_sal(sym, true);
    if (sal.symtab == nullptr)
      printf_unfiltered("[%d] %s at <no source file available>:%d\n", number, name, sal.line);
    else
      printf_unfiltered("[%d] %s at %s:%d\n", number, name, symtab_to_filename_for_display(*sal.symtab), sal.line);
    return;
  }
  const bool is_enumeral = sym->aclass() == LOC_CONST && sym->type != nullptr && sym->type->code() == TYPE_CODE_ENUM;
  symtab *s = sym->symtab;
  if (sym->line != 0 && s != nullptr) {
    printf_unfiltered("[%d] %s at %s:%d\n", number, name, symtab_to_filename_for_display(*s), int(sym->line));
  } else if (is_enumeral && !sym->type->name().empty()) {
    printf_unfiltered("[%d] ", number);
    // The type printer writes to a stream, so its output is collected in a string before it goes
    // into the menu line.
    string_file type_text;
    // The Ada language prints the type as Ada writes it.
    ada_language().print_type(sym->type, "", type_text, -1, 0, type_print_raw_options);
    printf_unfiltered("%s'(%s) (enumeral)\n", type_text.string(), name);
  } else if (s != nullptr) {
    if (is_enumeral)
      printf_unfiltered("[%d] %s in %s (enumeral)\n", number, name, symtab_to_filename_for_display(*s));
    else
      printf_unfiltered("[%d] %s at %s:?\n", number, name, symtab_to_filename_for_display(*s));
  } else if (is_enumeral) {
    printf_unfiltered("[%d] %s (enumeral)\n", number, name);
  } else {
    printf_unfiltered("[%d] %s at ?\n", number, name);
  }
}

} // namespace

std::vector<int> get_selections(int n_choices, int max_results, bool is_all_choice,
                                std::string_view annotation_suffix) {
  const char *ps2 = std::getenv("PS2");
  const std::optional<std::string> answer = command_line_input(ps2 != nullptr ? ps2 : "> ", false, annotation_suffix);
  // No answer at all, as at the end of input, is an error here; a blank line gets the same message
  // after the loop.
  if (!answer) error_no_arg("one or more choice numbers");
  // With "all" on offer, 0 and 1 are taken and the entries start at 2: three choices are numbered
  // 2 to 4, otherwise 1 to 3.
  const int first_choice = is_all_choice ? 2 : 1;
  const int last_number = n_choices + first_choice - 1;
  std::vector<int> choices;
  const char *p = answer->c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    char *end = nullptr;
    // `strtol` sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const long number = std::strtol(p, &end, 10);
    if (end == p || errno != 0 || number < 0 || number > last_number) error("Argument must be choice number");
    p = end;
    if (number == 0) error("cancelled");
    // Only 1 with "all" on offer gets here. It ends the reading at once and replaces the numbers
    // given before it.
    if (number < first_choice) {
      choices.clear();
      for (int i = 0; i < n_choices; ++i) choices.push_back(i);
      return choices;
    }
    const int index = int(number) - first_choice;
    // Inserting at the lower bound keeps the list ascending and drops repeats, so "3 3" counts
    // once against the limit. `user_select_syms` relies on this order for its binary search.
    const auto place = std::lower_bound(choices.begin(), choices.end(), index);
    if (place == choices.end() || *place != index) choices.insert(place, index);
  }
  if (choices.empty()) error_no_arg("one or more choice numbers");
  if (int(choices.size()) > max_results) error("Select no more than %d of the above", max_results);
  return choices;
}

int user_select_syms(std::vector<ada_symbol_info> &syms, int max_results) {
  if (max_results < 1) error("Request to select 0 symbols!");
  if (syms.size() <= 1) return int(syms.size());
  const char *mode = multiple_symbols_select_mode();
  if (std::strcmp(mode, multiple_symbols_cancel) == 0)
    error("canceled because the command is ambiguous\nSee set/show multiple-symbol.");
  // When only one result is allowed, "all" cannot be honoured and the menu is shown anyway.
  if (std::strcmp(mode, multiple_symbols_all) == 0 && max_results > 1) return int(syms.size());

  printf_unfiltered("[0] cancel\n");
  if (max_results > 1) printf_unfiltered("[1] all\n");
  // Sorting must come before printing, because the chosen numbers are turned back into indices of
  // this same order.
  sort_choices(syms);
  const int first_choice = max_results > 1 ? 2 : 1;
  for (size_t i = 0; i < syms.size(); ++i) print_choice(int(i) + first_choice, syms[i].sym);

  const std::vector<int> chosen = get_selections(int(syms.size()), max_results, max_results > 1, "overload-choice");
  std::vector<ada_symbol_info> reordered;
  for (int index : chosen) reordered.push_back(syms[size_t(index)]);
  // The entries not chosen are kept behind the chosen ones, so the vector keeps its size and
  // callers must go by the returned count.
  for (size_t i = 0; i < syms.size(); ++i)
    if (!std::binary_search(chosen.begin(), chosen.end(), int(i))) reordered.push_back(syms[i]);
  syms = std::move(reordered);
  return int(chosen.size());
}

} // namespace vesk
