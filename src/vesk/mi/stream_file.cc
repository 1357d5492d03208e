/*
 * Collects text until a newline or an explicit flush, then writes the whole buffer to the raw
 * stream as one prefixed line.
 */
#include "vesk/mi/stream_file.h"

#include "vesk/mi/output.h"
#include "vesk/support/errors.h"

namespace vesk {

mi_console_file::mi_console_file(ui_file *raw, std::string_view prefix, char quote)
    : raw_(raw), prefix_(prefix), quote_(quote) {}

void mi_console_file::write(std::string_view bytes) {
  buffer_ += bytes;
  // Text after the newline goes out too: "a\nb" becomes one record.
  if (bytes.find('\n') != std::string_view::npos) flush();
}

void mi_console_file::flush() {
  if (buffer_.empty()) return;
  std::string packet = prefix_;
  if (quote_ != 0) {
    packet += '"';
    mi_escape(packet, buffer_, quote_);
    packet += '"';
  } else {
    // The channel's text is records already: their strings were escaped once, when the results were written.
    packet += buffer_;
  }
  packet += '\n';
  // Cleared before the null check, so text flushed without a raw stream is dropped, not kept for a
  // later one.
  buffer_.clear();
  if (raw_ == nullptr) return;
  raw_->write(packet);
  raw_->flush();
}

void mi_console_set_raw(ui_file &file, ui_file *raw) {
  auto *stream = dynamic_cast<mi_console_file *>(&file);
  if (stream == nullptr) internal_error(__FILE__, __LINE__, "mi_console_file_set_raw: bad magic number");
  stream->set_raw(raw);
}

} // namespace vesk
