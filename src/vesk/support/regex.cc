#include "vesk/support/regex.h"

#include "vesk/support/errors.h"

using namespace vesk;

compiled_regex::compiled_regex(const char *pattern, int flags, std::string_view message) {
  const int code = regcomp(&pattern_, pattern, flags);
  if (code != 0) {
    const std::string explanation = get_regcomp_error(code, &pattern_);
    regfree(&pattern_);
    error("%s: %s", message, explanation);
  }
}

bool compiled_regex::matches(const char *text, int flags) const {
  return regexec(&pattern_, text, 0, nullptr, flags) == 0;
}

compiled_regex vesk::compile_rx_or_error(const char *pattern, std::string_view message) {
  // The assertion's text is the condition as the message has always given it.
  if (pattern == nullptr) assertion_failed(__FILE__, __LINE__, "compile_rx_or_error", "rx != NULL");
  return compiled_regex(pattern, REG_NOSUB, message);
}

std::string vesk::get_regcomp_error(int code, const regex_t *pattern) {
  const size_t length = regerror(code, pattern, nullptr, 0);
  std::string text(length, '\0');
  regerror(code, pattern, text.data(), length);
  if (!text.empty()) text.pop_back();
  return text;
}

// The C library keeps these for old programs; its header declares them only on request.
extern "C" char *re_comp(const char *pattern);
extern "C" int re_exec(const char *text);

const char *vesk::bsd_re_comp(const char *pattern) { return re_comp(pattern); }

bool vesk::bsd_re_exec(const char *text) { return re_exec(text) == 1; }
