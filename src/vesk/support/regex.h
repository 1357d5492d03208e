// POSIX regular expressions that free themselves, and their compilation with the library's explanation of a failure.
#pragma once

#include <regex.h>
#include <string>
#include <string_view>

namespace vesk {

/// A compiled pattern, freed with its object.
class compiled_regex {
public:
  /// Compiles `pattern` with `flags`; on failure the error "MESSAGE: EXPLANATION".
  compiled_regex(const char *pattern, int flags, std::string_view message);
  ~compiled_regex() { regfree(&pattern_); }
  compiled_regex(const compiled_regex &) = delete;
  compiled_regex &operator=(const compiled_regex &) = delete;

  bool matches(const char *text, int flags = 0) const;
  const regex_t &get() const { return pattern_; }

private:
  regex_t pattern_;
};

/// A pattern compiled without sub-expressions, as the commands that filter by name take it; null is refused.
compiled_regex compile_rx_or_error(const char *pattern, std::string_view message);

/// The C library's one remembered pattern of the BSD interface, which some commands keep using: compiling replaces
/// the pattern; null or an empty text keeps it. The result is the library's complaint, or null.
const char *bsd_re_comp(const char *pattern);
/// Whether the remembered pattern matches `text`.
bool bsd_re_exec(const char *text);

/// The library's explanation of `code` from compiling `pattern`.
std::string get_regcomp_error(int code, const regex_t *pattern);

} // namespace vesk
