/*
 * Decodes a command line by handing the platform's `getopt_long` a table built from the rows and a
 * private array of argument pointers. The constructor puts the order prefix into `letters` before
 * the rows append theirs, since the platform looks for it only at the front. Each `scan` makes one
 * platform call and turns the code back into a row number, by lookup for a letter and by
 * subtraction for a long name. `seek` and `call_platform` share `base`, `index` and `restart`.
 */
#include "libquarn/option_parser.h"

#include "libquarn/objalloc.h"
#include "libquarn/output_stream.h"

#include <algorithm>
#include <array>
#include <climits>
#include <getopt.h>

namespace {

/// What the platform returns for an operand in its place, and the first code that no letter can have.
constexpr int operand_code = 1;
constexpr int first_long_code = UCHAR_MAX + 1;

int platform_argument(option_argument argument) {
  if (argument == option_argument::none) return no_argument;
  return argument == option_argument::required ? required_argument : optional_argument;
}

std::string_view letter_suffix(option_argument argument) {
  if (argument == option_argument::none) return "";
  return argument == option_argument::required ? ":" : "::";
}

std::string_view order_prefix(operand_order order) {
  if (order == operand_order::permute) return "";
  return order == operand_order::in_order ? "-" : "+";
}

} // namespace

struct option_scanner::state {
  option_syntax syntax;
  std::string letters;
  std::array<std::optional<size_t>, first_long_code> row_of_letter;
  objalloc name_storage;
  std::vector<option> names = {option{}}; ///< Ends with an empty record.

  /// The platform permutes these pointers but never writes through them.
  std::vector<char *> arguments;
  /// The platform can only restart after the program name, so it is shown the command line from here on.
  size_t base = 0;
  size_t index = 1;
  bool restart = true;

  int call_platform() {
    opterr = syntax.report_errors ? 1 : 0;
    // Zero, unlike 1, makes the platform start afresh: it reads the order prefix again and forgets
    // its place inside a group of letters.
    if (std::exchange(restart, false)) optind = 0;
    // The program name stands in front of the part shown, so that messages still begin with it.
    // After `seek(3)`, `base` is 2: slot 2 holds the name during the call, and decoding starts at
    // argument 3.
    char *const displaced = std::exchange(arguments[base], arguments[0]);
    const auto decode = syntax.long_only ? getopt_long_only : getopt_long;
    const int count = static_cast<int>(arguments.size() - 1 - base);
    const int code = decode(count, &arguments[base], letters.c_str(), names.data(), nullptr);
    arguments[base] = displaced;
    index = base + static_cast<size_t>(optind);
    return code;
  }
};

option_scanner::option_scanner(std::span<const std::string> arguments, option_syntax syntax)
    : state_(std::make_unique<state>()) {
  state_->syntax = syntax;
  state_->letters = order_prefix(syntax.order);
  for (const std::string &argument : arguments) state_->arguments.push_back(const_cast<char *>(argument.c_str()));
  // A lone program name keeps index 1 in range, and `operands` is then empty.
  if (arguments.empty()) state_->arguments.push_back(const_cast<char *>(""));
  state_->arguments.push_back(nullptr);
}

option_scanner::option_scanner(option_scanner &&) noexcept = default;
option_scanner &option_scanner::operator=(option_scanner &&) noexcept = default;
option_scanner::~option_scanner() = default;

void option_scanner::add_row(const option_row<size_t> &row) {
  if (row.letter != no_letter) {
    state_->letters.append(1, row.letter).append(letter_suffix(row.argument));
    state_->row_of_letter[static_cast<unsigned char>(row.letter)] = row.id;
  }
  if (!row.name.empty()) {
    // Row 3 gets the code 256 + 3 = 259, which `scan` turns back into 3.
    const option record = {state_->name_storage.copy(row.name).data(), platform_argument(row.argument), nullptr,
                           first_long_code + static_cast<int>(row.id)};
    state_->names.insert(state_->names.end() - 1, record);
  }
}

std::optional<parsed_option<size_t>> option_scanner::scan() {
  // The platform's complaints bypass our streams, and must not overtake what is waiting there.
  standard_output().flush();
  const int code = state_->call_platform();
  if (code == -1) return std::nullopt;

  parsed_option<size_t> found;
  if (optarg != nullptr) found.argument = optarg;
  if (code == operand_code) {
    found.kind = option_kind::operand;
  } else if (code >= first_long_code) {
    found.kind = option_kind::option;
    // A letter without a row falls through and leaves `found` invalid.
    found.id = static_cast<size_t>(code - first_long_code);
  } else if (const auto row = state_->row_of_letter[static_cast<unsigned char>(code)]; row && code != '?') {
    found.kind = option_kind::option;
    found.id = *row;
  }
  return found;
}

std::vector<std::string_view> option_scanner::operands() const {
  return {state_->arguments.begin() + static_cast<ptrdiff_t>(state_->index), state_->arguments.end() - 1};
}

size_t option_scanner::index() const { return state_->index; }

void option_scanner::seek(size_t index) {
  // With three arguments and the final null, 0 becomes 1, which keeps `base` from wrapping, and 10
  // becomes 3, where the next `scan` finds nothing.
  state_->index = std::clamp<size_t>(index, 1, state_->arguments.size() - 1);
  state_->base = state_->index - 1;
  state_->restart = true;
}
