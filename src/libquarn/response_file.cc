#include "libquarn/response_file.h"

#include "libquarn/ascii.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace {

constexpr int most_response_files = 1999;

constexpr bool is_quote(char c) { return c == '\'' || c == '"'; }

/// Removes one argument from the front of `text`.
std::string take_argument(std::string_view &text) {
  std::string argument;
  char open_quote = '\0';
  bool escaped = false;
  for (; !text.empty(); text.remove_prefix(1)) {
    const char c = text.front();
    if (escaped) {
      argument += c;
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (open_quote == '\0' && ascii::is_space(c)) {
      break;
    } else if (open_quote == '\0' && is_quote(c)) {
      open_quote = c;
    } else if (open_quote != '\0' && c == open_quote) {
      open_quote = '\0';
    } else {
      argument += c;
    }
  }
  return argument;
}

/// Only a file that can be positioned in counts as a response file.
std::optional<std::vector<std::string>> read_response_file(std::string_view path) {
  const auto file = file_descriptor::open_for_reading(path);
  if (!file) return std::nullopt;
  const off_t size = ::lseek(file.get(), 0, SEEK_END);
  if (size < 0 || ::lseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  if (size == 0) return std::vector<std::string>();

  const auto contents = mapped_file::from_descriptor(file.get());
  if (!contents) return std::nullopt;
  const std::string_view text = contents->text().substr(0, contents->text().find('\0'));
  return ascii::skip_space(text).empty() ? std::vector<std::string>() : buildargv(text);
}

} // namespace

std::vector<std::string> buildargv(std::string_view text) {
  std::vector<std::string> arguments;
  text = ascii::skip_space(text);
  do {
    arguments.push_back(take_argument(text));
    text = ascii::skip_space(text);
  } while (!text.empty());
  return arguments;
}

std::string writeargv(std::span<const std::string> arguments) {
  std::string text;
  for (const std::string &argument : arguments) {
    if (argument.empty()) text += "\"\"";
    for (const char c : argument) {
      if (ascii::is_space(c) || is_quote(c) || c == '\\') text += '\\';
      text += c;
    }
    text += '\n';
  }
  return text;
}

void expandargv(std::vector<std::string> &arguments) {
  if (arguments.empty()) return;
  // The arguments still to look at, the next one last.
  std::vector<std::string> pending(std::move_iterator(arguments.rbegin()), std::move_iterator(arguments.rend() - 1));
  arguments.resize(1);
  int files_seen = 0;
  while (!pending.empty()) {
    std::string argument = std::move(pending.back());
    pending.pop_back();
    if (argument.starts_with('@')) {
      if (++files_seen > most_response_files) {
        standard_error().print("%s: error: too many @-files encountered\n", arguments.front());
        xexit(EXIT_FAILURE);
      }
      if (auto inner = read_response_file(std::string_view(argument).substr(1))) {
        pending.insert(pending.end(), std::move_iterator(inner->rbegin()), std::move_iterator(inner->rend()));
        continue;
      }
    }
    arguments.push_back(std::move(argument));
  }
}
