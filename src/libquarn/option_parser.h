// Command-line decoding from a typed table, by the platform's `getopt_long` and with its rules and messages.
//
//   enum class option_id { output, verbose };
//   constexpr option_row<option_id> options[] = {
//       {option_id::output, 'o', "output", option_argument::required},
//       {option_id::verbose, no_letter, "verbose"},
//   };
//
//   option_parser parser(arguments, options);
//   while (const auto option = parser.next()) {
//     if (option->kind == option_kind::invalid) usage();
//     switch (option->id) { ... }
//   }
//   for (std::string_view file : parser.operands()) ...
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class option_argument { none, required, optional };

/// Marks a row that has only a long name.
inline constexpr char no_letter = '\0';

/// One option. Further spellings are further rows with the same `id`; so is a letter whose argument differs from the
/// long name's.
template <class Id> struct option_row {
  Id id;
  char letter = no_letter;
  std::string_view name = {}; ///< Without dashes; empty for a row that has only a letter.
  option_argument argument = option_argument::none;
};

/// What happens to arguments that are not options.
enum class operand_order {
  permute,  ///< They are gathered for `operands`, wherever they stand.
  in_order, ///< `next` returns each in its place; only those after "--" are left for `operands`.
  stop,     ///< The first one ends the options.
};

struct option_syntax {
  bool long_only = false; ///< A long name may also follow a single dash.
  operand_order order = operand_order::permute;
  bool report_errors = true; ///< Print the platform's message for an invalid option.
};

enum class option_kind {
  option,
  operand, ///< Only with `operand_order::in_order`.
  invalid, ///< Unknown, ambiguous, or with a missing or unwanted argument; also "-?", which the platform cannot tell
           ///< apart.
};

template <class Id> struct parsed_option {
  option_kind kind = option_kind::invalid;
  Id id = {}; ///< Meaningful for `option_kind::option` only.
  /// The option's argument, or the operand. It points into the command line and a NUL follows it.
  std::optional<std::string_view> argument;

  /// The argument, or an empty text when there is none.
  [[nodiscard]] std::string_view text() const { return argument.value_or(std::string_view()); }
};

/// The part of `option_parser` that does not depend on the type of the ids, which here are row numbers.
class option_scanner {
public:
  option_scanner(option_scanner &&) noexcept;
  option_scanner &operator=(option_scanner &&) noexcept;
  ~option_scanner();

  /// The arguments that were not decoded; call it after `next` has returned nothing.
  [[nodiscard]] std::vector<std::string_view> operands() const;

  /// The position in the command line of the argument that `next` will look at.
  [[nodiscard]] size_t index() const;

  /// Makes `next` go on from the start of the argument at `index`. Not for `operand_order::permute`.
  void seek(size_t index);

protected:
  option_scanner(std::span<const std::string> arguments, option_syntax syntax);
  void add_row(const option_row<size_t> &row);
  std::optional<parsed_option<size_t>> scan();

private:
  struct state;
  std::unique_ptr<state> state_;
};

/// Decodes one command line, whose first element is the program name and which must outlive the results. The platform
/// keeps its place in process-wide state, so after another parser has run this one needs a `seek` to go on.
template <class Id> class option_parser : public option_scanner {
public:
  option_parser(std::span<const std::string> arguments, std::span<const option_row<Id>> table,
                option_syntax syntax = {})
      : option_scanner(arguments, syntax) {
    for (const option_row<Id> &row : table) add_row({number_of(row.id), row.letter, row.name, row.argument});
  }

  /// The next option; nothing at the end of the options.
  [[nodiscard]] std::optional<parsed_option<Id>> next() {
    const auto found = scan();
    if (!found) return std::nullopt;
    return parsed_option<Id>{found->kind, found->kind == option_kind::option ? ids_[found->id] : Id{}, found->argument};
  }

private:
  /// Rows with one id share a number, so that an abbreviation which fits several of them is not ambiguous.
  size_t number_of(const Id &id) {
    for (size_t number = 0; number < ids_.size(); ++number) {
      if (ids_[number] == id) return number;
    }
    ids_.push_back(id);
    return ids_.size() - 1;
  }

  std::vector<Id> ids_;
};

template <class Table>
option_parser(std::span<const std::string>, const Table &table, option_syntax = {})
    -> option_parser<decltype(std::data(table)->id)>;
