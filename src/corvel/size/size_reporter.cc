/*
 * Reports how much room the sections of objects, core files and archive members take, either as
 * one Berkeley line of text, data and bss or as a System V table with a row for each section.
 * Options are decoded first; each file is then opened, walked if it is an archive, and checked as
 * an object and, failing that, perhaps as a core file before its sizes are printed. The Berkeley
 * sums also build up in totals_, which can be printed only after the last file. Bad input is
 * reported and noted in return_code_, and the run goes on.
 */
#include "corvel/size/size_reporter.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

constexpr std::string_view usage_text = R"([option(s)] [file(s)]
 Displays the sizes of sections inside binary files
 If no input file(s) are specified, a.out is assumed
 The options are:
  -A|-B     --format={sysv|berkeley}  Choose the layout (default is berkeley)
  -o|-d|-x  --radix={8|10|16}         Print numbers in octal, decimal or hexadecimal
  -t        --totals                  Add a line of totals (berkeley only)
            --common                  Count the common symbols too
            --target=<name>           Read the files in this object format
            @<file>                   Read options from <file>
            --help                    Print this help
  -v        --version                 Print the version

)";

// Exit statuses. A later failure replaces an earlier one: an unreadable file followed by an
// unrecognised one gives 3, and the other way round gives 1.
constexpr int unreadable_file = 1, damaged_archive = 2, unrecognised_file = 3;

enum class option_id {
  system_v,
  berkeley,
  layout,
  octal,
  decimal,
  hex,
  radix,
  totals,
  common,
  target,
  version,
  help,
  brief_help,
  ignored
};
using enum option_id;

// --help and -h differ: the long one prints the help with status 0, while the letters share the
// path of an invalid option and end with status 1.
constexpr option_row<option_id> options[] = {
    {system_v, 'A'},
    {berkeley, 'B'},
    {octal, 'o'},
    {decimal, 'd'},
    {hex, 'x'},
    {common, no_letter, "common"},
    {layout, no_letter, "format", option_argument::required},
    {radix, no_letter, "radix", option_argument::required},
    {target, no_letter, "target", option_argument::required},
    {totals, 't', "totals"},
    {version, 'V', "version"},
    {version, 'v'},
    {help, no_letter, "help"},
    {brief_help, 'h'},
    {brief_help, 'H'},
    {ignored, 'f'},
};

// Gives 0 for executables and shared libraries, where the linker has already given common symbols
// their place in a section.
uint64_t common_size_of(orx &file) {
  if (file.flags.none(HAS_SYMS) || file.flags.any(EXEC_P | DYNAMIC)) return 0;
  const auto symbols = orx_canonicalize_symtab(file);
  if (!symbols) orx_fatal(file.filename);
  uint64_t size = 0;
  // The value of a common symbol is its size, not an address, so the values add up to the room
  // needed. The symbol that stands for the section itself is left out.
  for (const asymbol *symbol : *symbols)
    if (orx_is_com_section(symbol->section) && symbol->flags.none(BSF_SECTION_SYM)) size += symbol->value;
  return size;
}

// Empty for a file of its own; " (ex l.a)" for a member of l.a.
std::string archive_note(const orx &file) {
  return file.my_archive ? format(" (ex %s)", file.my_archive->filename) : "";
}

} // namespace

int size_reporter::execute() {
  std::vector<std::string_view> files = decode_options();
  if (files.empty()) files = {"a.out"};
  for (const std::string_view name : files) display_file(name);
  // Only print_berkeley adds to the totals, so the System V layout has none to show.
  if (show_totals_ && berkeley_format_) print_sums(totals_, "(TOTALS)\n");
  return return_code_;
}

std::vector<std::string_view> size_reporter::decode_options() {
  bool show_version = false, show_help = false;
  option_parser parser(arguments, options);
  while (const auto option = parser.next()) {
    // An invalid option is turned into brief_help before its id is looked at.
    switch (option->kind == option_kind::invalid ? brief_help : option->id) {
    case system_v: berkeley_format_ = false; break;
    case berkeley: berkeley_format_ = true; break;
    case layout: set_format(option->text()); break;
    case octal: radix_ = 8; break;
    case decimal: radix_ = 10; break;
    case hex: radix_ = 16; break;
    case radix: set_radix(option->text()); break;
    case totals: show_totals_ = true; break;
    case common: show_common_ = true; break;
    case target: target_ = option->argument; break;
    case version: show_version = true; break;
    case help: show_help = true; break;
    case brief_help: exit_with_usage(usage_text, 1);
    case ignored: break;
    }
  }
  // Version and help wait until all options are read, so "--help" followed by an invalid option
  // ends with status 1. If both are given, the version comes first.
  if (show_version) print_version("size");
  if (show_help) exit_with_usage(usage_text, 0);
  return parser.operands();
}

// The first letter decides: "s" and "sysv" are the same. An empty name fails the test, as npos is
// not 0.
void size_reporter::set_format(std::string_view name) {
  if (name.find_first_of("bBsS") != 0) {
    non_fatal("invalid argument to --format: %s", name);
    exit_with_usage(usage_text, 1);
  }
  berkeley_format_ = name.find_first_of("bB") == 0;
}

void size_reporter::set_radix(std::string_view number) {
  const int64_t value = scan_signed(number, 10).value;
  if (value != 8 && value != 10 && value != 16) {
    non_fatal("Invalid radix: %s\n", number);
    exit_with_usage(usage_text, 1);
  }
  radix_ = value;
}

// A file that is no archive goes to display_orx as it is, where it may still prove to be an object
// or a core file.
void size_reporter::display_file(std::string_view name) {
  if (!is_usable_input(name)) {
    return_code_ = unreadable_file;
    return;
  }
  const auto file = orx_openr(library, name, target_);
  if (!file) {
    orx_nonfatal(name);
    return_code_ = unreadable_file;
  } else if (!orx_check_format(*file, orx_archive)) {
    display_orx(*file);
  } else if (!for_each_member(*file, [&](orx &member) {
               // A member that is itself an archive is passed over without a message.
               if (!orx_check_format(member, orx_archive)) display_orx(member);
             })) {
    // The sizes of the members read before the damage have been printed by now and stay.
    orx_nonfatal(name);
    return_code_ = damaged_archive;
  }
}

// Ends the line that print_sizes leaves open, with a bare line end for an object or a note for a
// core file.
void size_reporter::display_orx(orx &file) {
  output_stream &out = standard_output();
  std::vector<std::string_view> matching;
  if (orx_check_format_matches(file, orx_object, matching)) {
    print_sizes(file);
    out.put('\n');
    return;
  }
  // An object that is cut short or damaged is no core file either, and the reason is the one to tell.
  const orx_error_type as_object = orx_get_error();
  // Only these two errors say that the file is something other than an object. With any other, the
  // core check is skipped, so its own error cannot hide the first.
  const bool may_be_core = as_object == orx_error_file_not_recognized || as_object == orx_error_wrong_format;
  if (may_be_core && orx_check_format_matches(file, orx_core, matching)) {
    print_sizes(file);
    out.write(" (core file");
    if (const auto command = orx_core_file_failing_command(file)) out.print(" invoked as %s", *command);
    out.write(")\n\n");
  } else {
    report_unrecognised(file.filename, matching);
    return_code_ = unrecognised_file;
  }
}

// The Berkeley layout adds the common size to bss; System V gives it a row of its own.
void size_reporter::print_sizes(orx &file) {
  const uint64_t common_size = show_common_ ? common_size_of(file) : 0;
  if (berkeley_format_)
    print_berkeley(file, common_size);
  else
    print_system_v(file, common_size);
}

void size_reporter::print_berkeley(const orx &file, uint64_t common_size) {
  sums sizes{.bss = common_size};
  for (const asection &section : file.sections) {
    // Sections that take no memory when the program runs, such as debugging information, are not
    // counted.
    if (section.flags.none(SEC_ALLOC)) continue;
    // The order of the tests matters: read-only data has contents too, but counts as text because
    // that test comes first. Writable contents are data, and what has no contents, such as .bss,
    // is left for bss.
    uint64_t &sum = section.flags.any(SEC_CODE | SEC_READONLY) ? sizes.text
                    : section.flags.any(SEC_HAS_CONTENTS)      ? sizes.data
                                                               : sizes.bss;
    sum += section.size;
  }
  // The flag is set as it is read, so the header comes out once in a run, before the first line of
  // sizes.
  if (!std::exchange(header_printed_, true))
    standard_output().print("   text\t   data\t    bss\t    %s\t    hex\tfilename\n", radix_ == 8 ? "oct" : "dec");
  print_sums(sizes, file.filename + archive_note(file));
  totals_ = {totals_.text + sizes.text, totals_.data + sizes.data, totals_.bss + sizes.bss};
}

// Sizes of 100, 20 and 8 give a total of 128, shown as 128 and again as 80 in hexadecimal. With
// radix 16 the first three columns are hexadecimal, but the fourth stays decimal. No line end is
// added: the caller puts it in the name or writes it afterwards.
void size_reporter::print_sums(const sums &sizes, std::string_view name) const {
  const uint64_t total = sizes.text + sizes.data + sizes.bss;
  standard_output().print("%7s\t%7s\t%7s\t%7s\t%7lx\t%s", in_radix(sizes.text), in_radix(sizes.data),
                          in_radix(sizes.bss), radix_ == 8 ? format("%lo", total) : format("%lu", total), total, name);
}

void size_reporter::print_system_v(const orx &file, uint64_t common_size) const {
  struct row {
    std::string_view name;
    uint64_t size, address;
  };
  std::vector<row> rows;
  for (const asection &section : file.sections)
    if (!orx_is_com_section(&section)) rows.push_back({section.name, section.size, section.vma});
  if (show_common_) rows.push_back({"*COM*", common_size, 0});

  // Not a real row: it gathers the longest name, the sum of the sizes and the highest address,
  // from which the column widths and the last line are taken.
  row extent{};
  for (const auto &[name, size, address] : rows)
    extent = {name.size() > extent.name.size() ? name : extent.name, extent.size + size,
              std::max(extent.address, address)};
  // At least 4, the length of the headings "size" and "addr". The sum is no smaller than any one
  // size, so its width fits the whole column unless the sum overflows.
  const auto width_of = [&](uint64_t number) { return std::max<size_t>(in_radix(number).size(), 4); };

  output_stream &out = standard_output();
  const auto print_row = [&](std::string_view name, std::string_view size, std::string_view address) {
    out.print("%-*s   %*s   %*s\n", extent.name.size(), name, width_of(extent.size), size, width_of(extent.address),
              address);
  };
  out.print("%s  %s:\n", file.filename, archive_note(file));
  print_row("section", "size", "addr");
  for (const auto &[name, size, address] : rows) print_row(name, in_radix(size), in_radix(address));
  out.print("%-*s   %*s\n\n", extent.name.size(), "Total", width_of(extent.size), in_radix(extent.size));
}

// Adds the prefix of the radix: 64 becomes "0100", "64" or "0x40". A radix other than 8 or 16 is
// printed as decimal.
std::string size_reporter::in_radix(uint64_t number) const {
  return radix_ == 8 ? format("0%lo", number) : radix_ == 16 ? format("0x%lx", number) : format("%lu", number);
}

} // namespace corvel
