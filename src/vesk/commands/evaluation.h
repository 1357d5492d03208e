// What the command machinery needs of expressions and convenience variables: integer settings, the conditions of
// `while` and `if`, and number lists. The floor of values implements it and installs it at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vesk {

class veskarch;

class command_evaluator {
public:
  virtual ~command_evaluator() = default;

  /// Parses and evaluates the whole text as an expression of integer value.
  virtual int64_t parse_and_eval_long(std::string_view expression) = 0;
  /// Parses the expression once; the result evaluates it again on every call (a loop's condition).
  virtual std::function<int64_t()> parse_condition(std::string_view expression) = 0;

  /// A value-history reference ("$", "$$", "$N", "$$N") at `text`, which it advances over the reference.
  struct history_reference {
    /// The entry's integer, when the entry has integer type.
    std::optional<int64_t> integer;
  };
  virtual std::optional<history_reference> value_from_history_ref(const char *&text) = 0;
  /// The integer that the convenience variable NAME (without '$') holds; the variable is created empty when new.
  virtual std::optional<int64_t> convenience_integer(std::string_view name) = 0;
  /// The integer of the convenience variable NAME when it exists: nothing when there is no such variable, an empty
  /// integer when it holds something else. Unlike `convenience_integer`, it makes no variable.
  struct existing_variable {
    std::optional<int64_t> integer;
  };
  virtual std::optional<existing_variable> existing_convenience_integer(std::string_view name) = 0;
  /// Makes the convenience variable NAME (without '$') hold the integer, as `$_` after a source search.
  virtual void set_convenience_integer(std::string_view name, int64_t value) = 0;
  /// Makes `$_` the address as a data pointer of `arch` (the current architecture when null), as `info line` leaves
  /// it for `x`.
  virtual void set_next_address(veskarch *arch, uint64_t address) = 0;
};

/// The evaluator in use; null until the floor of values installs one, and then a use of it is an internal error.
command_evaluator *&installed_evaluator();
command_evaluator &evaluator();

} // namespace vesk
