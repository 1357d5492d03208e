/*
 * Follows a chain of weak-reference aliases through `value.X_add_symbol`, to test the last
 * symbol's weakness or mark every link used.
 */
#include "sorna/model/symbol.h"

namespace sorna {

bool symbol::is_weak() const {
  const symbol *named = this;
  while (named->sy_weakrefr) named = named->value.X_add_symbol;
  return named->flags.any(BSF_WEAK);
}

void symbol::mark_used() {
  for (symbol *named = this; named; named = named->sy_weakrefr ? named->value.X_add_symbol : nullptr)
    named->sy_used = true;
}

} // namespace sorna
