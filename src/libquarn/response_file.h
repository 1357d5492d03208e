// Response files: an argument "@FILE" stands for the arguments written in FILE.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Splits `text` at white space. Single and double quotes group, and a backslash protects the next character
/// everywhere. A blank text gives one empty argument.
[[nodiscard]] std::vector<std::string> buildargv(std::string_view text);

/// The text, one argument a line, from which `buildargv` gets `arguments` back.
[[nodiscard]] std::string writeargv(std::span<const std::string> arguments);

/// Replaces every "@FILE" after the program name by the arguments in FILE, which may name further files. An argument
/// whose file cannot be read stays as it is. Ends the program when files seem to name each other without end.
void expandargv(std::vector<std::string> &arguments);
