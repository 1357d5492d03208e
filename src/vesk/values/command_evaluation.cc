#include "vesk/values/command_evaluation.h"

#include "libquarn/ascii.h"
#include "vesk/commands/evaluation.h"
#include "vesk/values/integer_expression.h"
#include "vesk/values/internalvar.h"

namespace vesk {
namespace {

class values_evaluator final : public command_evaluator {
public:
  int64_t parse_and_eval_long(std::string_view expression) override { return vesk::parse_and_eval_long(expression); }

  std::function<int64_t()> parse_condition(std::string_view expression) override {
    return [parsed = parse_integer_expression(expression)] {
      const integer_expression_value value = parsed.evaluate();
      if (const auto *number = std::get_if<int64_t>(&value)) return *number;
      // A string is a non-empty array, which is true; an empty variable is false.
      return int64_t(std::holds_alternative<std::string>(value));
    };
  }

  std::optional<history_reference> value_from_history_ref(const char *&text) override {
    // "$" or "$$" with optional digits, not followed by a name: such references find the history empty.
    const char *p = text;
    if (*p != '$') return std::nullopt;
    ++p;
    if (*p == '$') ++p;
    const char *digits = p;
    while (ascii::is_digit(*p)) ++p;
    if (p == digits && (ascii::is_alpha(*p) || *p == '_')) return std::nullopt;
    text = p;
    return history_reference{};
  }

  std::optional<int64_t> convenience_integer(std::string_view name) override {
    return get_internalvar_integer(lookup_internalvar(name));
  }
};

} // namespace

void install_command_evaluator() {
  static values_evaluator evaluator;
  installed_evaluator() = &evaluator;
}

} // namespace vesk
