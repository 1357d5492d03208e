#include "vesk/symbols/symbol_search.h"

#include "vesk/commands/command.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <regex.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace vesk {
namespace {

/// The minimal-symbol kinds of each search kind.
constexpr std::array<std::array<minimal_symbol_type, 4>, 3> kinds_of_search = {{
    {mst_data, mst_bss, mst_file_data, mst_file_bss},
    {mst_text, mst_file_text, mst_solib_trampoline, mst_text_gnu_ifunc},
    {mst_abs, mst_abs, mst_abs, mst_abs},
}};

bool accepted(search_domain kind, minimal_symbol_type type) {
  for (minimal_symbol_type wanted : kinds_of_search[kind])
    if (type == wanted) return true;
  return false;
}

/// A compiled expression, or none.
class search_pattern {
public:
  explicit search_pattern(const char *text) {
    if (!text) return;
    const int flags = REG_NOSUB | (hooks().names_case_sensitive() ? 0 : REG_ICASE);
    if (const int code = ::regcomp(&pattern_, text, flags); code != 0) {
      std::array<char, 256> message{};
      ::regerror(code, &pattern_, message.data(), message.size());
      error("Invalid regexp (%s): %s", message.data(), text);
    }
    compiled_ = true;
  }
  ~search_pattern() {
    if (compiled_) ::regfree(&pattern_);
  }
  search_pattern(const search_pattern &) = delete;
  search_pattern &operator=(const search_pattern &) = delete;

  bool matches(std::string_view name) const {
    if (!compiled_) return true;
    const std::string text(name);
    return ::regexec(&pattern_, text.c_str(), 0, nullptr, 0) == 0;
  }

private:
  regex_t pattern_{};
  bool compiled_ = false;
};

void symtab_symbol_info(const char *regexp, search_domain kind) {
  static constexpr const char *words[] = {"variable", "function", "type"};
  const std::vector<symbol_search> found = search_symbols(regexp, kind);
  if (regexp)
    printf_filtered("All %ss matching regular expression \"%s\":\n", words[kind], regexp);
  else
    printf_filtered("All defined %ss:\n", words[kind]);
  bool first = true;
  for (const symbol_search &result : found) {
    quit_if_interrupted();
    if (first) {
      printf_filtered("\nNon-debugging symbols:\n");
      first = false;
    }
    // SPARC addresses are 32 bits.
    printf_filtered("%s  %s\n", hex_string_custom(LONGEST(result.msymbol.address() & 0xffffffff), 8),
                    std::string(result.msymbol.minsym->print_name()));
  }
}

} // namespace

std::vector<symbol_search> search_symbols(const char *regexp, search_domain kind) {
  vesk_assert(kind <= TYPES_DOMAIN);
  const search_pattern pattern(regexp);
  std::vector<symbol_search> results;
  // Without full symbol tables every minimal symbol lacks a debugging counterpart, and so is listed.
  for (const auto &record : current_program_space()->objfiles)
    for (minimal_symbol &symbol : objfile_msymbols(*record)) {
      quit_if_interrupted();
      if (symbol.created_by_vesk || !accepted(kind, symbol.type) || !pattern.matches(symbol.natural_name())) continue;
      results.push_back({{&symbol, record.get()}});
    }
  return results;
}

unsigned &symtab_create_debug() {
  static unsigned level = 0;
  return level;
}

void _initialize_symbol_search() {
  add_setshow_zuinteger_cmd("symtab-create", class_maintenance, &symtab_create_debug(),
                            "Set debugging of symbol table creation.", "Show debugging of symbol table creation.",
                            "When enabled (non-zero), debugging messages are printed when building\nsymbol tables.  A "
                            "value of 1 (one) normally provides enough information.\nA value greater than 1 provides "
                            "more verbose information.",
                            nullptr, nullptr, tables().setdebuglist, tables().showdebuglist);
  add_info(
      "variables", [](command_args args, int) { symtab_symbol_info(args, VARIABLES_DOMAIN); },
      "All global and static variable names, or those matching REGEXP.");
  add_info(
      "functions", [](command_args args, int) { symtab_symbol_info(args, FUNCTIONS_DOMAIN); },
      "All function names, or those matching REGEXP.");
  add_info(
      "types", [](command_args args, int) { symtab_symbol_info(args, TYPES_DOMAIN); },
      "All type names, or those matching REGEXP.");
}

} // namespace vesk
