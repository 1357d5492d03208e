// Kept apart from the other operations, so that a program which never demangles does not link the demanglers.

#include <algorithm>

#include "libquarn/format.h"
#include "orx/core/operations.h"

std::optional<std::string> orx_demangle(const orx *file, std::string_view name, demangle_options options,
                                        demangling_styles style) {
  const char leading = file ? file->xvec->symbol_leading_char : '\0';
  const bool has_leading = leading != '\0' && name.starts_with(leading);
  if (has_leading) name.remove_prefix(1);

  const size_t start = std::min(name.find_first_not_of(".$"), name.size());
  const size_t end = std::min(name.find('@', start), name.size());
  if (const auto text = cplus_demangle(name.substr(start, end - start), options, style))
    return format("%s%s%s", name.substr(0, start), *text, name.substr(end));
  if (has_leading) return std::string(name);
  return std::nullopt;
}
