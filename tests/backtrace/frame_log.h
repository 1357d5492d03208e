// Collects what the backtrace library reports, as lines of text.
#pragma once

#include "backtrace/callbacks.h"
#include "libquarn/format.h"

#include <vector>

struct frame_log final : backtrace_frame_handler {
  static constexpr int stop = 7;

  int frame(const backtrace_frame &frame) override {
    frames.push_back(frame);
    format_to(text, "%s %s:%d\n", frame.function, frame.filename, frame.lineno);
    // The new frame is already counted: with frames_wanted 3, the third call returns 7. The size
    // is at least 1 here, so a frames_wanted of 0 matches no call.
    return frames.size() == frames_wanted ? stop : 0;
  }
  void error(std::string_view message, int errnum) override { format_to(text, "%s (%d)\n", message, errnum); }

  size_t frames_wanted = 0; ///< 0 for all.
  std::vector<backtrace_frame> frames;
  std::string text;
};
