/*
 * Keeps the one evaluator slot behind a reference, so installing is a plain assignment and reading
 * through `evaluator()` is checked.
 */
#include "vesk/commands/evaluation.h"

#include "vesk/support/errors.h"

namespace vesk {

command_evaluator *&installed_evaluator() {
  static command_evaluator *installed = nullptr;
  return installed;
}

command_evaluator &evaluator() {
  command_evaluator *installed = installed_evaluator();
  vesk_assert(installed != nullptr);
  return *installed;
}

} // namespace vesk
