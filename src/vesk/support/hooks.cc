#include "vesk/support/hooks.h"

#include "vesk/support/charset.h"
#include "vesk/support/errors.h"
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

std::optional<char> ground_hooks::target_char_to_host(const veskarch *arch, char c) {
  std::string converted;
  const uint8_t byte = uint8_t(c);
  if (catch_exception(RETURN_MASK_ERROR, [&] {
        convert_between_encodings(target_charset_name(arch), host_charset(), byte_view(&byte, 1), 1, converted,
                                  translit_none);
      }))
    return std::nullopt;
  if (converted.size() != 1) return std::nullopt;
  return converted[0];
}

std::string ground_hooks::target_charset_name(const veskarch * /*arch*/) { return target_charset(true); }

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
