// Completing an expression: a member after "." or "->", or else the last word as a location.
#pragma once

#include "vesk/commands/command.h"

#include <string>
#include <vector>

namespace vesk {

std::vector<std::string> expression_completer(cmd_list_element *command, const char *text, const char *word);

} // namespace vesk
