// Breakpoints on indirect functions whose target is not known yet: the breakpoint waits on the resolver, catches
// each return from it, and moves to the function that the resolver chose.
#pragma once

namespace vesk {

struct breakpoint;

/// The program stopped at the resolver that `b` waits on.
void ifunc_resolver_stop(breakpoint &b);
/// The resolver returned to the momentary breakpoint `b`.
void ifunc_resolver_return_stop(breakpoint &b);

void _initialize_ifunc_resolver_breakpoints();

} // namespace vesk
