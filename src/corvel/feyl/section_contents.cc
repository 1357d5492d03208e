// Sections as lines of hexadecimal and text.
#include "corvel/feyl/byte_text.h"
#include "corvel/feyl/displays.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

constexpr size_t bytes_per_line = 16, bytes_per_group = 4, least_address_width = 4;

size_t significant_digits(const orx &file, orx_vma address) {
  const std::string digits = orx_sprintf_vma(file, address);
  return digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
}

/// Groups are counted from the start of the section, where `bytes` lie at `offset`.
void append_bytes(std::string &line, byte_view bytes, orx_vma offset) {
  char text[4 * bytes_per_line];
  std::ranges::fill(text, ' ');
  char *next = text;
  for (size_t i = 0; i < bytes_per_line; ++i) {
    if (i < bytes.size()) put_hex_byte(next, bytes[i]);
    next += (offset + i + 1) % bytes_per_group == 0 ? 3 : 2;
  }
  std::ranges::transform(bytes, ++next, printable_or_dot);
  line.append(text, next + bytes_per_line);
}

void dump_section(dumped_object &object, asection &section) {
  const auto range = object.selected_range(section);
  if (range.empty()) return;
  output_stream &out = object.out;
  out.print("Contents of section %s:", section.name);
  if (object.options.display_file_offsets)
    out.print("  (Starting at file offset: 0x%lx)", section.filepos + range.start);
  out.put('\n');

  const auto contents = object.read_contents(section);
  if (!contents) return;
  const size_t width = std::max({least_address_width, significant_digits(object.file, section.vma + range.start),
                                 significant_digits(object.file, section.vma + range.stop - 1)});
  const orx_vma address_mask = ~orx_vma{0} >> (64 - 4 * width);
  for (orx_vma offset = range.start; offset < range.stop; offset += bytes_per_line) {
    std::string &line = out.buffer();
    line += ' ';
    append_hex(line, (section.vma + offset) & address_mask, static_cast<int>(width));
    line += ' ';
    append_bytes(line, contents->subspan(offset, std::min(bytes_per_line, range.stop - offset)), offset);
    out.put('\n');
  }
}

} // namespace

void dump_data(dumped_object &object) {
  for (asection &section : object.file.sections)
    // A section named by -j counts as found even when it has no contents to show.
    if (object.run.filter.process_section_p(section) && section.flags.any(SEC_HAS_CONTENTS))
      dump_section(object, section);
}

} // namespace corvel
