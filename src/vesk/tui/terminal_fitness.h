// Whether the user's terminal can carry the text windows: its type must be known, and it must be able to move its
// cursor to any place on the screen, which a terminal that only prints line after line cannot.
#pragma once

namespace vesk {

enum class terminal_fitness { unknown_type, no_cursor_addressing, fit };

/// The terminal that `TERM` names, as its description tells; nothing is written to it.
terminal_fitness windows_terminal_fitness();

} // namespace vesk
