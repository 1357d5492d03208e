// The console interpreter: command lines from the terminal input, structured output rendered as plain text.
#pragma once

namespace vesk {

void _initialize_cli_interp();

} // namespace vesk
