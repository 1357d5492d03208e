// Before V9 a floating-point branch may not follow a floating-point operation at once, for the condition codes are not
// ready yet. clang keeps that apart after a comparison, and its delay-slot filler otherwise; without the filler, an
// operation that clang schedules between the comparison and the branch would be followed by the branch, and the
// assembler would put a nop between them with a warning about correct code in a file that the user never sees. This
// puts the nop there first. The program's own assembly stays as it is written.
#pragma once

#include <string>
#include <string_view>

namespace standin {

/// `assembly` with a nop before each floating-point branch of clang's that follows a floating-point operation.
[[nodiscard]] std::string separate_float_branches(std::string_view assembly);

} // namespace standin
