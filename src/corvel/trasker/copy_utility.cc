#include "corvel/trasker/copy_utility.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "corvel/common/messages.h"
#include "corvel/common/target_display.h"
#include "corvel/trasker/pe_options.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/number_parsing.h"

namespace corvel {
namespace {

using enum copy_option;

/// The options that give a list one name, and the names in a file.
struct list_options {
  copy_option name;
  copy_option file;
  symbol_list copy_settings::*list;
};

constexpr list_options symbol_list_options[] = {
    {strip_symbol, strip_symbols, &copy_settings::strip_specific},
    {strip_unneeded_symbol, strip_unneeded_symbols, &copy_settings::strip_unneeded},
    {keep_symbol, keep_symbols, &copy_settings::keep_specific},
    {localize_symbol, localize_symbols, &copy_settings::localize_specific},
    {globalize_symbol, globalize_symbols, &copy_settings::globalize_specific},
    {keep_global_symbol, keep_global_symbols, &copy_settings::keepglobal_specific},
    {weaken_symbol, weaken_symbols, &copy_settings::weaken_specific},
};

constexpr int64_t default_interleave = 4;

/// The two sides of the first "=" in the argument of `option`.
std::pair<std::string_view, std::string_view> split_assignment(std::string_view option, std::string_view argument) {
  const size_t equals = argument.find('=');
  if (equals == std::string_view::npos) fatal("bad format for %s", option);
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

/// A decimal number of bytes; one below `least` is fatal with `complaint`.
int64_t byte_count(std::string_view argument, int64_t least, std::string_view complaint) {
  const int64_t count = scan_signed(argument, 10).value;
  if (count < least) fatal("%s", complaint);
  return std::min<int64_t>(count, std::numeric_limits<int32_t>::max());
}

} // namespace

std::vector<std::string_view> copy_utility::decode_options(const command_syntax &syntax) {
  bool show_version = false, show_info = false;
  option_parser<copy_option> parser(arguments, syntax.options);
  while (const auto option = parser.next()) {
    if (option->kind == option_kind::invalid) exit_with_usage(syntax.usage, 1);
    const copy_option id = option->id;
    if (id == help) exit_with_usage(syntax.usage, 0);
    show_version |= id == version;
    show_info |= id == info;
    if (!decode_file_option(id, option->text()) && !decode_section_option(id, option->text()) &&
        !decode_contents_option(id, option->argument) && !decode_stripping_option(id) &&
        !decode_symbol_option(id, option->text()))
      check_pe_option(id, option->text());
  }
  if (show_info) xexit(display_info(library) != 0 || has_bad_option);
  if (show_version) print_version(syntax.program);
  if (!settings.output_target) settings.output_target = settings.input_target;
  return parser.operands();
}

bool copy_utility::decode_file_option(copy_option option, std::string_view argument) {
  switch (option) {
  case input_target: settings.input_target = argument; break;
  case output_target: settings.output_target = argument; break;
  case target: settings.input_target = settings.output_target = argument; break;
  case copy_option::output_file: output_file = argument; break;
  case binary_architecture:
    settings.input_arch = orx_scan_arch(argument);
    if (!settings.input_arch) fatal("architecture %s unknown", argument);
    break;
  case verbose: settings.verbose = true; break;
  case preserve_dates: settings.preserve_dates = true; break;
  case deterministic: settings.deterministic = true; break;
  case not_deterministic: settings.deterministic = false; break;
  case debugging: settings.convert_debugging = true; break;
  case add_debuglink: settings.gnu_debuglink_filename = argument; break;
  case set_start: settings.set_start = parse_vma(argument, "--set-start"); break;
  case change_start: settings.change_start = parse_vma(argument, "--change-start"); break;
  case writable_text: force_file_flag(WP_TEXT, false); break;
  case readonly_text: force_file_flag(WP_TEXT, true); break;
  case pure: force_file_flag(D_PAGED, true); break;
  case impure: force_file_flag(D_PAGED, false); break;
  case alt_machine_code:
    settings.use_alt_mach_code = scan_unsigned(argument).value;
    if (settings.use_alt_mach_code == 0) fatal("unable to parse alternative machine code");
    break;
  case srec_len:
    library.settings.srec_chunk =
        std::min<orx_vma>(parse_vma(argument, "--srec-len"), std::numeric_limits<unsigned>::max());
    break;
  case srec_force_s3: library.settings.srec_s3_forced = true; break;
  default: return false;
  }
  return true;
}

void copy_utility::force_file_flag(object_flags flag, bool on) {
  settings.orx_flags_to_set.set(flag, on);
  settings.orx_flags_to_clear.set(flag, !on);
}

bool copy_utility::decode_section_option(copy_option option, std::string_view argument) {
  switch (option) {
  case only_section: settings.change_sections.add(argument, SECTION_CONTEXT_COPY); break;
  case remove_section: settings.change_sections.add(argument, SECTION_CONTEXT_REMOVE); break;
  case copy_option::change_addresses:
    settings.change_start = settings.change_section_address = parse_vma(argument, "--change-addresses");
    break;
  case change_section_address:
    change_addresses("--change-section-address", argument, SECTION_CONTEXT_VMA | SECTION_CONTEXT_LMA);
    break;
  case change_section_lma: change_addresses("--change-section-lma", argument, SECTION_CONTEXT_LMA); break;
  case change_section_vma: change_addresses("--change-section-vma", argument, SECTION_CONTEXT_VMA); break;
  case copy_option::change_warnings: change_warnings = true; break;
  case no_change_warnings: change_warnings = false; break;
  case set_section_flags: {
    const auto [pattern, flags] = split_assignment("--set-section-flags", argument);
    settings.change_sections.add(pattern, SECTION_CONTEXT_SET_FLAGS).flags = parse_flags(flags);
    break;
  }
  case copy_option::add_section: add_section(argument); break;
  case dump_section: {
    const auto [name, filename] = split_assignment("--dump-section", argument);
    settings.dump_sections.push_front({name, filename});
    break;
  }
  case copy_option::rename_section: rename_section(argument); break;
  case prefix_sections: settings.prefix_sections_string = argument; break;
  case prefix_alloc_sections: settings.prefix_alloc_sections_string = argument; break;
  default: return false;
  }
  return true;
}

/// `addresses` holds both ways of changing each address that the option is about.
void copy_utility::change_addresses(std::string_view option, std::string_view argument, section_context addresses) {
  size_t sign = argument.find('=');
  if (sign == std::string_view::npos) sign = argument.find('+');
  if (sign == std::string_view::npos) sign = argument.find('-');
  if (sign == std::string_view::npos) fatal("bad format for %s", option);

  const orx_vma magnitude = parse_vma(argument.substr(sign + 1), option);
  const orx_vma value = argument[sign] == '-' ? -magnitude : magnitude;
  constexpr section_context setting = SECTION_CONTEXT_SET_VMA | SECTION_CONTEXT_SET_LMA;
  section_change &change =
      settings.change_sections.add(argument.substr(0, sign), addresses & (argument[sign] == '=' ? setting : ~setting));
  if (addresses.any(SECTION_CONTEXT_VMA)) change.vma_val = value;
  if (addresses.any(SECTION_CONTEXT_LMA)) change.lma_val = value;
}

void copy_utility::add_section(std::string_view argument) {
  const auto [name, filename] = split_assignment("--add-section", argument);
  const auto opened = file_descriptor::open_for_reading(filename);
  if (!opened) fatal("cannot open: %s: %s", filename, xstrerror(errno));
  auto contents = mapped_file::from_descriptor(opened.get());
  if (!contents) fatal("%s: fread failed", filename);
  settings.add_sections.push_front({name, filename, std::move(*contents)});
}

void copy_utility::rename_section(std::string_view argument) {
  const auto [old_name, rest] = split_assignment("--rename-section", argument);
  section_rename rename{rest.substr(0, rest.find(','))};
  if (old_name.empty() || rename.new_name.empty()) fatal("bad format for %s", "--rename-section");
  if (rename.new_name != rest) rename.flags = parse_flags(rest.substr(rename.new_name.size() + 1));
  if (settings.section_renames.try_emplace(old_name, rename).first->second != rename)
    fatal("Multiple renames of section %s", old_name);
}

bool copy_utility::decode_contents_option(copy_option option, std::optional<std::string_view> argument) {
  switch (option) {
  case interleave:
    settings.lane.interleave = argument ? byte_count(*argument, 1, "interleave must be positive") : default_interleave;
    break;
  case interleave_width: settings.lane.width = byte_count(*argument, 1, "interleave width must be positive"); break;
  case byte: settings.lane.byte = byte_count(*argument, 0, "byte number must be non-negative"); break;
  case gap_fill: set_gap_fill(*argument); break;
  case pad_to: settings.pad_to = parse_vma(*argument, "--pad-to"); break;
  case reverse_bytes: set_reverse_bytes(*argument); break;
  case compress_debug_sections: settings.debug_section_flags = ORX_COMPRESS; break;
  case decompress_debug_sections: settings.debug_section_flags = ORX_DECOMPRESS; break;
  default: return false;
  }
  return true;
}

void copy_utility::set_gap_fill(std::string_view argument) {
  const orx_vma value = parse_vma(argument, "--gap-fill");
  settings.gap_fill = static_cast<uint8_t>(value);
  if (value != *settings.gap_fill)
    non_fatal("Warning: truncating gap-fill from 0x%016lx to 0x%x", value, *settings.gap_fill);
}

void copy_utility::set_reverse_bytes(std::string_view argument) {
  constexpr std::string_view complaint = "number of bytes to reverse must be positive and even";
  const int64_t previous = std::exchange(settings.reverse_bytes, byte_count(argument, 1, complaint));
  if (settings.reverse_bytes % 2 != 0) fatal("%s", complaint);
  if (previous != 0 && previous != settings.reverse_bytes)
    non_fatal("Warning: ignoring previous --reverse-bytes value of %d", previous);
}

bool copy_utility::decode_stripping_option(copy_option option) {
  switch (option) {
  case strip_all: settings.strip_symbols = STRIP_ALL; break;
  case strip_debug: settings.strip_symbols = STRIP_DEBUG; break;
  case strip_dwo: settings.strip_symbols = STRIP_DWO; break;
  case strip_unneeded: settings.strip_symbols = STRIP_UNNEEDED; break;
  case only_keep_debug: settings.strip_symbols = STRIP_NONDEBUG; break;
  case extract_dwo: settings.strip_symbols = STRIP_NONDWO; break;
  case extract_symbol: settings.extract_symbol = true; break;
  case discard_all: settings.discard_locals = LOCALS_ALL; break;
  case discard_locals: settings.discard_locals = LOCALS_START_L; break;
  case keep_file_symbols: settings.keep_file_symbols = true; break;
  default: return false;
  }
  return true;
}

bool copy_utility::decode_symbol_option(copy_option option, std::string_view argument) {
  for (const auto &[name, file, list] : symbol_list_options) {
    if (option == name) (settings.*list).add(argument);
    if (option == file && !(settings.*list).add_specific_symbols(argument)) has_bad_option = true;
    if (option == name || option == file) return true;
  }
  switch (option) {
  case wildcard: settings.wildcard = true; break;
  case localize_hidden: settings.localize_hidden = true; break;
  case weaken: settings.weaken = true; break;
  case change_leading_char: settings.change_leading_char = true; break;
  case remove_leading_char: settings.remove_leading_char = true; break;
  case prefix_symbols: settings.prefix_symbols_string = argument; break;
  case redefine_sym: {
    const auto [source, new_name] = split_assignment("--redefine-sym", argument);
    settings.redefine_sym_list.append("--redefine-sym", source, new_name);
    break;
  }
  case redefine_syms: settings.redefine_sym_list.append_file(argument); break;
  default: return false;
  }
  return true;
}

} // namespace corvel
