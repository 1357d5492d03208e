// Backslash escapes: reading one, and printing characters and strings with them, as C writes them.
#pragma once

#include <string_view>

namespace vesk {

class ui_file;
class veskarch;

/// Reads the escape that follows a backslash, moving `text` past it: the character it stands for, 0 at the end of
/// the text (which is not passed), or -2 for an escaped newline (a continued line). A letter that stands for itself
/// must have one equivalent in the host's character set.
int parse_escape(const veskarch *arch, const char *&text);

/// Prints `text` with C escapes for control and (with `sevenbit-strings` on) 8-bit bytes, and a backslash before
/// a backslash and before `quoter`; through the pager or not.
void fputstr_filtered(std::string_view text, int quoter, ui_file &stream);
void fputstr_unfiltered(std::string_view text, int quoter, ui_file &stream);
/// The text of one byte as those print it.
void append_escaped_char(std::string &out, unsigned char c, int quoter);

} // namespace vesk
