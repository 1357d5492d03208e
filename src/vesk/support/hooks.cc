#include "vesk/support/hooks.h"

#include "vesk/support/interrupt.h"
#include "vesk/support/ui_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace vesk;

std::optional<std::string> ground_hooks::read_line(std::string_view prompt) {
  ui_file &out = *vesk_stdout();
  out.puts(prompt);
  out.flush();
  std::string line;
  for (;;) {
    char c;
    const int64_t count = vesk_stdin()->read(&c, 1);
    if (count < 0 && errno == EINTR) {
      quit_if_interrupted();
      continue;
    }
    if (count != 1) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (c == '\n') break;
    line += c;
  }
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

std::string ground_hooks::current_directory() {
  std::string directory(256, '\0');
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    directory.resize(directory.size() * 2);
  }
  directory.resize(std::strlen(directory.c_str()));
  return directory;
}

namespace {
ground_hooks &default_hooks() {
  static ground_hooks defaults;
  return defaults;
}
ground_hooks *&installed() {
  static ground_hooks *hooks = &default_hooks();
  return hooks;
}
} // namespace

ground_hooks &vesk::hooks() { return *installed(); }

ground_hooks *vesk::install_hooks(ground_hooks *replacement) {
  ground_hooks *old = installed();
  installed() = replacement ? replacement : &default_hooks();
  return old == &default_hooks() ? nullptr : old;
}
