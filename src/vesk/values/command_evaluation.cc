/*
 * Connects the command machinery to expression evaluation, so that settings, scripts and number
 * lists can read integers, conditions, history references and convenience variables. A single
 * static values_evaluator implements the command_evaluator interface, and
 * install_command_evaluator must publish it before commands evaluate through it. Its methods
 * mostly adapt value-level functions to plain integers and optionals. A reported address goes to
 * the function held by next_address_receiver, or to "$_" while that is empty.
 */
#include "vesk/values/command_evaluation.h"

#include "vesk/commands/evaluation.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_arithmetic.h"
#include "vesk/values/value_history.h"

namespace vesk {
namespace {

class values_evaluator final : public command_evaluator {
public:
  int64_t parse_and_eval_long(std::string_view text) override { return vesk::parse_and_eval_long(text); }

  std::function<int64_t()> parse_condition(std::string_view text) override {
    // Parsed once; evaluated each time the condition is asked.
    std::shared_ptr<const struct expression> parsed = parse_expression(text);
    // The closure shares ownership of the expression, so copies of the returned function stay
    // usable after this call ends.
    return [parsed] {
      value_ref_ptr v = evaluate_expression(*parsed);
      struct type *t = check_typedef(v->type);
      // An array is true, as its address would be; nothing (a void value) is false.
      if (t->code() == TYPE_CODE_ARRAY || t->code() == TYPE_CODE_STRING) return int64_t(1);
      if (t->code() == TYPE_CODE_VOID) return int64_t(0);
      // The double negation reduces any other value to 0 or 1: for 7, value_logical_not gives 0
      // and the condition yields 1.
      return int64_t(!value_logical_not(*v));
    };
  }

  // The caller's text moves only when a reference was read. An entry that is not an integer still
  // yields a result, with its integer member left as constructed, so callers can tell that case
  // from no reference.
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
  // An empty result means that no such variable exists; an existing one is wrapped even if it
  // holds no integer.
  std::optional<existing_variable> existing_convenience_integer(std::string_view name) override {
    const internalvar *variable = lookup_only_internalvar(name);
    if (variable == nullptr) return std::nullopt;
    return existing_variable{get_internalvar_integer(variable)};
  }
  // The architecture is resolved first because both paths need it. An installed receiver takes
  // over completely, so "$_" is not set here in that case.
  void set_next_address(veskarch *arch, uint64_t address) override {
    if (arch == nullptr) arch = parse_services().current_arch();
    if (next_address_receiver()) {
      next_address_receiver()(arch, address);
      return;
    }
    set_internalvar(lookup_internalvar("_"), *value_from_pointer(get_builtin_type(arch).builtin_data_ptr, address));
  }
  void set_convenience_integer(std::string_view name, int64_t value) override {
    set_internalvar_integer(lookup_internalvar(name), value);
  }
};

} // namespace

std::function<void(veskarch *arch, uint64_t address)> &next_address_receiver() {
  static std::function<void(veskarch *, uint64_t)> receiver;
  return receiver;
}

void install_command_evaluator() {
  // Static storage keeps the published pointer valid after this function returns.
  static values_evaluator evaluator;
  installed_evaluator() = &evaluator;
}

} // namespace vesk
