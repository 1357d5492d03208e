// What the fuzzers share: a folder for their files, and running a program's body in process on one input, with
// nothing that it prints reaching the terminal.
#pragma once

#include "libquarn/configuration.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "support/scratch_directory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// An input may ask for an output of gigabytes, with a large section or a large alignment, and would get it: that is
/// no fault. A write beyond this limit fails as on a full disk, and the program reports it.
inline const bool output_is_limited = [] {
  start_program("fuzz");
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, rlim_t{64} << 20);
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}();

/// One folder for the whole fuzzing run; the inputs are rewritten in it each time.
inline const scratch_directory &scratch() {
  static const scratch_directory directory;
  return directory;
}

inline std::string_view as_text(const uint8_t *data, size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

/// Writes the input to the folder as `name`, and gives its path.
inline std::string input_file(std::string_view name, std::string_view bytes) { return scratch().write(name, bytes); }

/// Runs a program made of `Run` on a command line whose first word is the program's name. Its output is discarded;
/// its status is given.
template <class Run, class... Extra>
int run_program(const target_configuration &configuration, argument_vector arguments, Extra... extra) {
  const captured_output out(standard_output()), errors(standard_error());
  Run program(configuration, std::move(arguments), extra...);
  return run_to_exit([&] { return program.run(); });
}
