// Running a piece of the drivers in process, to see what it prints and how it ends.
#pragma once

#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "libquarn/split_list.h"

namespace pelk {

struct captured_run {
  std::string output, messages;
  /// 0 unless it ended the run.
  int status = 0;

  explicit captured_run(const std::function<void()> &body) {
    captured_output out(standard_output()), err(standard_error());
    status = run_to_exit([&] {
      body();
      return 0;
    });
    output = out.take();
    messages = err.take();
  }

  std::string first_message() const { return messages.substr(0, messages.find('\n')); }
};

/// A program's name and the words of `text`.
inline argument_vector command_line_of(std::string_view text) {
  argument_vector words{"prog"};
  for (const std::string_view word : split_nonempty(text, " ")) words.emplace_back(word);
  return words;
}

} // namespace pelk
