// The texts of the built-in macros: __LINE__, __FILE__, __DATE__ and their kin.
#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/macro_expansion.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr std::array<std::string_view, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string quoted(std::string_view text) {
  std::string out = "\"";
  cpp_quote_string(out, text);
  out += '"';
  return out;
}

/// __DATE__ and __TIME__ are made together, once per reader.
void make_date_and_time(cpp_reader *pfile) {
  // The date doubles as the mark that both texts are made. It is filled in on failure too, so the
  // warning comes once and later uses agree with the first.
  if (!pfile->date.empty()) return;
  // -1 is also a valid time, so only an error number set by the call tells a failure.
  errno = 0;
  const time_t now = time(nullptr);
  struct tm parts{};
  const bool known = (now != time_t(-1) || errno == 0) && localtime_r(&now, &parts) != nullptr;
  if (!known) {
    cpp_errno(pfile, CPP_DL_WARNING, "could not determine date and time");
    pfile->date = "\"??? ?? ????\"";
    pfile->time = "\"??:??:??\"";
    return;
  }
  // A day below 10 is padded with a blank, as in "Feb  3 2031". `tm_year` counts from 1900, and
  // the remainder keeps the index inside the table.
  pfile->date = format("\"%s %2d %4d\"", month_names[static_cast<size_t>(parts.tm_mon) % 12], parts.tm_mday,
                       parts.tm_year + 1900);
  pfile->time = format("\"%02d:%02d:%02d\"", parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string timestamp(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  // Without a file there is no modification time to show, and the macro becomes a plain 1.
  if (buffer == nullptr || buffer->file == nullptr) return "1";
  // Kept per buffer, the placeholder for a failure included, so repeated uses in one buffer give
  // the same text and a single warning.
  if (!buffer->timestamp.empty()) return buffer->timestamp;
  const struct stat *status = _cpp_get_file_stat(buffer->file);
  struct tm parts{};
  // asctime_r needs at least 26 bytes, and ends its text with a newline.
  char text[64];
  if (status != nullptr && localtime_r(&status->st_mtime, &parts) != nullptr && asctime_r(&parts, text) != nullptr) {
    std::string stamp = "\"";
    stamp += text;
    // The closing quote takes the place of the newline.
    if (!stamp.empty() && stamp.back() == '\n') stamp.pop_back();
    stamp += '"';
    buffer->timestamp = stamp;
  } else {
    cpp_errno(pfile, CPP_DL_WARNING, "could not determine file timestamp");
    buffer->timestamp = "\"??? ??? ?? ??:??:?? ????\"";
  }
  return buffer->timestamp;
}

/// The location of the last token read from the buffer.
source_location last_token_location(const cpp_reader *pfile) {
  const cpp_token *token = previous_token(pfile);
  // Before a token has been read there is no location to take, so the highest line known stands
  // in.
  return token != nullptr ? token->src_loc : pfile->line_table->highest_line();
}

} // namespace

std::string _cpp_builtin_macro_text(cpp_reader *pfile, cpp_hashnode *node) {
  line_maps &maps = *pfile->line_table;
  switch (node->value.builtin) {
  case BT_TIMESTAMP: return timestamp(pfile);
  case BT_FILE: return quoted(maps.linemap_get_expansion_filename(maps.highest_line()).value_or(""));
  case BT_BASE_FILE:
    return quoted(pfile->main_file != nullptr ? _cpp_get_file_name(pfile->main_file) : std::string_view());
  // The main file itself counts in the depth, so its level is 0 and a file that it includes has
  // level 1.
  case BT_INCLUDE_LEVEL: return format("%u", maps.depth() - 1);
  case BT_SPECLINE: {
    // The highest line may already lie beyond the macro's own when arguments span lines, so
    // outside traditional mode the last token read decides.
    const source_location where = pfile->opts.traditional ? maps.highest_line() : last_token_location(pfile);
    return format("%u", maps.linemap_get_expansion_line(where));
  }
  // Gives 0 while the current buffer is a system header.
  case BT_STDC: return pfile->buffer != nullptr && pfile->buffer->sysp != 0 ? "0" : "1";
  case BT_DATE: make_date_and_time(pfile); return pfile->date;
  // The texts already carry their quotes, so they do not go through `quoted`.
  case BT_TIME: make_date_and_time(pfile); return pfile->time;
  case BT_COUNTER:
    if (pfile->opts.directives_only && pfile->state.in_directive)
      cpp_error(pfile, CPP_DL_ERROR, "__COUNTER__ expanded inside directive with -fdirectives-only");
    // Yields the value before the increment. The error above does not stop the expansion, so the
    // number is used up in that case too.
    return format("%u", pfile->counter++);
  default: cpp_error(pfile, CPP_DL_ICE, "invalid built-in macro \"%s\"", node->name()); return "1";
  }
}
