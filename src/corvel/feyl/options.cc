/*
 * Decodes the command line into one `dump_options`. The table ties letters and long names to ids,
 * and the parser yields the options one by one. Each goes to `request_display` first and to
 * `modify` only if it asks for no display, so both fill the same result in the order of the
 * command line, and a later single value replaces an earlier one. Only after the last option come
 * the version, the test that something is to be displayed, and the file names.
 */
#include "corvel/feyl/options.h"

#include "corvel/common/messages.h"
#include "corvel/common/utility.h"
#include "corvel/feyl/usage.h"
#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"

namespace corvel {
namespace {

// clang-format off
enum class option_id {
  // Those that ask for a display.
  all_headers, archive_headers, debugging, debugging_tags, disassemble, disassemble_all, dwarf_letters, dwarf_names,
  dynamic_reloc, dynamic_syms, file_headers, full_contents, help, info, private_contents, private_headers, reloc,
  section_headers, source, stabs, syms, version,
  // Those that modify one.
  adjust_vma, architecture, demangle, disassemble_zeroes, disassembler_options, dwarf_check, dwarf_depth, dwarf_start,
  endian_letter, endian_name, file_offsets, file_start_context, include, insn_width, line_numbers, no_show_raw_insn,
  prefix, prefix_addresses, prefix_strip, section, show_raw_insn, special_syms, start_address, stop_address, target,
  wide,
};
// clang-format on
using enum option_id;
using enum option_argument;

// Several rows may share an id, as with "headers" and "section-headers". A row without an argument
// kind takes no argument, so `-C` can't name a demangling style while `--demangle` can. The two
// DWARF options and the two endian options have ids of their own because their letter and long
// forms read the argument differently. A new id needs a row here and a case in one of the two
// switches below.
constexpr option_row<option_id> option_table[] = {
    {adjust_vma, no_letter, "adjust-vma", required},
    {all_headers, 'x', "all-headers"},
    {private_headers, 'p', "private-headers"},
    {private_contents, 'P', "private", required},
    {architecture, 'm', "architecture", required},
    {archive_headers, 'a', "archive-headers"},
    {debugging, 'g', "debugging"},
    {debugging_tags, 'e', "debugging-tags"},
    {demangle, no_letter, "demangle", optional},
    {demangle, 'C'},
    {disassemble, 'd', "disassemble"},
    {disassemble_all, 'D', "disassemble-all"},
    {disassembler_options, 'M', "disassembler-options", required},
    {disassemble_zeroes, 'z', "disassemble-zeroes"},
    {dynamic_reloc, 'R', "dynamic-reloc"},
    {dynamic_syms, 'T', "dynamic-syms"},
    {endian_name, no_letter, "endian", required},
    {endian_letter, 'E', {}, required},
    {file_headers, 'f', "file-headers"},
    {file_offsets, 'F', "file-offsets"},
    {file_start_context, no_letter, "file-start-context"},
    {full_contents, 's', "full-contents"},
    {section_headers, 'h', "headers"},
    {help, 'H', "help"},
    {info, 'i', "info"},
    {line_numbers, 'l', "line-numbers"},
    {no_show_raw_insn, no_letter, "no-show-raw-insn"},
    {prefix_addresses, no_letter, "prefix-addresses"},
    {reloc, 'r', "reloc"},
    {section, 'j', "section", required},
    {section_headers, no_letter, "section-headers"},
    {show_raw_insn, no_letter, "show-raw-insn"},
    {source, 'S', "source"},
    {special_syms, no_letter, "special-syms"},
    {include, 'I', "include", required},
    {dwarf_names, no_letter, "dwarf", optional},
    {dwarf_letters, 'W', {}, optional},
    {stabs, 'G', "stabs"},
    {start_address, no_letter, "start-address", required},
    {stop_address, no_letter, "stop-address", required},
    {syms, 't', "syms"},
    {target, 'b', "target", required},
    {version, 'V', "version"},
    {version, 'v'},
    {wide, 'w', "wide"},
    {prefix, no_letter, "prefix", required},
    {prefix_strip, no_letter, "prefix-strip", required},
    {insn_width, no_letter, "insn-width", required},
    {dwarf_depth, no_letter, "dwarf-depth", required},
    {dwarf_start, no_letter, "dwarf-start", required},
    {dwarf_check, no_letter, "dwarf-check"},
};

// Meant for one command line: `decode` moves the result out of the object.
class option_decoder {
public:
  explicit option_decoder(const orx_library &library) : library_(library) {}

  dump_options decode(const argument_vector &arguments) {
    bool display_requested = false;
    option_parser parser(arguments, option_table);
    while (const auto option = parser.next()) {
      if (option->kind == option_kind::invalid) exit_with_dumper_usage(library_, usage_reason::bad_option);
      // The order matters: `modify` ignores ids it doesn't know, so a display option sent there
      // would be lost without a word.
      if (request_display(*option))
        display_requested = true;
      else
        modify(*option);
    }
    // Waits until all options are read, so a bad option anywhere on the line gives the usage text
    // instead of the version.
    if (show_version_) print_version("feyl");
    if (!display_requested) exit_with_dumper_usage(library_, usage_reason::nothing_to_display);
    // The operands are taken once the loop has used up the options.
    options_.files = parser.operands();
    // Without operands the dumper reads "a.out", the traditional name of a linker's output.
    if (options_.files.empty()) options_.files = {"a.out"};
    return std::move(options_);
  }

private:
  /// False when the option asks for no display.
  bool request_display(const parsed_option<option_id> &option) {
    // The default case is what passes an option on to `modify`, so a display without a case here
    // would count as no display at all.
    switch (option.id) {
    case all_headers:
      // Stands for the archive, file, private and section headers, the relocations and the
      // symbols. The dynamic tables must still be asked for by name.
      options_.dump_ar_hdrs = options_.dump_file_header = options_.dump_private_headers = true;
      options_.dump_section_headers = options_.dump_reloc_info = options_.dump_symtab = true;
      break;
    case archive_headers: options_.dump_ar_hdrs = true; break;
    case debugging: options_.dump_debugging = true; break;
    case debugging_tags:
      // Tags are a form of the debugging display, so that is turned on too, along with demangling
      // in no particular style.
      options_.dump_debugging = options_.dump_debugging_tags = true;
      options_.names.enable_demangling(std::nullopt);
      break;
    case disassemble: options_.disassemble = true; break;
    // Sets both, since `disassemble` asks for the display and `disassemble_all` only widens what
    // it covers.
    case disassemble_all: options_.disassemble = options_.disassemble_all = true; break;
    case dwarf_letters:
    case dwarf_names: select_dwarf(option); break;
    case dynamic_reloc: options_.dump_dynamic_reloc_info = true; break;
    case dynamic_syms: options_.dump_dynamic_symtab = true; break;
    case file_headers: options_.dump_file_header = true; break;
    case full_contents: options_.dump_section_contents = true; break;
    // Exits at once, so later options are not looked at and no break is needed before the next
    // case.
    case help: exit_with_dumper_usage(library_, usage_reason::asked_for);
    case info: options_.formats_info = true; break;
    case private_contents: options_.dump_private_options = true; break;
    case private_headers: options_.dump_private_headers = true; break;
    case reloc: options_.dump_reloc_info = true; break;
    case section_headers: options_.dump_section_headers = true; break;
    // Source text appears within disassembly, so asking for it asks for that as well.
    case source: options_.disassemble = options_.with_source_code = true; break;
    case stabs: options_.dump_stab_section_info = true; break;
    case syms: options_.dump_symtab = true; break;
    // Counts as a display, which keeps `--version` alone from ending in the usage text for nothing
    // to display.
    case version: show_version_ = true; break;
    default: return false;
    }
    return true;
  }

  void modify(const parsed_option<option_id> &option) {
    const std::string_view text = option.text();
    switch (option.id) {
    case adjust_vma: options_.adjust_section_vma = parse_vma(text, "--adjust-vma"); break;
    case architecture: options_.machine = text; break;
    // Hands on the optional argument itself, not `text`, so a missing style stays distinct from a
    // given one.
    case demangle: options_.names.enable_demangling(option.argument); break;
    case disassemble_zeroes: options_.disassemble_zeroes = true; break;
    case disassembler_options:
      // Repeated options add up, joined by commas: `-M one -M two` gives "one,two".
      format_to(options_.disassembler_options, "%s%s", options_.disassembler_options.empty() ? "" : ",", text);
      break;
    case dwarf_check: options_.dwarf.dwarf_check = true; break;
    case dwarf_depth: options_.dwarf.dwarf_cutoff_level = static_cast<int>(scan_unsigned(text).value); break;
    case dwarf_start:
      options_.dwarf.dwarf_start_die = scan_unsigned(text).value;
      // Output that starts at a chosen entry also leaves out the file's heading, much as the unit
      // walk then leaves out its own headers.
      options_.suppress_orx_header = true;
      break;
    case endian_letter: set_endian_by_letter(text); break;
    case endian_name: set_endian_by_name(text); break;
    case file_offsets: options_.display_file_offsets = true; break;
    case file_start_context: options_.file_start_context = true; break;
    case include:
      if (!text.empty()) options_.include_paths.push_back(text);
      break;
    case insn_width: set_insn_width(text); break;
    case line_numbers: options_.with_line_numbers = true; break;
    case no_show_raw_insn: options_.show_raw_insn = false; break;
    // Cuts trailing slashes: in "/src//" the last other character is at 3, so four characters
    // remain, "/src". If there are only slashes, the search gives `npos`, adding 1 wraps to 0, and
    // the prefix is empty but still set.
    case prefix: options_.prefix = text.substr(0, text.find_last_not_of('/') + 1); break;
    case prefix_addresses: options_.prefix_addresses = true; break;
    case prefix_strip: set_prefix_strip(text); break;
    case section: options_.only_list.push_back(text); break;
    // The field stays unset unless this option or its opposite is given. If both are, the last one
    // wins.
    case show_raw_insn: options_.show_raw_insn = true; break;
    case special_syms: break; // No supported format has symbols that are hidden without it.
    case start_address:
      options_.start_address = parse_vma(text, "--start-address");
      // Either address may come first, so both cases test the range. The test passes until the
      // second address is known, and the message then fits the option that completed the pair.
      if (range_is_empty()) fatal("error: the start address should be before the end address");
      break;
    case stop_address:
      options_.stop_address = parse_vma(text, "--stop-address");
      if (range_is_empty()) fatal("error: the stop address should be after the start address");
      break;
    case target: options_.target = text; break;
    // Width is kept twice, once for the dumper's own tables and once for the DWARF displays.
    case wide: options_.wide_output = options_.dwarf.do_wide = true; break;
    default: break;
    }
  }

  // Without an argument all sections are selected. Otherwise the id tells whether the argument
  // holds letters or names.
  void select_dwarf(const parsed_option<option_id> &option) {
    options_.dump_dwarf_section_info = true;
    if (!option.argument)
      dwarf_select_sections_all(options_.dwarf);
    else if (option.id == dwarf_letters)
      dwarf_select_sections_by_letters(options_.dwarf, *option.argument);
    else
      dwarf_select_sections_by_names(options_.dwarf, *option.argument);
  }

  void set_endian_by_letter(std::string_view letter) {
    // Only these two capital letters are accepted; the long option is more lenient.
    if (letter != "B" && letter != "L") {
      non_fatal("unrecognized -E option");
      exit_with_dumper_usage(library_, usage_reason::bad_option);
    }
    options_.endian = letter == "B" ? ORX_ENDIAN_BIG : ORX_ENDIAN_LITTLE;
  }

  void set_endian_by_name(std::string_view name) {
    // Abbreviations are accepted because the full word is tested for starting with the given text:
    // "b" means big and "lit" means little, but "bigger" is refused.
    const bool big = std::string_view("big").starts_with(name);
    if (!big && !std::string_view("little").starts_with(name)) {
      non_fatal("unrecognized --endian type `%s'", name);
      exit_with_dumper_usage(library_, usage_reason::bad_option);
    }
    options_.endian = big ? ORX_ENDIAN_BIG : ORX_ENDIAN_LITTLE;
  }

  void set_insn_width(std::string_view text) {
    const auto width = static_cast<int>(scan_unsigned(text).value);
    // Zero is refused as well, so a width that is set is at least 1.
    if (width < 1) fatal("error: instruction width must be positive");
    options_.insn_width = width;
  }

  void set_prefix_strip(std::string_view text) {
    // Read as a signed number so that -1 can be recognised and refused before it goes into the
    // unsigned field. Zero is allowed and is also the default.
    const auto levels = static_cast<int>(scan_signed(text, 10).value);
    if (levels < 0) fatal("error: prefix strip must be non-negative");
    options_.prefix_strip = levels;
  }

  // False while either address is missing. Equal addresses count as empty, so a start and stop of
  // 0x1000 are refused while 0x1000 and 0x1001 pass.
  bool range_is_empty() const {
    return options_.start_address && options_.stop_address && *options_.start_address >= *options_.stop_address;
  }

  // Used only for the usage text. It is a reference, so the library must outlive the decoder.
  const orx_library &library_;
  dump_options options_;
  // Set by `request_display` and read after the loop, which is how the version can wait for the
  // remaining options.
  bool show_version_ = false;
};

} // namespace

// Builds a fresh decoder for each call, so nothing carries over from one command line to another.
dump_options decode_dump_options(const argument_vector &arguments, const orx_library &library) {
  return option_decoder(library).decode(arguments);
}

} // namespace corvel
