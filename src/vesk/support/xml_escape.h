// Escaping text for the XML documents that the debugger builds.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

/// The text with each of " ' & < > replaced by its entity; all other bytes are copied as they are.
std::string xml_escape_text(std::string_view text);

} // namespace vesk
