// The Ada expression parser: a hand-written scanner and a bison grammar that write the expression being built,
// resolving names as they are read. What stays ambiguous is settled afterwards by `ada_resolve`.
#pragma once

namespace vesk {

struct parser_state;

/// Parses the text at the state's `lexptr` into its expression; throws on failure, and leaves `lexptr` where the
/// expression ended (before "if", "task", "thread N", an unmatched ")" or, when asked, a top-level ",").
int ada_parse(parser_state &state);
/// The parse error: "Error in expression, near `%s'." with the rest of the input; `message` is not shown.
[[noreturn]] void ada_error(parser_state &state, const char *message);

/// Sets up the parser's module state; run once at start-up.
void _initialize_ada_exp();

} // namespace vesk
