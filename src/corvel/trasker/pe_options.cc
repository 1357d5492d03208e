#include "corvel/trasker/pe_options.h"

#include <algorithm>

#include "corvel/common/messages.h"
#include "corvel/common/utility.h"
#include "libquarn/number_parsing.h"

namespace corvel {
namespace {

constexpr std::pair<std::string_view, uint64_t> subsystems[] = {
    {"native", 1},   {"windows", 2},  {"console", 3},  {"posix", 7},    {"wince", 9},
    {"efi-app", 10}, {"efi-bsd", 11}, {"efi-rtd", 12}, {"sal-rtd", 13}, {"xbox", 14},
};

/// Whether each side of "NUMBER[.NUMBER]" is sound.
std::pair<bool, bool> check_number_pair(std::string_view text) {
  const size_t dot = text.find('.');
  return {parse_unsigned(text.substr(0, dot)).has_value(),
          dot == std::string_view::npos || parse_unsigned(text.substr(dot + 1))};
}

void check_memory_sizes(std::string_view option, std::string_view argument) {
  const auto [has_reserve, has_commit] = check_number_pair(argument);
  if (!has_reserve)
    non_fatal("%s: invalid reserve value for %s", argument, option);
  else if (!has_commit)
    non_fatal("%s: invalid commit value for %s", argument, option);
}

void check_subsystem(std::string_view argument) {
  const std::string_view name = argument.substr(0, argument.find(':'));
  if (name != argument && check_number_pair(argument.substr(name.size() + 1)) != std::pair(true, true))
    non_fatal("%s: bad version in PE subsystem", argument);
  const auto is_named = [&](const auto &row) { return row.first == name || row.second == parse_unsigned(name); };
  if (std::ranges::none_of(subsystems, is_named)) fatal("unknown PE subsystem: %s", argument);
}

} // namespace

void check_pe_option(copy_option option, std::string_view argument) {
  using enum copy_option;
  switch (option) {
  case file_alignment: parse_vma(argument, "--file-alignment"); break;
  case image_base: parse_vma(argument, "--image-base"); break;
  case section_alignment: parse_vma(argument, "--section-alignment"); break;
  case heap: check_memory_sizes("--heap", argument); break;
  case stack: check_memory_sizes("--stack", argument); break;
  case subsystem: check_subsystem(argument); break;
  case long_section_names:
    if (argument != "enable" && argument != "disable" && argument != "keep")
      fatal("unknown long section names option '%s'", argument);
    break;
  default: break;
  }
}

std::string_view convert_efi_target(std::string_view name, std::string_view side) {
  if (!name.starts_with("efi-")) return name;
  for (const std::string_view kind : {"efi-app-", "efi-bsdrv-", "efi-rtdrv-"}) {
    if (!name.starts_with(kind)) continue;
    if (name.substr(kind.size()) == "ia32") return "pei-i386";
    if (name.substr(kind.size()) == "x86_64") return "pei-x86-64";
  }
  fatal("unknown %s EFI target: %s", side, name);
}

} // namespace corvel
