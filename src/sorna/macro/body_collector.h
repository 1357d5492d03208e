// Reading the lines of a macro or a repetition without assembling them.
#pragma once

#include <optional>
#include <string>

namespace sorna {

class assembly;

enum class body_kind { macro, repetition };

/// The statements from the assembly's cursor up to the `.endm` or `.endr` that matches, which is skipped. Nothing when
/// the input ends first.
std::optional<std::string> buffer_and_nest(assembly &as, body_kind kind);

} // namespace sorna
