#include "vesk/values/command_evaluation.h"

#include "vesk/commands/evaluation.h"
#include "vesk/languages/language.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/integer_expression.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_history.h"

namespace vesk {
namespace {

class values_evaluator final : public command_evaluator {
public:
  int64_t parse_and_eval_long(std::string_view expression) override {
    // The language's parser and the evaluator once a language is there; the integer expressions until then.
    if (current_language() != nullptr) return vesk::parse_and_eval_long(expression);
    return parse_and_eval_integer(expression);
  }

  std::function<int64_t()> parse_condition(std::string_view expression) override {
    return [parsed = parse_integer_expression(expression)] {
      const integer_expression_value value = parsed.evaluate();
      if (const auto *number = std::get_if<int64_t>(&value)) return *number;
      // A string is a non-empty array, which is true; an empty variable is false.
      return int64_t(std::holds_alternative<std::string>(value));
    };
  }

  std::optional<history_reference> value_from_history_ref(const char *&text) override {
    const std::optional<vesk::history_reference> reference = vesk::value_from_history_ref(text);
    if (!reference) return std::nullopt;
    text = reference->rest.data();
    history_reference result;
    if (check_typedef(reference->entry->type)->code() == TYPE_CODE_INT)
      result.integer = value_as_long(*reference->entry);
    return result;
  }

  std::optional<int64_t> convenience_integer(std::string_view name) override {
    return get_internalvar_integer(lookup_internalvar(name));
  }
  std::optional<existing_variable> existing_convenience_integer(std::string_view name) override {
    const internalvar *variable = lookup_only_internalvar(name);
    if (variable == nullptr) return std::nullopt;
    return existing_variable{get_internalvar_integer(variable)};
  }
  void set_convenience_integer(std::string_view name, int64_t value) override {
    set_internalvar_integer(lookup_internalvar(name), value);
  }
};

} // namespace

void install_command_evaluator() {
  static values_evaluator evaluator;
  installed_evaluator() = &evaluator;
}

} // namespace vesk
