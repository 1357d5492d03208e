// "info scope": the symbols of a scope and where each would be collected from, as a tracepoint there would see them.
#pragma once

namespace vesk {

void _initialize_scope_listing();

} // namespace vesk
