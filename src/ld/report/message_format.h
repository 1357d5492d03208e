// The formats of the linker's messages, checked against their arguments while compiling.
//
//   %A section         %B file (null: the linker itself)     %I input statement      %R relocation
//   %C %D %G %H place: under its function's name; on one line; by function; like %C, with section and offset
//   %S script position %s text     %T symbol name, demangled %d %u %ld %lu number    %p pointer
//   %V address in 16 digits        %v in as few as needed    %W with "0x", right-aligned
//   %P the program     %E the library's error                %X the link will fail   %F the link ends
#pragma once

#include "ld/script/position.h"
#include "libquarn/format.h"
#include "orx/link/generic/callbacks.h"

#include <concepts>
#include <variant>

namespace ld {

struct lang_input_statement_type;

using message_argument = std::variant<uint64_t, std::string_view, const orx *, const asection *, link_place,
                                      script_position, const lang_input_statement_type *, const arelent *>;

/// The kinds of argument, in the order of `message_argument`.
enum class argument_kind : uint8_t { number, text, file, section, place, position, input, relocation, none };

struct message_directive {
  char letter = '\0';
  bool is_long = false;

  /// Takes the directive from the front of `text`, which starts just behind the `%`.
  static constexpr message_directive take(std::string_view &text) {
    const bool is_long = text.starts_with("ld") || text.starts_with("lu");
    if (is_long) text.remove_prefix(1);
    if (text.empty()) return {};
    const char letter = text[0];
    text.remove_prefix(1);
    return {letter, is_long};
  }

  constexpr argument_kind argument() const {
    constexpr std::string_view letters[] = {"dupVvW", "sT", "B", "A", "CDGH", "S", "I", "R"};
    uint8_t kind = 0;
    while (kind < std::size(letters) && letters[kind].find(letter) == std::string_view::npos) ++kind;
    return argument_kind{kind};
  }
};

template <class T> consteval argument_kind kind_of_argument() {
  using object = std::remove_cv_t<std::remove_pointer_t<T>>;
  if (std::integral<T>) return argument_kind::number;
  if (std::same_as<object, orx>) return argument_kind::file;
  if (std::same_as<object, asection>) return argument_kind::section;
  if (std::same_as<object, link_place>) return argument_kind::place;
  if (std::same_as<object, script_position>) return argument_kind::position;
  if (std::same_as<object, lang_input_statement_type>) return argument_kind::input;
  if (std::same_as<object, arelent>) return argument_kind::relocation;
  return argument_kind::text;
}

/// Files, sections, inputs and relocations may be given by reference or by pointer.
template <class T> message_argument make_message_argument(const T &value) {
  constexpr argument_kind kind = kind_of_argument<T>();
  if constexpr (kind == argument_kind::number)
    return static_cast<uint64_t>(value);
  else if constexpr (kind == argument_kind::text)
    return std::string_view(value);
  else if constexpr (std::is_pointer_v<T> || kind == argument_kind::place || kind == argument_kind::position)
    return value;
  else
    return &value;
}

template <class... Args> struct checked_message {
  template <size_t Size> consteval checked_message(const char (&literal)[Size]) : text(literal) {
    constexpr argument_kind kinds[] = {kind_of_argument<Args>()..., argument_kind::none};
    size_t used = 0;
    for (std::string_view rest = text; rest.find('%') != std::string_view::npos;) {
      rest.remove_prefix(rest.find('%') + 1);
      const argument_kind wanted = message_directive::take(rest).argument();
      if (wanted != argument_kind::none && kinds[used++] != wanted) format_does_not_match_its_arguments();
    }
    if (used != sizeof...(Args)) format_does_not_match_its_arguments();
  }

  std::string_view text;
};

/// The format parameter of a function that goes on with `const Args &...`.
template <class... Args> using message_format = checked_message<std::type_identity_t<Args>...>;

} // namespace ld
