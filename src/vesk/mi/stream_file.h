// The machine interface's stream files: free text written to the console ("~"), the target's output ("@"), the log
// ("&") or the notification channel ("=") is collected and put out as one record per line on the raw stream. The
// three text streams quote and escape their text as a C string; the notification channel writes it as it stands,
// for what is written there is already a record whose strings were escaped when they were written.
#pragma once

#include "vesk/support/ui_file.h"

#include <string>
#include <string_view>

namespace vesk {

class mi_console_file : public ui_file {
public:
  /// A stream writing its records to `raw`, each beginning with `prefix`; `quote` 0 for no quoting.
  mi_console_file(ui_file *raw, std::string_view prefix, char quote);

  /// Appends to the buffer; a text holding a newline puts the record out at once.
  void write(std::string_view bytes) override;
  /// Puts what is buffered out as one record; nothing when the buffer is empty.
  void flush() override;

  /// Changes where records go; logging does this.
  void set_raw(ui_file *raw) { raw_ = raw; }
  ui_file *raw() const { return raw_; }

private:
  ui_file *raw_;
  std::string buffer_;
  std::string prefix_;
  char quote_;
};

/// Changes where the records of `file`, which must be an MI stream file, go.
void mi_console_set_raw(ui_file &file, ui_file *raw);

} // namespace vesk
