#include "corvel/strings/strings_finder.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/number_parsing.h"
#include "libquarn/option_parser.h"
#include "orx/core/file_io.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/section_contents.h"

#include <cerrno>
#include <unistd.h>

namespace corvel {
namespace {

constexpr std::string_view usage_text = R"([option(s)] [file(s)]
 Display printable strings in [file(s)] (stdin by default)
 The options are:
  -a - --all                Scan the whole of each file (the default)
  -d --data                 Scan only the loaded sections of object files
  -f --print-file-name      Put the file's name before each string
  -n --bytes=<number>       Print runs of at least <number> characters (default 4)
  -<number>                 The same as -n <number>
  -t --radix={o,d,x}        Put each string's offset before it, in base 8, 10 or 16
  -o                        The same as --radix=o
  -w --include-all-whitespace Let all white space be part of a string
  -T --target=<name>        Read object files in this format
  -e --encoding={s,S,b,l,B,L} Select character size and endianness:
                            s is 7 bits, S 8, b and l 16, B and L 32
  @<file>                   Read options from <file>
  -h --help                 Print this help
  -v -V --version           Print the version
)";

enum class option_id {
  all,
  data,
  file_name,
  minimum,
  digit,
  radix,
  octal,
  whitespace,
  encoding,
  target,
  help,
  version
};
using enum option_id;

std::vector<option_row<option_id>> option_table() {
  std::vector<option_row<option_id>> rows = {
      {all, 'a', "all"},
      {data, 'd', "data"},
      {file_name, 'f', "print-file-name"},
      {minimum, 'n', "bytes", option_argument::required},
      {radix, 't', "radix", option_argument::required},
      {octal, 'o'},
      {whitespace, 'w', "include-all-whitespace"},
      {encoding, 'e', "encoding", option_argument::required},
      {target, 'T', "target", option_argument::required},
      {help, 'h', "help"},
      {help, 'H'},
      {version, 'v', "version"},
      {version, 'V'},
  };
  for (char letter = '0'; letter <= '9'; ++letter) rows.push_back({digit, letter});
  return rows;
}

int64_t parse_length(std::string_view text) {
  const auto number = scan_signed(text);
  if (number.length != text.size()) fatal("invalid integer argument %s", text);
  return number.value;
}

} // namespace

int strings_finder::execute() {
  const std::vector<std::string_view> files = decode_options();
  if (files.empty()) return scan_stream("{standard input}", STDIN_FILENO) ? 0 : 1;
  if (std::ranges::count(files, "-") == std::ssize(files)) exit_with_usage(usage_text, 1);

  int status = 0;
  for (const std::string_view name : files) {
    if (name == "-")
      datasection_only_ = false;
    else if (!scan_file(name))
      status = 1;
  }
  return status;
}

std::vector<std::string_view> strings_finder::decode_options() {
  int64_t length = settings_.string_min;
  std::optional<size_t> numeric_argument;
  option_parser parser(arguments, option_table(), {.order = operand_order::in_order});
  std::vector<std::string_view> files;
  for (size_t index = parser.index(); const auto option = parser.next(); index = parser.index()) {
    if (option->kind == option_kind::invalid) exit_with_usage(usage_text, 1);
    if (option->kind == option_kind::operand) {
      files.push_back(option->text());
      continue;
    }
    switch (option->id) {
    case all: datasection_only_ = false; break;
    case data: datasection_only_ = true; break;
    case file_name: settings_.print_filenames = true; break;
    case minimum: length = parse_length(option->text()); break;
    case digit: numeric_argument = index; break;
    case radix: settings_.address_radix = one_letter_of("odx", option->text()); break;
    case octal: settings_.address_radix = 'o'; break;
    case whitespace: settings_.include_all_whitespace = true; break;
    case encoding:
      settings_.encoding =
          *std::ranges::find(string_encodings, one_letter_of("sSblBL", option->text()), &string_encoding::letter);
      break;
    case target: target_ = option->argument; break;
    case help: exit_with_usage(usage_text, 0);
    case version: print_version("strings");
    }
  }
  if (numeric_argument) length = parse_length(std::string_view(arguments[*numeric_argument]).substr(1));
  if (length < 1) fatal("invalid minimum string length %d", length);
  settings_.string_min = length;
  std::ranges::copy(parser.operands(), std::back_inserter(files));
  return files;
}

char strings_finder::one_letter_of(std::string_view letters, std::string_view argument) const {
  if (argument.size() != 1 || argument.find_first_of(letters) != 0) exit_with_usage(usage_text, 1);
  return argument[0];
}

bool strings_finder::scan_file(std::string_view name) {
  if (!locate_file(name)) return false;
  if (datasection_only_ && scan_data_sections(name)) return true;
  const auto file = file_descriptor::open_for_reading(name);
  if (!file) non_fatal("%s: %s", name, xstrerror(errno));
  return file && scan_stream(name, file.get());
}

/// False when the file is no object, or has no such section.
bool strings_finder::scan_data_sections(std::string_view name) {
  const auto file = orx_openr(library, name, target_);
  if (!file || !orx_check_format(*file, orx_object)) return false;

  bool got_a_section = false;
  for (asection &section : file->sections) {
    if (!section.flags.all(SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS)) continue;
    if (section.size == 0 || section.size >= orx_get_size(*file)) continue;
    const auto contents = orx_get_full_section_contents(section);
    if (!contents) continue;
    string_scanner scanner(settings_, name, section.filepos, standard_output());
    scanner.scan(*contents);
    scanner.finish();
    got_a_section = true;
  }
  return got_a_section;
}

bool strings_finder::scan_stream(std::string_view name, int descriptor) const {
  string_scanner scanner(settings_, name, 0, standard_output());
  std::array<uint8_t, 65536> block;
  std::optional<size_t> count;
  while ((count = read_some(descriptor, block)) > 0u) scanner.scan(byte_view(block).first(*count));
  const int error = errno;
  scanner.finish();
  if (!count) non_fatal("%s: %s", name, xstrerror(error));
  return count.has_value();
}

} // namespace corvel
