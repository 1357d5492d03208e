// Auto-display: expressions shown each time the program stops, printed like "print" or examined like "x". Displays
// are numbered, listed, enabled, disabled and deleted; one whose symbols went away is parsed again from its text, and
// one that makes the program fault can be switched off.
#pragma once

namespace vesk {

/// Shows every display, newest first.
void do_displays();
/// Deletes every display.
void clear_displays();
/// Deletes every display and numbers the next one 1, as at start-up.
void reset_displays();
/// Disables the display of that number, or says there is none.
void disable_display(int number);
/// Disables the display being shown, when one is; after an unexpected signal stopped the program while it was.
void disable_current_display();

void _initialize_auto_display();

} // namespace vesk
