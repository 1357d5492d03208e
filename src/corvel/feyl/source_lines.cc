#include "corvel/feyl/source_lines.h"

#include "libquarn/file_name.h"

namespace corvel {
namespace {

constexpr unsigned context_lines = 5;
constexpr size_t longest_path = 4096;

/// The name comes from the object, so a pipe or a device, which might never end, is left alone.
std::optional<mapped_file> open_regular_file(const std::string &path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return mapped_file::open(path);
}

/// A line ends with a line feed, a carriage return, or both in either order.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t length = std::ranges::find_if(text, [](char c) { return c == '\n' || c == '\r'; }) - text.begin();
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
    text.remove_prefix(text.starts_with("\r\n") || text.starts_with("\n\r") ? 2 : text.empty() ? 0 : 1);
  }
  return lines;
}

} // namespace

void print_source_location(output_stream &out, const orx_source_line &place) {
  out.print("%s:%u", place.filename.value_or("???"), place.line);
  if (place.discriminator != 0) out.print(" (discriminator %u)", place.discriminator);
  out.put('\n');
}

void source_lines::show_line(asection &section, orx_vma offset) {
  const dump_options &options = object_.options;
  auto place = orx_find_nearest_line(section, object_.syms, offset);
  if (!place) return;
  if (place->filename == "") place->filename.reset();
  if (place->function == "") place->function.reset();
  std::string prefixed;
  if (options.prefix && place->filename && is_absolute_path(*place->filename))
    place->filename = prefixed = with_prefix(*place->filename);

  if (options.with_line_numbers) {
    if (place->function && place->function != previous_.function) object_.out.print("%s():\n", *place->function);
    if ((place->line != 0 && place->line != previous_.line) || place->discriminator != previous_.discriminator)
      print_source_location(object_.out, *place);
  }
  if (options.with_source_code && place->filename && place->line != 0)
    show_source(find_source(*place->filename), place->line);

  if (place->function) previous_.function = place->function;
  if (place->line != 0) previous_.line = place->line;
  previous_.discriminator = place->discriminator;
}

std::string source_lines::with_prefix(std::string_view filename) const {
  for (unsigned level = 0; level < object_.options.prefix_strip; ++level) {
    const size_t slash = filename.find('/', 1);
    if (slash == std::string_view::npos) break;
    filename.remove_prefix(slash);
  }
  return format("%s%s", *object_.options.prefix, filename.substr(0, longest_path));
}

source_lines::source_file &source_lines::find_source(std::string_view filename) {
  if (const auto known = sources_.find(filename); known != sources_.end()) return known->second;

  auto contents = open_regular_file(std::string(filename));
  for (const std::string_view directory : object_.options.include_paths)
    if (!contents) contents = open_regular_file(format("%s/%s", directory, lbasename(filename)));

  source_file &source = sources_[std::string(filename)];
  if (contents) source.contents = std::move(*contents);
  source.lines = split_lines(source.contents.text());
  return source;
}

void source_lines::show_source(source_file &source, unsigned line) {
  if (line == source.last_line) return;
  const bool from_start = object_.options.file_start_context && source.last_line == 0;
  size_t first = from_start || line <= context_lines ? 1 : line - context_lines;
  if (source.last_line >= first && source.last_line < line) first = source.last_line + 1;
  for (size_t number = first; number <= line && number <= source.lines.size(); ++number) {
    const std::string_view text = source.lines[number - 1];
    object_.out.print("%s\n", text.substr(0, text.find('\0')));
  }
  source.last_line = line;
}

} // namespace corvel
