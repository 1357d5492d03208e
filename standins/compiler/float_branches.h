// Before V9 a floating-point branch may not follow a floating-point operation at once, for the condition codes are not
// ready yet. clang keeps a comparison apart from its branch, but at any level it may put another operation, such as a
// move of a result, between the two, and the branch would follow that at once; the assembler would put a nop there
// with a warning about correct code in a file that the user never sees. This puts the nop there first. The program's
// own assembly stays as it is written.
#pragma once

#include <string>
#include <string_view>

namespace standin {

/// `assembly` with a nop before each floating-point branch of clang's that follows a floating-point operation.
[[nodiscard]] std::string separate_float_branches(std::string_view assembly);

} // namespace standin
