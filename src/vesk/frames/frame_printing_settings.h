// The settings that shape the frame line: `set print frame-arguments`, `set print raw frame-arguments`,
// `set print entry-values` and `set disassemble-next-line`.
#pragma once

#include "vesk/commands/command.h"
#include "vesk/frames/stack.h"

namespace vesk {

extern const char print_frame_arguments_all[], print_frame_arguments_scalars[], print_frame_arguments_none[];

struct frame_printing_settings {
  const char *frame_arguments = print_frame_arguments_scalars;
  bool raw_frame_arguments = false;
  const char *entry_values = print_entry_values_default;
  auto_boolean disassemble_next_line = AUTO_BOOLEAN_FALSE;
};
frame_printing_settings &frame_printing();

} // namespace vesk
