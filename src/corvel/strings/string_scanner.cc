#include "corvel/strings/string_scanner.h"

#include "libquarn/ascii.h"

namespace corvel {

string_scanner::string_scanner(const string_settings &settings, std::string_view filename, uint64_t offset,
                               output_stream &out)
    : settings_(settings), filename_(filename), out_(out), offset_(offset) {
  for (size_t code = 0; code < printable_.size(); ++code) {
    const char c = static_cast<char>(code);
    printable_[code] = c == '\t' || ascii::is_print(c) || (settings.encoding.letter == 'S' && code > 127) ||
                       (settings.include_all_whitespace && ascii::is_space(c));
  }
}

void string_scanner::scan(byte_view bytes) {
  if (settings_.encoding.bytes == 1) {
    for (const uint8_t byte : bytes) take(byte);
    return;
  }
  for (const uint8_t byte : bytes) {
    partial_.push_back(byte);
    if (partial_.size() < settings_.encoding.bytes) continue;
    take(load_unsigned(partial_, settings_.encoding.order));
    partial_.clear();
  }
}

void string_scanner::finish() {
  if (printing_) out_.put('\n');
  printing_ = false;
  pending_.clear();
}

inline void string_scanner::take(uint32_t character) {
  offset_ += settings_.encoding.bytes;
  if (character >= printable_.size() || !printable_[character]) {
    finish();
  } else if (printing_) {
    out_.put(static_cast<char>(character));
  } else {
    pending_ += static_cast<char>(character);
    if (pending_.size() == settings_.string_min) begin_line();
  }
}

void string_scanner::begin_line() {
  if (settings_.print_filenames) out_.print("%s: ", filename_);
  const uint64_t start = offset_ - pending_.size() * settings_.encoding.bytes;
  if (settings_.address_radix == 'o') out_.print("%7lo ", start);
  if (settings_.address_radix == 'd') out_.print("%7ld ", start);
  if (settings_.address_radix == 'x') out_.print("%7lx ", start);
  out_.write(pending_);
  printing_ = true;
}

} // namespace corvel
